#pragma once
// The distance read-out to a destination: every frame its label shows the metres between two
// objects (the player and where it must go), and it plays the door level's sounds for
// animation events and controls. Outside the campaign and melee levels it switches itself
// off and hides its label, leaving its object (a door) where it is.
#include <string>

#include "platform/core/Registry.h"

namespace outpost {

class AudioSource;
class Text;

class DestinationDistanceCalculator : public Component {
 public:
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

  Ref<Entity> startPoint, endPoint;  // the distance runs between these (metres)
  Ref<Text> dis;                     // "12 m"
  Ref<AudioSource> source;
  std::string enterSoundEffect, doorOpenSound, doorClip, doorOpenBG;  // clip names

  static constexpr ClassInstance<DestinationDistanceCalculator> instance{};

  void PlayenterSoundEffect();
  void DoorOpenSound();
  void doorOpenClip();
  void doorBG();

  static void Reflect(ClassBuilder<DestinationDistanceCalculator>& c);

 private:
  void PlayOnce(const std::string& clip, const char* field);
};

}  // namespace outpost
