#pragma once
// The fuzz targets: each takes one input of raw bytes the way a player's device could hand it
// to the game (a scene file, a console script, a level's geometry, a navigation cache file,
// a baked walkable surface, a save file, the kept notifications, a stored touch layout, a replay) and drives the code that reads it. A fault is a crash
// or a sanitizer report; a target returns normally for any input the game refuses.
//
// tests/fuzz/FuzzMain.cpp makes one libFuzzer program of each (the `fuzz` preset, clang);
// FuzzRegressionTest.cpp runs the inputs kept under tests/fuzz/regressions/ and the seed
// corpora through the same functions in the ordinary test builds.
#include <cstddef>
#include <cstdint>
#include <string>

namespace outpost::fuzz {

using Target = void (*)(const uint8_t* data, size_t size);

void SceneLoaderInput(const uint8_t* data, size_t size);
void ConsoleScriptInput(const uint8_t* data, size_t size);
void LevelGeometryInput(const uint8_t* data, size_t size);
void NavCacheInput(const uint8_t* data, size_t size);
void NavPolyInput(const uint8_t* data, size_t size);
void StoreInput(const uint8_t* data, size_t size);
void NotificationsInput(const uint8_t* data, size_t size);
void TouchLayoutInput(const uint8_t* data, size_t size);
void ReplayInput(const uint8_t* data, size_t size);

// Writes the navigation cache files of the project's levels into `dir` (the navigation
// cache's seeds: its files are made by the game, so none are kept in the tree). False, with
// the reason, when a level's mesh cannot be built.
bool MakeNavCacheSeeds(const std::string& dir, std::string& error);

// Log lines off (the fuzzer prints its own), once per process.
void Quiet();

// A folder of this process's own under the temporary folder, made once, for targets that
// need files.
const std::string& ScratchDir();

}  // namespace outpost::fuzz
