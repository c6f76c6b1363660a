#pragma once
// The order in which the engine calls its systems, phase by phase, written in one place.
// A system says which one it is (EngineSystem::Id); the engine calls the systems a phase
// lists in that order, then systems of no listed kind (a test's probe, SystemId::Other) in
// the order they were added. A hook of a system that its phase does not list is not called.
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace outpost {

enum class SystemId : uint8_t {
  Physics,        // the physics world: colliders, bodies, trigger zones
  Navigation,     // navigation mesh and crowd agents
  Notifications,  // local notifications delivered by the device clock
  Audio,          // audio sources and the mixer state handed to the device
  Input,          // devices, console and autopilot input; pointer routing to widgets
  Animation,      // animators and clip players
  ClipSynth,      // the window build's clip synthesis (samples for clips that have none)
  Other,          // anything else, after the listed systems
};

enum class SystemPhase : uint8_t {
  BeginFrame,
  FixedStep,
  AfterUpdate,
  UiPass,
  EndFrame,
  SceneLoading,
  SceneLoaded,
  SceneUnloaded,
};
inline constexpr size_t kSystemPhaseCount = 8;

struct PhaseOrder {
  SystemPhase phase;
  std::array<SystemId, 8> ids{};
  size_t count = 0;
  constexpr PhaseOrder(SystemPhase p, std::initializer_list<SystemId> list) : phase(p) {
    for (SystemId id : list) ids[count++] = id;
  }
  constexpr const SystemId* begin() const { return ids.data(); }
  constexpr const SystemId* end() const { return ids.data() + count; }
};

// Why each order is what it is:
// - BeginFrame: audio advances before input routes this frame's presses, so a sound a press
//   starts begins at 0 and is first advanced by the next frame's time.
// - FixedStep: agents move (navigation) before the physics step that resolves them.
// - AfterUpdate: notifications that fell due are delivered, then animators advance on what
//   the frame's updates set.
// - EndFrame: the mixer state goes to the device after the frame's changes; the input tape's
//   digest of the world (replays) reads it after everything the frame did.
// - Scene loading: the physics world is built from the level geometry before the navigation
//   mesh (which is built from the same geometry), and audio clips are named before the
//   window build gives samples to those that have none.
// - Scene unloading: the same order as loading; nothing depends on it.
inline constexpr PhaseOrder kSystemOrder[kSystemPhaseCount] = {
    {SystemPhase::BeginFrame, {SystemId::Audio, SystemId::Input}},
    {SystemPhase::FixedStep, {SystemId::Navigation, SystemId::Physics}},
    {SystemPhase::AfterUpdate, {SystemId::Notifications, SystemId::Animation}},
    {SystemPhase::UiPass, {}},
    {SystemPhase::EndFrame, {SystemId::Audio, SystemId::Input}},
    {SystemPhase::SceneLoading,
     {SystemId::Physics, SystemId::Navigation, SystemId::Audio, SystemId::Animation, SystemId::ClipSynth}},
    {SystemPhase::SceneLoaded,
     {SystemId::Physics, SystemId::Navigation, SystemId::Audio, SystemId::Animation, SystemId::Input}},
    {SystemPhase::SceneUnloaded,
     {SystemId::Physics, SystemId::Navigation, SystemId::Notifications, SystemId::Audio, SystemId::Animation,
      SystemId::Input}},
};

}  // namespace outpost
