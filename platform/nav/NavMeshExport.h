#pragma once
// The native build's side of the portable walkable surface (NavPolyMesh): a built navigation
// mesh's polygons, neighbour links and height triangles taken out of the navigation library's
// data, and the baking of every level's surface into files a build without that library
// reads (tools/web-build.sh packs them into the web build's data).
#include <string>
#include <vector>

#include "platform/nav/NavPolyMesh.h"

namespace outpost {

class NavMesh;

// The walkable polygons of `mesh` (polygons the search may not enter are left out, their
// links with them); false with the reason when the mesh is not built.
bool ExportNavPolyMesh(const NavMesh& mesh, NavPolyMesh::Data& out, std::string& error);

// For each scene file under `contentDir`/scenes with level geometry: builds its mesh, exports
// it and writes `outDir`/NavPolyMesh::FileName(key). One line per scene in `lines`; false,
// with the reason in `error`, at the first scene that cannot be baked.
bool BakeNavPolyMeshes(const std::string& contentDir, const std::string& outDir, std::vector<std::string>& lines,
                       std::string& error);

}  // namespace outpost
