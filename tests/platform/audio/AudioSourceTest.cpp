/*
 * Checks sound playback by its bookkeeping: whether a source still plays, how far it has come and
 * what volume reaches the mix. Clips with known lengths are added to the engine's audio system,
 * sources are made on entities, and frames of exact length move them forward. The mix is read
 * after a frame has produced it, with source, one-shot, mute and listener volume already combined.
 * The last two tests cover loading clips from files and data, and engines that are shut down and
 * built anew.
 */
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/World.h"
#include "tests/platform/ui/WidgetFixture.h"

namespace outpost::test {
namespace {

// Frames of 1/64 s: exact in binary, so lengths land on frame boundaries.
constexpr double kFrame = 1.0 / 64;

class AudioSourceTest : public WidgetTest {
 protected:
  // The base set-up runs first because the clips are added to the engine it provides. "shot" gets
  // a length but no samples, which is enough for timing; at 0.5 s it takes 32 frames.
  void SetUp() override {
    WidgetTest::SetUp();
    AudioClip shot;
    shot.name = "shot";
    shot.length = 0.5;
    engine->Get<AudioSystem>().Clips().Add(shot);
    engine->Get<AudioSystem>().Clips().Add(AudioClip::Tone("music", 2.0, 440));
  }
  AudioSource* MakeSource(const std::string& name, bool active = true) {
    Entity* e = engine->Objects().CreateEntity(name);
    e->SetActive(false);
    auto* s = e->AddComponent<AudioSource>();
    // Switched off before activation, so a source stays silent until a test has configured and
    // started it.
    s->playOnAwake = false;
    if (active) e->SetActive(true);
    return s;
  }
  // Describes the most recent frame, so a change to a volume or to mute shows up after the next
  // one.
  const AudioMixState& Mix() { return engine->Get<AudioSystem>().LastMix(); }
};

TEST_F(AudioSourceTest, OneShotEndsAfterItsLengthOverPitchInGameTime) {
  struct Case {
    const char* what;
    float pitch;
    bool ignoreTimeScale;
    float timeScale;
    int framesToEnd;  // -1: still playing after 200 frames
  };
  // The 0.5 s clip takes 32 frames. Pitch 2 halves that to 16, a time scale of 0.5 doubles it to
  // 64, and at scale 0 or pitch 0 it makes no progress at all.
  const Case cases[] = {
      {"normal", 1, false, 1, 32},
      {"double pitch", 2, false, 1, 16},
      {"slow motion", 1, false, 0.5f, 64},
      {"paused game", 1, false, 0, -1},
      {"paused game, real-time source", 1, true, 0, 32},
      {"pitch 0 holds", 0, false, 1, -1},
  };
  for (const Case& c : cases) {
    auto* s = MakeSource(c.what);
    s->pitch = c.pitch;
    s->ignoreTimeScale = c.ignoreTimeScale;
    engine->GetTime().timeScale = c.timeScale;
    std::string error;
    ASSERT_TRUE(engine->Objects().CallOp(*s, "PlayOneShot", std::string("shot"), error)) << error;
    const int limit = c.framesToEnd < 0 ? 200 : c.framesToEnd;
    // Runs one frame short of the limit, so the clip must still be playing before the last frame
    // and finished right after it. The cases that do not end are checked after 199 and 200 frames.
    for (int i = 1; i < limit; ++i) Frame(kFrame);
    EXPECT_TRUE(s->IsPlaying()) << c.what;
    Frame(kFrame);
    EXPECT_EQ(s->IsPlaying(), c.framesToEnd < 0) << c.what;
    // Ends the held sounds too, or they would go on playing while later cases run.
    s->Stop();
  }
}

TEST_F(AudioSourceTest, ClipPlaysToItsEndUnlessLooping) {
  auto* once = MakeSource("once");
  auto* looped = MakeSource("looped");
  once->clip = looped->clip = "music";
  looped->loop = true;
  once->Play();
  looped->Play();
  // The clip's 2 s are 128 frames, so this stops one short of the end.
  Frames(127, kFrame);
  EXPECT_TRUE(once->IsPlaying());
  EXPECT_NEAR(once->Time(), 127 * kFrame, 1e-4);
  Frames(2, kFrame);
  EXPECT_FALSE(once->IsPlaying());
  Frames(200, kFrame);
  EXPECT_TRUE(looped->IsPlaying());
  // By now 127 + 2 + 200 = 329 frames have passed, or 5.140625 s. Two full rounds of 2 s are taken
  // off, which leaves 1.140625 s.
  EXPECT_NEAR(looped->Time(), std::fmod(329 * kFrame, 2.0), 1e-3);

  // Pause holds the place; switching the object off stops it.
  looped->Pause();
  const float at = looped->Time();
  Frames(10, kFrame);
  EXPECT_FLOAT_EQ(looped->Time(), at);
  looped->GetEntity()->SetActive(false);
  EXPECT_FALSE(looped->IsPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeAndUnknownClips) {
  Entity* e = engine->Objects().CreateEntity("Room");
  e->SetActive(false);
  auto* s = e->AddComponent<AudioSource>();
  // playOnAwake is left at its default here, so activating the object is enough to start the clip.
  s->clip = "music";
  e->SetActive(true);
  EXPECT_TRUE(s->IsPlaying());

  NewLog();
  auto* bad = MakeSource("bad");
  bad->clip = "no-such-clip";
  bad->Play();
  // A name written as a path is reported as unknown like any other, and nothing starts.
  bad->PlayOneShot("../../etc/passwd", 1);
  EXPECT_FALSE(bad->IsPlaying());
  const auto log = NewLog();
  EXPECT_EQ(CountContaining(log, "AudioSource: Play on 'bad': unknown clip \"no-such-clip\""), 1u);
  EXPECT_EQ(CountContaining(log, "unknown clip \"../../etc/passwd\""), 1u);

  // An inactive source does not start.
  auto* off = MakeSource("off", false);
  off->clip = "music";
  off->Play();
  EXPECT_FALSE(off->IsPlaying());
}

TEST_F(AudioSourceTest, MuteAndListenerVolumeShapeTheMixWithoutStoppingSound) {
  auto* music = MakeSource("music");
  music->clip = "music";
  music->volume = 0.8f;
  music->loop = true;
  music->Play();
  auto* sfx = MakeSource("sfx");
  sfx->PlayOneShot("shot", 0.5f);

  AudioListener::SetVolume(*engine, 0.5f);
  Frame(kFrame);
  ASSERT_EQ(Mix().voices.size(), 2u);
  // 0.8 from the source times 0.5 from the listener. The one-shot's own 0.5 is halved in the same
  // way to 0.25.
  EXPECT_FLOAT_EQ(Mix().voices[0].volume, 0.4f);
  EXPECT_FLOAT_EQ(Mix().voices[1].volume, 0.25f);
  EXPECT_TRUE(Mix().voices[1].oneShot);

  // The sound switch mutes every source found, active or not.
  auto* later = MakeSource("inactive", false);
  for (AudioSource* s : FindAllAudioSources(*engine)) s->mute = true;
  EXPECT_TRUE(later->mute);
  Frame(kFrame);
  EXPECT_TRUE(music->IsPlaying());
  // Muted voices stay in the mix at volume 0, so their clips keep advancing and can be heard again
  // from the right place.
  ASSERT_EQ(Mix().voices.size(), 2u);
  EXPECT_FLOAT_EQ(Mix().voices[0].volume, 0);
  EXPECT_FLOAT_EQ(Mix().voices[1].volume, 0);

  // Volumes are held between 0 and 1: 2 becomes 1, -1 becomes 0 and 0.3 passes unchanged.
  for (auto [set, expect] : {std::pair{2.0f, 1.0f}, {-1.0f, 0.0f}, {0.3f, 0.3f}}) {
    AudioListener::SetVolume(*engine, set);
    EXPECT_FLOAT_EQ(AudioListener::Volume(*engine), expect);
  }
  AudioListener::SetVolume(*engine, std::numeric_limits<float>::quiet_NaN());
  // NaN cannot be brought into the range, so it is ignored and the last good value stays.
  EXPECT_FLOAT_EQ(AudioListener::Volume(*engine), 0.3f);

  // The listener's pause holds every source.
  AudioListener::SetPause(*engine, true);
  const float at = music->Time();
  Frames(8, kFrame);
  EXPECT_FLOAT_EQ(music->Time(), at);
  EXPECT_TRUE(Mix().paused);
}

TEST_F(AudioSourceTest, ClipsComeFromWavFilesAndSceneSections) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("outpost-audio-" + std::to_string(::getpid()));
  fs::create_directories(dir / "audio");
  {
    // 0.25 s of 16-bit stereo at 8000 Hz.
    const uint32_t rate = 8000, frames = 2000, channels = 2, bytes = frames * channels * 2;
    std::ofstream f(dir / "audio/beep.wav", std::ios::binary);
    // Writes the number's bytes as they lie in memory, which is the order WAV needs on a
    // little-endian machine.
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 36 bytes of header plus 2000 x 2 x 2 = 8000
    // bytes of data.
    u32(36 + bytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(channels);
    u32(rate);
    // Bytes per second, 8000 x 2 x 2 = 32000; the next field is the 4 bytes that one frame of both
    // channels takes.
    u32(rate * channels * 2);
    u16(channels * 2);
    u16(16);
    f.write("data", 4);
    u32(bytes);
    for (uint32_t i = 0; i < frames * channels; ++i) u16(static_cast<uint16_t>(i * 37));
    std::ofstream(dir / "audio/broken.wav") << "RIFF....WAVEjunk";
  }
  // The block above has ended, so the WAV stream is closed and its data written before the clips
  // are looked up.
  AudioClips clips(dir.string());
  auto beep = clips.Find("beep");
  ASSERT_TRUE(beep);
  EXPECT_DOUBLE_EQ(beep->length, 0.25);
  EXPECT_EQ(beep->channels, 2);
  // Samples are counted over both channels, 2000 x 2, while the length comes from the frames: 2000
  // / 8000 = 0.25 s.
  EXPECT_EQ(beep->samples.size(), 4000u);
  NewLog();
  EXPECT_FALSE(clips.Find("broken"));
  EXPECT_EQ(CountContaining(NewLog(), "broken.wav"), 1u);
  // This path would lead back to the existing beep file, yet a name that steps out of the audio
  // directory is refused.
  EXPECT_FALSE(clips.Find("../audio/beep"));

  std::vector<std::string> errors;
  // The negative length and the missing name give one error each, and neither keeps the valid
  // entry from being added.
  clips.AddFromSection(Json::parse(R"([{"name": "step", "length": 0.3}, {"name": "bad", "length": -1}, {"length": 1}])"),
                       errors);
  EXPECT_DOUBLE_EQ(clips.Find("step")->length, 0.3);
  EXPECT_FALSE(clips.Has("bad"));
  EXPECT_EQ(errors.size(), 2u);
  fs::remove_all(dir);
}

TEST_F(AudioSourceTest, EachEngineGetsFreshModulesAndInstallingTwiceIsHarmless) {
  InstallPlatformModules(*engine);  // a second call adds nothing: playback still advances once a frame
  auto* s = MakeSource("s");
  s->PlayOneShot("shot", 1);
  // One frame short of the clip's 32. If the second install made playback advance twice a frame,
  // the sound would have ended long before.
  Frames(31, kFrame);
  EXPECT_TRUE(s->IsPlaying());
  AudioListener::SetVolume(*engine, 0.2f);

  // Shut down explicitly, then destroyed: the engine calls its systems again on the way out.
  engine->Shutdown();
  engine.reset();
  for (int i = 0; i < 3; ++i) {
    engine = std::make_unique<Engine>();
    InstallPlatformModules(*engine);
    // Each round leaves the volume at 0.2, so reading 1 here shows that nothing carries over from
    // the engine before it. The same goes for "shot", which was added to the first engine alone.
    EXPECT_FLOAT_EQ(AudioListener::Volume(*engine), 1) << i;
    EXPECT_FALSE(engine->Get<AudioSystem>().Clips().Has("shot")) << i;
    AudioListener::SetVolume(*engine, 0.2f);
    Frame(kFrame);
    engine.reset();
  }
  engine = std::make_unique<Engine>();
  InstallPlatformModules(*engine);
}

}  // namespace
}  // namespace outpost::test
