#pragma once
// Private to platform/nav: the check a navigation tile passes before it is handed to Detour.
// Detour trusts a tile's header: a wrong polygon count or an index past its arrays makes it
// read and write outside the data (a crash in every level load that reads the file). The
// check reads every count against the data's size and every index against its array, the
// way Detour will use them, so a tile that passes cannot take it out of bounds.
#include <cstddef>
#include <string>

namespace outpost {

// True when `data` (`size` bytes, as dtCreateNavMeshData lays a single tile out) can be
// adopted and searched safely; otherwise false with the first fault in `why`.
bool CheckNavTile(const unsigned char* data, size_t size, std::string& why);

}  // namespace outpost
