#pragma once
// Calls from the armoury into components of other screens that may not be in the scene (the
// menu's sound handler, the mission complete screen). They go through the class registry by
// name, so a scene without them, or a build without them, simply skips the step.
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/Registry.h"

namespace outpost {

class Engine;
class Entity;

// Calls `op` on the first live component of class `className`. Returns whether it ran.
bool CallOnFirst(Engine& engine, std::string_view className, std::string_view op, const OpArg& arg = {});
// Reads an int field or state of the first live component of class `className`.
std::optional<int> ReadIntOfFirst(Engine& engine, std::string_view className, std::string_view field);
// Reads an object field (or a list of objects) of the first live component of `className`:
// the menu's own widgets, found through its fields whatever their paths are.
std::vector<Entity*> ReadObjectsOfFirst(Engine& engine, std::string_view className, std::string_view field);
// Parses a whole decimal label ("1500"); nothing for anything else.
std::optional<int> ParseLabelInt(std::string_view text);

}  // namespace outpost
