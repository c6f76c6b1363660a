#pragma once
namespace outpost {
// Registers every engine component class with the registry. Safe to call more than once.
void RegisterPlatformClasses();
}  // namespace outpost
