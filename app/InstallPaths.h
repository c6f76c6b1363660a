#pragma once
// Where the game's content is: beside an installed binary (BINDIR/../share/outpost-strike/content
// after `cmake --install` or the .deb), else the source tree the binary was built from.
#include <string>

namespace outpost {

// The installed content folder when this binary has one, else the tree's.
std::string FindContentDir();
// The installed content folder that belongs to a binary at `binaryPath` (whether or not it exists).
std::string InstalledContentDir(const std::string& binaryPath);

}  // namespace outpost
