/*
 * Gives sound clips that have no samples a synthetic sound, chosen by words in the clip's name.
 * ClipKindOf sorts the name into a kind, SynthesiseClip sets up a voice for that kind, and Render
 * samples the voice into mono PCM. EnsureClipSamples guards the way in, so clips that already have
 * samples are left alone. Scene loading and AddCommonClips both go through it, and both fill the
 * AudioClips held by the engine's AudioSystem.
 */
#include "render/ClipSynth.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <functional>

#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace outpost::render {

namespace {

constexpr int kRate = 22050;  // Hz
// The music is sines below 1 kHz (bass and arpeggio): half the rate keeps all of it, and the
// loops are the longest clips (a level's ~60 s of them, 1.3 MB at the full rate).
constexpr int kMusicRate = kRate / 2;

std::string Lower(std::string s) {
  // The cast matters: passing a negative char to std::tolower is undefined behaviour.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Matches anywhere inside the string, not whole words, and expects `s` in lower case already.
bool HasAny(const std::string& s, std::initializer_list<const char*> words) {
  for (const char* w : words)
    if (s.find(w) != std::string::npos) return true;
  return false;
}

// A small deterministic noise source, so the same name always sounds the same.
struct Noise {
  uint32_t state;
  float Next() {
    state = state * 1664525u + 1013904223u;
    // Dropping the low 8 bits leaves 24, which a float holds exactly, and the division maps them
    // to -1 up to just under 1. The low bits of such a generator also repeat soonest.
    return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
  }
};

// Written out rather than using std::hash, whose results may differ between libraries, so a name
// keeps its pitch and noise everywhere. The cast gives the same hash whether char is signed or
// not.
uint32_t NameHash(const std::string& s) {
  uint32_t h = 2166136261u;
  for (char c : s) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h;
}

double NaturalLength(ClipKind k) {
  switch (k) {
    case ClipKind::Gunshot: return 0.45;
    case ClipKind::Explosion: return 1.8;
    case ClipKind::Footstep: return 0.12;
    case ClipKind::Coin: return 0.4;
    case ClipKind::Click: return 0.06;
    case ClipKind::Announcement: return 1.2;
    case ClipKind::Music: return 8.0;
    case ClipKind::Blip: return 0.2;
  }
  return 0.2;
}

void Render(AudioClip& clip, double seconds, const std::function<float(double t, double u)>& voice,
            int rate = kRate) {
  // Rounds up, so 0.45 s at 22050 Hz becomes 9923 samples. `seconds` must be above zero because
  // `u` is t divided by it.
  size_t n = static_cast<size_t>(std::ceil(seconds * rate));
  if (n == 0) n = 1;
  clip.sampleRate = rate;
  clip.channels = 1;
  clip.samples.resize(n);
  for (size_t i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / rate;
    // Called once per sample in rising order; the voices depend on that, since they carry filter
    // and noise state from one call to the next.
    float s = voice(t, t / seconds);
    clip.samples[i] = AudioClip::ToPcm(s);
  }
}

}  // namespace

// The order of the tests decides names that match several lists: "grenade_fire" is an Explosion,
// not a Gunshot, and "gunshot_loop" is Music. Adding a short word to an early list can take names
// away from the later ones.
ClipKind ClipKindOf(const std::string& raw) {
  std::string n = Lower(raw);
  if (HasAny(n, {"music", "theme", "loop", "bgm", "ambient", "soundtrack"})) return ClipKind::Music;
  if (HasAny(n, {"explo", "bomb", "grenade", "blast", "boom"})) return ClipKind::Explosion;
  if (HasAny(n, {"gun", "shot", "fire", "pistol", "rifle", "famas", "mp5", "ak", "m249", "hmg", "gatling", "sniper"}))
    return ClipKind::Gunshot;
  if (HasAny(n, {"step", "foot", "walk", "run"})) return ClipKind::Footstep;
  if (HasAny(n, {"coin", "cash", "money", "reward", "buy", "purchase"})) return ClipKind::Coin;
  if (HasAny(n, {"click", "button", "tap", "ui", "select"})) return ClipKind::Click;
  if (HasAny(n, {"voice", "announce", "mission", "win", "lose", "complete", "fail", "go", "ready", "victory"}))
    return ClipKind::Announcement;
  return ClipKind::Blip;
}

AudioClip SynthesiseClip(const std::string& name, double length) {
  ClipKind kind = ClipKindOf(name);
  AudioClip clip;
  clip.name = name;
  // A zero, negative, infinite or NaN length falls back to the kind's natural length; anything
  // longer than 120 s is cut, which bounds the memory used.
  double seconds = std::isfinite(length) && length > 0 ? std::fmin(length, 120.0) : NaturalLength(kind);
  clip.length = seconds;
  uint32_t h = NameHash(name);
  Noise noise{h | 1u};
  const double pi2 = 6.283185307179586;
  switch (kind) {
    case ClipKind::Gunshot: {
      // A crack of noise over a thump; each weapon's name gives it its own pitch.
      double thump = 60 + (h % 60);
      // Uses other bits of the hash than the thump does, so pitch (60 to 119 Hz) and decay rate
      // (18 to 37 per second) vary separately.
      double decay = 18 + (h >> 8) % 20;
      float low = 0;
      Render(clip, seconds, [&](double t, double) {
        float n = noise.Next();
        // A one-pole low-pass: `low` moves 35% of the way to each new noise value. Its cutoff
        // depends on the sample rate, so changing kRate changes the sound.
        low += (n - low) * 0.35f;
        double env = std::exp(-t * decay);
        return static_cast<float>((0.55 * n * std::exp(-t * 60) + 0.6 * low * env + 0.5 * std::sin(pi2 * thump * t) * env));
      });
      break;
    }
    case ClipKind::Explosion: {
      float low = 0, lower = 0;
      Render(clip, seconds, [&](double t, double) {
        float n = noise.Next();
        low += (n - low) * 0.08f;
        lower += (low - lower) * 0.05f;
        // The first factor rises from 0 to about 63% in 5 ms, softening the onset; the second is
        // the long fade.
        double env = (1 - std::exp(-t * 200)) * std::exp(-t * 2.2);
        return static_cast<float>(env * (2.2 * low + 4.0 * lower + 0.3 * std::sin(pi2 * 38 * t)));
      });
      break;
    }
    case ClipKind::Footstep: {
      float low = 0;
      Render(clip, seconds, [&](double t, double) {
        float n = noise.Next();
        low += (n - low) * 0.25f;
        return static_cast<float>(0.7 * low * std::exp(-t * 45));
      });
      break;
    }
    case ClipKind::Coin:
      Render(clip, seconds, [&](double t, double) {
        double f = t < 0.08 ? 988 : 1319;  // B5 then E6
        // The second note restarts the decay at 0.08 s. By then the first has fallen to about
        // half, so the new one is heard as a fresh strike.
        return static_cast<float>(0.35 * std::sin(pi2 * f * t) * std::exp(-(t < 0.08 ? t : t - 0.08) * 9));
      });
      break;
    case ClipKind::Click:
      Render(clip, seconds, [&](double t, double) {
        return static_cast<float>(0.4 * (std::sin(pi2 * 1400 * t) > 0 ? 1 : -1) * std::exp(-t * 90));
      });
      break;
    case ClipKind::Announcement: {
      // Syllables of a buzzing voice-like tone with a falling pitch, three to a second.
      double base = 120 + (h % 50);
      Render(clip, seconds, [&](double t, double u) {
        double syllable = std::fmod(t * 3.0, 1.0);
        // Half a sine arch over the first 80% of each syllable and silence for the rest, so every
        // syllable starts and ends at zero without a click.
        double env = std::sin(3.14159 * std::fmin(1.0, syllable / 0.8)) * (syllable < 0.8 ? 1 : 0);
        double f = base * (1.3 - 0.4 * u) * (1 + 0.02 * std::sin(pi2 * 5 * t));
        double saw = 2 * std::fmod(f * t, 1.0) - 1;
        double formant = std::sin(pi2 * (700 + 300 * std::sin(pi2 * 1.5 * t)) * t);
        return static_cast<float>(0.22 * env * (0.6 * saw + 0.4 * saw * formant));
      });
      break;
    }
    case ClipKind::Music: {
      // Four chords of two beats at 120 bpm, bass and an arpeggio; the loop joins seamlessly
      // because it lasts a whole number of bars (8 s = 4 bars).
      static const int kChords[4][3] = {{0, 3, 7}, {-4, 0, 3}, {-7, -3, 0}, {-2, 2, 5}};
      // One of seven roots a semitone apart, from 110 to about 156 Hz. The highest arpeggio note
      // is then about 466 Hz, far below half of kMusicRate.
      double root = 110.0 * std::pow(2.0, static_cast<double>(h % 7) / 12.0);
      Render(clip, seconds, [&](double t, double) {
        double bar = std::fmod(t / 2.0, 4.0);
        const int* chord = kChords[static_cast<int>(bar) % 4];
        double beat = std::fmod(t * 4, 1.0);  // sixteenths
        // Three notes cycle over the eight steps of each 2 s chord, so the pattern enters each new
        // chord at a different note: step 8 starts on 8 % 3 = 2.
        int step = static_cast<int>(t * 4) % 3;
        double note = root * 2 * std::pow(2.0, chord[step] / 12.0);
        double bass = root * 0.5 * std::pow(2.0, chord[0] / 12.0);
        double arp = std::sin(pi2 * note * t) * std::exp(-beat * 5);
        double b = std::sin(pi2 * bass * t) + 0.3 * std::sin(pi2 * bass * 2 * t);
        return static_cast<float>(0.12 * arp + 0.14 * b);
      }, kMusicRate);
      break;
    }
    case ClipKind::Blip:
      Render(clip, seconds, [&](double t, double u) {
        // The (1 - u) factor brings the tone down to nothing at the end, however short the clip
        // is.
        return static_cast<float>(0.25 * std::sin(pi2 * 660 * t) * (1 - u) * std::exp(-t * 10));
      });
      break;
  }
  return clip;
}

void EnsureClipSamples(AudioClips& clips, const std::string& name) {
  if (name.empty()) return;
  auto existing = clips.Find(name);
  if (existing && existing->HasSamples()) return;
  // A clip that is known but has no samples keeps its stated length; an unknown one passes 0,
  // which selects the natural length.
  clips.Add(SynthesiseClip(name, existing ? existing->length : 0));
}

void ClipSynthSystem::SceneLoading(Engine& engine, Scene& scene, std::vector<std::string>&) {
  AudioClips& clips = engine.Get<AudioSystem>().Clips();
  const Json& section = scene.Section("audioClips");
  if (section.is_array())
    for (const Json& item : section)
      if (item.is_object() && item.contains("name") && item["name"].is_string())
        EnsureClipSamples(clips, item["name"].get<std::string>());
  // A std::function, because the lambda has to call itself to walk the children.
  std::function<void(const Entity&)> visit = [&](const Entity& e) {
    for (auto& c : e.Components())
      if (auto* source = dynamic_cast<AudioSource*>(c.get())) EnsureClipSamples(clips, source->clip);
    for (auto& child : e.Children()) visit(*child);
  };
  for (auto& root : scene.Roots()) visit(*root);
  // Templates are walked too, so a sound that only a template refers to is ready as well.
  for (auto& t : scene.Templates()) visit(*t);
}

void ClipSynthSystem::AddCommonClips(Engine& engine) {
  // These names pass through ClipKindOf like any others and reach every kind except Blip.
  AudioClips& clips = engine.Get<AudioSystem>().Clips();
  for (const char* name : {"click", "coin", "gunshot", "explosion", "footstep", "announce", "music"})
    EnsureClipSamples(clips, name);
}

}  // namespace outpost::render
