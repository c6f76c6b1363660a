#pragma once
// What every sound that speaks says, and who says it: the announcer's calls, the radio, the
// soldiers' shouts and the enemy commander. A clip speaks when its name holds "voice" or
// "announce"; each such clip of the levels has its line here (a test walks the scenes).
#include <span>
#include <string_view>

namespace outpost {

struct SubtitleLine {
  const char* clip;     // the clip's name in the scenes' clip lists
  const char* speaker;  // shown before the line, in capitals
  const char* text;     // what is said; a sound that is no words is told in brackets
};

// Every line, in no particular order.
std::span<const SubtitleLine> SubtitleLines();
// The line `clip` speaks, or nullptr for a clip that says nothing.
const SubtitleLine* SubtitleFor(std::string_view clip);
// A clip named as speech ("voice" or "announce" in its name).
bool NamedAsSpeech(std::string_view clip);

}  // namespace outpost
