// The sound device backend: what it mixes follows the engine's audio state (volume, mute,
// pause, looping, one-shots, a stopped game clock), and every synthesised clip is real sound.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/GameClasses.h"
#include "platform/PlatformModules.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/World.h"
#include "render/ClipSynth.h"
#include "render/SdlAudioBackend.h"

namespace outpost::render {
namespace {

// Checks the sound backend by playing the device's part: a test submits a mix state, pulls frames
// through Mix and reads the samples. The backend keeps voices from one call to the next, so the
// order of Submit and Mix matters, and a voice left out of the state needs one more Mix before it
// is gone. One test takes the same path from an engine's audio source, with RunFrame doing the
// submitting. The clip synthesiser tests use no backend and look at the clips directly.
constexpr int kBuffer = 480;  // 10 ms at the device rate

float Peak(const std::vector<float>& s) {
  float p = 0;
  for (float v : s) p = std::max(p, std::fabs(v));
  return p;
}

class AudioDeviceTest : public ::testing::Test {
 protected:
  // A constant level makes the expected output simply 0.5 times the volume, whichever clip
  // position a sample is read from.
  AudioDeviceTest() : backend_(SdlAudioBackend::Detached(clips_)) {
    AudioClip c;
    c.name = "flat";
    c.sampleRate = 22050;
    c.channels = 1;
    c.samples.assign(2205, AudioClip::ToPcm(0.5f));  // 0.1 s of a constant level
    c.length = 0.1;
    flat_ = clips_.Add(c);
  }
  // Every voice carries the same source id, so states submitted one after another describe one
  // source carrying on, not several sounds.
  AudioVoice Voice(double time, float volume = 1, bool loop = false) {
    AudioVoice v;
    v.sourceId = 7;
    v.clip = flat_.get();
    v.time = time;
    v.volume = volume;
    v.loop = loop;
    return v;
  }
  // Samples are interleaved in pairs, so out[200] and out[201] are the two channels of frame 100,
  // about 2 ms into a default buffer.
  std::vector<float> Mix(int frames = kBuffer) {
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    backend_->Mix(out.data(), frames);
    return out;
  }

  // Declared before the backend built from it, so it is constructed first and destroyed last.
  AudioClips clips_;
  std::shared_ptr<const AudioClip> flat_;
  std::unique_ptr<SdlAudioBackend> backend_;
};

TEST_F(AudioDeviceTest, PlaysAtTheEngineVolumeAndStopsWithIt) {
  struct Case {
    float volume;
    bool paused;
    float expected;
  };
  for (Case c : {Case{1, false, 0.5f}, Case{0.5f, false, 0.25f}, Case{0, false, 0}, Case{1, true, 0}}) {
    AudioMixState state;
    state.paused = c.paused;
    state.voices = {Voice(0, c.volume)};
    backend_->Submit(state);
    auto out = Mix();
    EXPECT_NEAR(out[200], c.expected, 1e-3) << c.volume << " " << c.paused;
    EXPECT_NEAR(out[201], c.expected, 1e-3);  // both channels of a 2D sound
    backend_->Submit({});                      // gone from the state: fades out and is dropped
    Mix();
    EXPECT_EQ(backend_->VoiceCount(), 0u);
  }
}

TEST_F(AudioDeviceTest, ClipEndsUnlessItLoops) {
  for (bool loop : {false, true}) {
    AudioMixState state;
    // The first 240 frames take the voice from 0.09 to 0.095 s and the next 960 to 0.115 s, past
    // the 0.1 s clip. Frame 50 of that second buffer is still inside the clip; the last frame is
    // silent, or back near 0.015 s when looping.
    state.voices = {Voice(0.09, 1, loop)};  // 10 ms before the clip's end
    backend_->Submit(state);
    Mix(kBuffer / 2);                       // 5 ms: a voice joined late fades in over a buffer
    auto out = Mix(kBuffer * 2);            // the next 20 ms pass the clip's end
    EXPECT_NEAR(out[100], 0.5f, 1e-3);
    EXPECT_NEAR(out[out.size() - 2], loop ? 0.5f : 0.0f, 1e-3) << loop;
    backend_->Submit({});
    Mix();
  }
}

TEST_F(AudioDeviceTest, HoldsWhileTheEngineClockStandsStill) {
  AudioMixState state;
  state.voices = {Voice(0.02)};
  backend_->Submit(state);
  EXPECT_GT(Peak(Mix()), 0.4f);
  backend_->Submit(state);  // same position: the game is paused
  EXPECT_EQ(Peak(Mix()), 0.0f);
  state.voices[0].time = 0.04;
  backend_->Submit(state);
  EXPECT_GT(Peak(Mix()), 0.4f);
}

TEST_F(AudioDeviceTest, EngineSourcesReachTheDeviceAndMuteSilencesThem) {
  RegisterGameClasses();
  Engine engine;
  InstallPlatformModules(engine);
  ClipSynthSystem::AddCommonClips(engine);
  auto device = SdlAudioBackend::Detached(engine.Get<AudioSystem>().Clips());
  // Ownership moves to the audio system below, so this plain pointer is good only until the
  // backend is replaced at the end.
  SdlAudioBackend* d = device.get();
  engine.Get<AudioSystem>().SetBackend(std::move(device));
  Entity* e = engine.Objects().CreateEntity("Speaker");
  AudioSource* source = e->AddComponent<AudioSource>();
  source->playOnAwake = false;
  source->clip = "music";
  source->loop = true;
  source->Play();
  engine.RunFrame(1.0 / 60);
  std::vector<float> out(kBuffer * 2);
  d->Mix(out.data(), kBuffer);
  EXPECT_GT(Peak(out), 0.01f);
  source->mute = true;
  // The mute reaches the backend only when a frame runs, so this must come before the next Mix.
  engine.RunFrame(1.0 / 60);
  d->Mix(out.data(), kBuffer);  // ramps down over this buffer
  d->Mix(out.data(), kBuffer);
  EXPECT_EQ(Peak(out), 0.0f);
  // Takes the backend out while the engine whose clips it was built from still exists.
  engine.Get<AudioSystem>().SetBackend(nullptr);
}

TEST(ClipSynthTest, NamesGiveKindsAndEveryClipSounds) {
  struct Case {
    const char* name;
    ClipKind kind;
  };
  const Case cases[] = {
      {"AK47_Shot", ClipKind::Gunshot},  {"pistolFire", ClipKind::Gunshot}, {"GrenadeExplode", ClipKind::Explosion},
      {"footstep_dirt", ClipKind::Footstep}, {"coinPickup", ClipKind::Coin}, {"ButtonClick", ClipKind::Click},
      {"MissionComplete", ClipKind::Announcement}, {"MenuMusic", ClipKind::Music}, {"whatever", ClipKind::Blip},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ClipKindOf(c.name), c.kind) << c.name;
    AudioClip clip = SynthesiseClip(c.name);
    ASSERT_TRUE(clip.HasSamples()) << c.name;
    EXPECT_EQ(clip.sampleRate, c.kind == ClipKind::Music ? 11025 : 22050) << c.name;
    // The stated length must agree with the sample count to 1 ms, about 22 samples at 22050 Hz.
    EXPECT_NEAR(static_cast<double>(clip.samples.size()) / clip.sampleRate, clip.length, 1e-3) << c.name;
    float peak = 0;
    for (size_t i = 0; i < clip.samples.size(); ++i) peak = std::max(peak, std::fabs(clip.Sample(i)));
    EXPECT_GT(peak, 0.05f) << c.name;
  }
}

TEST(ClipSynthTest, ALengthOnlyClipGetsSamplesOfItsLength) {
  AudioClips clips;
  AudioClip known;
  known.name = "bossShot";
  known.length = 0.75;
  clips.Add(known);
  EnsureClipSamples(clips, "bossShot");
  auto c = clips.Find("bossShot");
  ASSERT_TRUE(c && c->HasSamples());
  EXPECT_NEAR(c->length, 0.75, 1e-9);
  // 0.75 s at 22050 Hz is 16537.5 samples, so a whole count cannot match exactly and the tolerance
  // is wider than for the stored length.
  EXPECT_NEAR(static_cast<double>(c->samples.size()) / c->sampleRate, 0.75, 1e-3);
  EXPECT_NEAR(SynthesiseClip("x", -1).length, 0.2, 1e-9);  // a bad length: the kind's own
  EXPECT_NEAR(SynthesiseClip("x", 1e9).length, 120, 1e-9); // held to two minutes
}

}  // namespace
}  // namespace outpost::render
