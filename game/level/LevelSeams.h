#pragma once
// How a game component reaches a class by its registered name at the moment of use, not by
// header: classes of later modules a level runs without (the team-match spawner, the cutscene
// director, the grenade controller), and framework components found by class wherever they
// sit. A class that is not built or not in the scene makes the step a logged no-op, so a level
// still runs without it.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Registry.h"

namespace outpost {

class Engine;
class Text;

namespace level_seams {

// The first live (enabled, on an active object) component of the registered class `className`
// in the loaded scenes; nullptr when the class is not registered or none is live.
Component* FindLive(Engine& engine, std::string_view className);
// The component of class `className` on `e` (active or not); nullptr when there is none.
Component* OnObject(Entity* e, std::string_view className);
// Calls operation `op` of `target`; a failure is logged under `who`. Returns whether it ran.
bool Call(Component& target, std::string_view op, const OpArg& arg, std::string_view who);
// Reads and writes a registered field (configured or state) as JSON. Missing fields are
// logged under `who`; reads then give null.
Json GetField(const Component& c, std::string_view field, std::string_view who);
bool SetField(Component& c, std::string_view field, const Json& value, std::string_view who);
// The live objects a list-of-objects field (or single object field) refers to.
std::vector<Entity*> ObjectsOf(Engine& engine, const Component& c, std::string_view field, std::string_view who);
int GetIntField(const Component& c, std::string_view field, std::string_view who, int fallback = 0);

// Writes `line` to the debug log the first time `key` is seen in this run: a data fault in a
// per-frame step is reported once, not sixty times a second.
void LogOnce(const std::string& key, const std::string& line);
// Forgets what was logged (tests start each case afresh).
void ResetLogOnce();

// The decimal number a counting label shows, or nothing when its text is not one.
bool ParseLabel(const Text& label, int& out);

}  // namespace level_seams
}  // namespace outpost
