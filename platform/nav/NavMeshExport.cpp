/*
 * Copies the walkable polygons of a built mesh out of Detour's tile into flat arrays, and bakes
 * such a surface to disk for the scenes of a content folder. The export numbers the kept polygons
 * first, then writes corners, links and height triangles in that numbering. Baking parses a
 * scene's geometry, builds the mesh, exports it, lets NavPolyMesh check and take the data, and
 * writes the bytes under a name made from the key. The first failure ends the bake, leaving files
 * already written in place.
 */
#include "platform/nav/NavMeshExport.h"

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/geometry/LevelGeometry.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshDetail.h"

namespace outpost {

namespace {
constexpr uint16_t kWalkFlag = 1;  // as NavMesh.cpp marks the polygons the search enters
}  // namespace

bool ExportNavPolyMesh(const NavMesh& mesh, NavPolyMesh::Data& out, std::string& error) {
  out = NavPolyMesh::Data{};
  const dtNavMesh* nav = mesh.IsReady() ? mesh.Internal().mesh : nullptr;
  const dtMeshTile* tile = nav ? nav->getTile(0) : nullptr;
  if (!tile || !tile->header) {
    error = "the navigation mesh is not built";
    return false;
  }
  const dtMeshHeader& h = *tile->header;
  // Ground polygons come first; off-mesh links (none are made) after offMeshBase.
  const int ground = std::min(h.polyCount, h.offMeshBase);
  // New number of each tile polygon, or kNone for one left out. It is filled in a pass of its own
  // because a polygon may link to one that comes later. With polygons 0, 1 and 2 of which 1 is not
  // walkable, it becomes 0, kNone, 1.
  std::vector<uint32_t> index(static_cast<size_t>(std::max(ground, 0)), NavPolyMesh::kNone);
  uint32_t kept = 0;
  for (int p = 0; p < ground; ++p)
    if (tile->polys[p].flags & kWalkFlag) index[static_cast<size_t>(p)] = kept++;
  // Both vertex sets go into one array, the outline vertices first, so detail vertex v ends up at
  // h.vertCount + v. The triangle indices below rely on this order.
  out.vertices.reserve(static_cast<size_t>(h.vertCount + h.detailVertCount));
  for (int v = 0; v < h.vertCount; ++v) out.vertices.push_back(ToVec3(tile->verts + 3 * v));
  for (int v = 0; v < h.detailVertCount; ++v) out.vertices.push_back(ToVec3(tile->detailVerts + 3 * v));
  for (int p = 0; p < ground; ++p) {
    if (index[static_cast<size_t>(p)] == NavPolyMesh::kNone) continue;
    const dtPoly& poly = tile->polys[p];
    for (int k = 0; k < poly.vertCount; ++k) {
      out.corners.push_back(poly.verts[k]);
      // Detour stores a neighbour as its index plus one, so 8 means polygon 7. If polygon 7 was
      // left out, index[7] is kNone and the edge becomes a wall.
      const unsigned short link = poly.neis[k];
      // 0: a wall; DT_EXT_LINK: the edge of the tile (one tile a level: nothing beyond).
      const bool inside = link != 0 && !(link & DT_EXT_LINK) && link - 1 < ground;
      out.neighbours.push_back(inside ? index[link - 1u] : NavPolyMesh::kNone);
    }
    // Pushed after the polygon's corners, so the value is where this polygon ends and the next one
    // begins; triStart below works alike, counted in triangles.
    out.polyStart.push_back(static_cast<uint32_t>(out.corners.size()));
    const dtPolyDetail& detail = tile->detailMeshes[p];
    for (unsigned t = 0; t < detail.triCount; ++t) {
      // Four bytes a triangle: three corners and a flag byte, which is not copied. A corner below
      // vertCount is one of the polygon's own vertices, a higher one a detail vertex. With 100
      // outline vertices, a 5-corner polygon and vertBase 20, corner 6 becomes 100 + 20 + 1 = 121.
      const unsigned char* tri = tile->detailTris + 4 * (detail.triBase + t);
      for (int j = 0; j < 3; ++j)
        out.tris.push_back(tri[j] < poly.vertCount
                               ? poly.verts[tri[j]]
                               : static_cast<uint32_t>(h.vertCount) + detail.vertBase + (tri[j] - poly.vertCount));
    }
    out.triStart.push_back(static_cast<uint32_t>(out.tris.size() / 3));
  }
  if (kept == 0) {
    error = "the navigation mesh has no walkable polygon";
    return false;
  }
  return true;
}

bool BakeNavPolyMeshes(const std::string& contentDir, const std::string& outDir, std::vector<std::string>& lines,
                       std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(outDir, ec);
  if (ec) return error = "cannot make " + outDir + ": " + ec.message(), false;
  std::vector<fs::path> scenes;
  // If the folder cannot be opened the iterator starts at its end, so the loop is skipped and `ec`
  // is reported below.
  for (const auto& e : fs::directory_iterator(fs::path(contentDir) / "scenes", ec))
    if (e.path().extension() == ".json") scenes.push_back(e.path());
  if (ec) return error = "cannot list " + contentDir + "/scenes: " + ec.message(), false;
  // Directory order is unspecified; sorting keeps the report, and which failure comes first, the
  // same from run to run.
  std::sort(scenes.begin(), scenes.end());
  for (const fs::path& file : scenes) {
    std::ifstream in(file);
    // Exceptions are off: bad text gives a discarded value, and so does a file that could not be
    // opened, as its stream yields nothing.
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded()) return error = file.string() + ": not JSON", false;
    if (!j.is_object() || !j.contains("geometry")) continue;
    LevelGeometry level;
    std::vector<std::string> faults;
    if (!LevelGeometry::Parse(j["geometry"], file.filename().string(), level, faults))
      return error = file.string() + ": " + (faults.empty() ? std::string("bad geometry") : faults.front()), false;
    const TriangleMesh triangles = level.NavigationTriangles();
    if (triangles.indices.empty()) continue;
    NavMesh mesh;
    NavPolyMesh::Data data;
    NavPolyMesh poly;
    // The steps run left to right and stop at the first that fails, so `error` holds that step's
    // reason. The empty folder name keeps the build away from the cache.
    if (!mesh.Build(triangles, level.navigation, "", error) || !ExportNavPolyMesh(mesh, data, error) ||
        !poly.Set(std::move(data), error))
      return error = file.filename().string() + ": " + error, false;
    // Made from the same triangles and settings as the build, so two scenes that agree in both
    // share one file.
    const uint64_t key = NavPolyMesh::Key(triangles, level.navigation);
    const std::vector<unsigned char> bytes = poly.Write(key);
    const fs::path target = fs::path(outDir) / NavPolyMesh::FileName(key);
    std::ofstream outFile(target, std::ios::binary | std::ios::trunc);
    outFile.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!outFile) return error = "cannot write " + target.string(), false;
    lines.push_back(file.filename().string() + ": " + std::to_string(poly.PolygonCount()) + " polygons, " +
                    std::to_string(bytes.size()) + " bytes -> " + target.filename().string());
  }
  if (lines.empty()) return error = "no scene with level geometry under " + contentDir + "/scenes", false;
  return true;
}

}  // namespace outpost
