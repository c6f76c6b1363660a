#pragma once
// The engine-wide clip library, by name. Clips come from code (Add), from the "audioClips"
// section of a scene file ([{"name": "shot", "length": 0.4}, ...] — length only), or from a
// 16-bit PCM WAV file content/audio/NAME.wav read on first use.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/audio/AudioClip.h"
#include "platform/core/Codec.h"

namespace outpost {

class AudioClips {
 public:
  // `contentDir` is searched for audio/NAME.wav; empty disables file loading.
  explicit AudioClips(std::string contentDir = {}) : contentDir_(std::move(contentDir)) {}

  // Adds or replaces a clip (sources playing the old one finish it).
  std::shared_ptr<const AudioClip> Add(AudioClip clip);
  // The clip, loading it from the content folder on first use; empty when there is none.
  std::shared_ptr<const AudioClip> Find(std::string_view name);
  bool Has(std::string_view name) const;
  size_t Count() const { return clips_.size(); }
  // Reads a scene's "audioClips" section; problems are added to `errors`.
  void AddFromSection(const Json& section, std::vector<std::string>& errors);

  // Reads a 16-bit PCM WAV file. Returns false (and why in `error`) when it cannot.
  static bool LoadWav(const std::string& path, AudioClip& out, std::string& error);

 private:
  std::string contentDir_;
  // Shared with the sources playing them, so replacing a clip never pulls it from under one.
  std::unordered_map<std::string, std::shared_ptr<const AudioClip>, StringHash, std::equal_to<>> clips_;
  std::unordered_map<std::string, bool, StringHash, std::equal_to<>> missing_;  // file looked for, absent
};

}  // namespace outpost
