/*
 * Maps clip names to the words spoken in them, from one constant table built into the program.
 * SubtitleFor searches it by exact name and hands out pointers into it, which Subtitles keeps from
 * frame to frame. NamedAsSpeech looks at the name alone and never at the table, so comparing the
 * two answers shows a speaking clip that has no line.
 */
#include "game/audio/SubtitleLines.h"

#include <array>

namespace outpost {

namespace {
// The speaker labels are put before the text as they stand: "first_kill_voice" comes up as
// "ANNOUNCER: First kill!".
constexpr const char* kAnnouncer = "ANNOUNCER";
constexpr const char* kRadio = "RADIO";
constexpr const char* kSoldier = "SOLDIER";
constexpr const char* kSquad = "SQUAD";
constexpr const char* kCommander = "COMMANDER";

// The team match's calls by their place in the spawner's lists (announce_team_N its `audios`,
// announce_player_N its `playerAudios`): what each is played for.
constexpr std::array kLines{
    SubtitleLine{"announce_team_0", kAnnouncer, "The enemy has drawn first blood."},
    SubtitleLine{"announce_team_1", kAnnouncer, "Keep the pressure on!"},
    SubtitleLine{"announce_team_2", kAnnouncer, "The enemy is pulling ahead."},
    SubtitleLine{"announce_team_3", kAnnouncer, "They are closing in. Hold the line!"},
    SubtitleLine{"announce_team_4", kAnnouncer, "Ten kills. Your team leads!"},
    SubtitleLine{"announce_team_5", kAnnouncer, "Five kills for your team."},
    SubtitleLine{"announce_team_6", kAnnouncer, "Seven kills for your team."},
    SubtitleLine{"announce_player_0", kAnnouncer, "You are badly hurt. Find cover!"},
    SubtitleLine{"announce_player_1", kAnnouncer, "Double kill!"},
    SubtitleLine{"announce_player_2", kAnnouncer, "Killing spree!"},
    SubtitleLine{"announce_player_3", kAnnouncer, "Triple kill!"},
    SubtitleLine{"announce_player_4", kAnnouncer, "Unstoppable!"},
    SubtitleLine{"announce_player_5", kAnnouncer, "Legendary!"},
    SubtitleLine{"announce_player_6", kAnnouncer, "Rampage!"},
    SubtitleLine{"first_kill_voice", kAnnouncer, "First kill!"},
    SubtitleLine{"triple_kill_voice", kAnnouncer, "Triple kill!"},
    SubtitleLine{"rampage_kill_voice", kAnnouncer, "Rampage!"},
    SubtitleLine{"head_hit_announce", kAnnouncer, "Headshot!"},
    SubtitleLine{"victory_voice", kAnnouncer, "Mission accomplished!"},
    SubtitleLine{"boss_alert_announce", kAnnouncer, "Warning: the enemy commander is here."},
    SubtitleLine{"radio_voice_1", kRadio, "Contact on the north side. Moving up."},
    SubtitleLine{"radio_voice_2", kRadio, "Enemy squad spotted near the square."},
    SubtitleLine{"radio_voice_3", kRadio, "All units, regroup on my position."},
    SubtitleLine{"radio_voice_announce", kRadio, "Hostiles inbound. Clear the area."},
    SubtitleLine{"lets_go_voice_1", kSquad, "Let's go, let's go!"},
    SubtitleLine{"lets_go_voice_2", kSquad, "Move out!"},
    SubtitleLine{"take_cover_voice_1", kSoldier, "Take cover!"},
    SubtitleLine{"take_cover_voice_2", kSoldier, "Grenade! Get down!"},
    SubtitleLine{"death_voice_1", kSoldier, "[groans]"},
    SubtitleLine{"death_voice_2", kSoldier, "[cries out]"},
    SubtitleLine{"boss_taunt_voice", kCommander, "You will not leave this town alive!"},
    SubtitleLine{"boss_laugh_voice", kCommander, "[laughs]"},
    SubtitleLine{"boss_death_voice", kCommander, "[cries out as he falls]"},
};
}  // namespace

// The span views static storage, so callers may keep it as long as the program runs.
std::span<const SubtitleLine> SubtitleLines() { return kLines; }

// The address identifies the line: Subtitles compares pointers, so "announce_player_3" and
// "triple_kill_voice" count as two lines although both say "Triple kill!".
const SubtitleLine* SubtitleFor(std::string_view clip) {
  // The whole name must match, case included, and the first entry found wins, so a second entry
  // for the same clip would never be reached.
  for (const SubtitleLine& l : kLines)
    if (clip == l.clip) return &l;
  return nullptr;
}

// True says nothing about a line being there: "radio_voice_9" passes here while SubtitleFor gives
// nullptr.
bool NamedAsSpeech(std::string_view clip) {
  return clip.find("voice") != std::string_view::npos || clip.find("announce") != std::string_view::npos;
}

}  // namespace outpost
