#pragma once
// The build's identity, written at build time (packaging/WriteBuildInfo.cmake): the game's
// version and the commit the binary was built from ("unknown" outside a git tree, "-dirty"
// when tracked files had uncommitted changes).
namespace outpost {

extern const char* const kBuildVersion;
extern const char* const kBuildCommit;

}  // namespace outpost
