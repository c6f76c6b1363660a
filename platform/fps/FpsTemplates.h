#pragma once
// Templates named by string: a body thrown or spawned by another spawned body names its
// template instead of holding a reference, because a spawned copy cannot hold a reference
// into the template shelf.
#include <string>

namespace outpost {

class Engine;
class Entity;

namespace fps {

// The template `name` ("Grenade", "Soldier/Head") of the first loaded scene that has it, or
// nullptr (after a log line naming `who`) when none does.
Entity* FindTemplate(Engine& engine, const std::string& name, const std::string& who);

}  // namespace fps
}  // namespace outpost
