// outpost-navbake OUTDIR [CONTENTDIR]: bakes the walkable surface of every level scene into
// OUTDIR for a build that has no navigation library (tools/web-build.sh packs them into the
// web build's data). One line per level on standard output; exit status 1 on a fault.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/nav/NavMeshExport.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: outpost-navbake OUTDIR [CONTENTDIR]\n");
    return 2;
  }
  const std::string content = argc == 3 ? argv[2] : outpost::DefaultContentDir();
  std::vector<std::string> lines;
  std::string error;
  const bool ok = outpost::BakeNavPolyMeshes(content, argv[1], lines, error);
  for (const std::string& line : lines) std::printf("navbake: %s\n", line.c_str());
  if (!ok) std::fprintf(stderr, "navbake: %s\n", error.c_str());
  return ok ? 0 : 1;
}
