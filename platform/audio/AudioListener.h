#pragma once
// The ear of the scene (usually on the camera). Its statics reach the engine-wide listener
// volume and pause in the audio system's mixer.
#include "platform/core/Registry.h"

namespace outpost {

class Engine;

class AudioListener : public Component {
 public:
  static void SetVolume(Engine& engine, float volume);
  static float Volume(Engine& engine);
  static void SetPause(Engine& engine, bool paused);
  static bool Pause(Engine& engine);

  // The ear's position: the first listener on an active object, or the origin.
  static Vec3 ListenerPosition(Engine& engine);

  static void Reflect(ClassBuilder<AudioListener>& c);
};

}  // namespace outpost
