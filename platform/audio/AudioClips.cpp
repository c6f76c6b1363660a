/*
 * Keeps clips by name and fills the library from code, scene sections and WAV files. Find answers
 * from memory first, then tries the content folder once per name and remembers a failure, so a
 * clip asked for every frame does not hit the disk every time. All three ways in end in Add, which
 * cleans the length and replaces an earlier clip of the same name.
 */
#include "platform/audio/AudioClips.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/core/Log.h"

namespace outpost {

namespace {

// Clip names become file names: letters, digits, space, '_', '-', '.', never "..".
bool IsSafeClipName(std::string_view name) {
  // The name goes straight into a path in Find, so separators and a leading dot must not get
  // through.
  if (name.empty() || name.size() > 128 || name.front() == '.') return false;
  if (name.find("..") != std::string_view::npos) return false;
  for (char ch : name) {
    const bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == ' ' ||
                    ch == '_' || ch == '-' || ch == '.';
    if (!ok) return false;
  }
  return true;
}

// Built byte by byte, low byte first as WAV stores it, so the result depends neither on the host's
// byte order nor on alignment.
uint32_t Le32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t Le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

std::shared_ptr<const AudioClip> AudioClips::Add(AudioClip clip) {
  if (!std::isfinite(clip.length) || clip.length < 0) clip.length = 0;
  // The name is copied before the clip is moved from, since it is still needed as the key.
  std::string key = clip.name;
  auto stored = std::make_shared<const AudioClip>(std::move(clip));
  clips_[key] = stored;
  // Drops an earlier failed lookup, as the name now has a clip.
  missing_.erase(key);
  return stored;
}

bool AudioClips::Has(std::string_view name) const { return clips_.find(name) != clips_.end(); }

std::shared_ptr<const AudioClip> AudioClips::Find(std::string_view name) {
  if (auto it = clips_.find(name); it != clips_.end()) return it->second;
  if (contentDir_.empty() || !IsSafeClipName(name) || missing_.find(name) != missing_.end()) return nullptr;
  const std::string path = contentDir_ + "/audio/" + std::string(name) + ".wav";
  AudioClip clip;
  std::string error;
  if (!LoadWav(path, clip, error)) {
    // Opening the file again tells a present but unreadable file, which is worth a log line, from
    // one that is simply absent.
    if (std::ifstream(path)) LogLine("AudioClips: " + path + ": " + error);
    missing_.emplace(std::string(name), true);
    return nullptr;
  }
  clip.name = std::string(name);
  return Add(std::move(clip));
}

void AudioClips::AddFromSection(const Json& section, std::vector<std::string>& errors) {
  if (section.is_null()) return;
  if (!section.is_array()) {
    errors.push_back("audioClips: expected a list, got " + JsonTypeName(section));
    return;
  }
  for (size_t i = 0; i < section.size(); ++i) {
    const Json& e = section[i];
    const std::string where = "audioClips[" + std::to_string(i) + "]";
    if (!e.is_object() || !e.contains("name") || !e["name"].is_string()) {
      errors.push_back(where + ": expected {\"name\": string, \"length\": seconds}");
      continue;
    }
    AudioClip clip;
    clip.name = e["name"].get<std::string>();
    // The length may be left out; the clip is then added with length 0.
    if (e.contains("length")) {
      if (!e["length"].is_number() || !std::isfinite(e["length"].get<double>()) || e["length"].get<double>() < 0) {
        errors.push_back(where + ".length: expected seconds >= 0");
        continue;
      }
      clip.length = e["length"].get<double>();
    }
    // Unknown fields are reported, but the clip is still added, unlike an entry with a bad name or
    // length.
    for (auto it = e.begin(); it != e.end(); ++it)
      if (it.key() != "name" && it.key() != "length") errors.push_back(where + ": unknown field \"" + it.key() + "\"");
    Add(std::move(clip));
  }
}

bool AudioClips::LoadWav(const std::string& path, AudioClip& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot be opened";
    return false;
  }
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    error = "not a WAV file";
    return false;
  }
  int channels = 0, rate = 0, bits = 0, format = 0;
  const unsigned char* data = nullptr;
  size_t dataSize = 0;
  size_t pos = 12;
  while (pos + 8 <= bytes.size()) {
    const unsigned char* chunk = bytes.data() + pos;
    const size_t size = Le32(chunk + 4);
    const size_t body = pos + 8;
    // Compared by subtraction, which cannot underflow because the loop condition keeps `body`
    // within the file.
    if (size > bytes.size() - body) {
      // A data chunk cut short (a truncated file) keeps what is there.
      if (std::memcmp(chunk, "data", 4) == 0) {
        data = bytes.data() + body;
        dataSize = bytes.size() - body;
      }
      break;
    }
    if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
      format = Le16(chunk + 8);
      channels = Le16(chunk + 10);
      rate = static_cast<int>(Le32(chunk + 12));
      bits = Le16(chunk + 22);
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      data = bytes.data() + body;
      dataSize = size;
    }
    // A chunk of 5 bytes is followed by one pad byte, so the next header starts 6 bytes after
    // `body`.
    pos = body + size + (size & 1);  // chunks are padded to even sizes
  }
  if (format != 1 || bits != 16 || channels < 1 || channels > 8 || rate <= 0 || rate > 384000) {
    error = "only 16-bit PCM WAV is read";
    return false;
  }
  if (!data) {
    error = "no sample data";
    return false;
  }
  // Rounds down to whole frames, so a cut file leaves no half frame: 11 data bytes in stereo make
  // 5 samples, of which 4 are kept.
  const size_t count = dataSize / 2 / static_cast<size_t>(channels) * static_cast<size_t>(channels);
  out.samples.resize(count);
  for (size_t i = 0; i < count; ++i)
    out.samples[i] = static_cast<int16_t>(Le16(data + 2 * i));
  out.channels = channels;
  out.sampleRate = rate;
  // Length counts frames, not samples: 44100 stereo samples at 22050 Hz last 1 second.
  out.length = static_cast<double>(count / static_cast<size_t>(channels)) / rate;
  return true;
}

}  // namespace outpost
