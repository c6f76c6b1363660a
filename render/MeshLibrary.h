#pragma once
// The unit meshes everything in the 3D pass is an instance of: level boxes and ramps, the
// parts of characters and weapons, barrels and grenades. All live in one vertex buffer and one
// index buffer (16-bit indices, already offset to the mesh's first vertex, so a draw needs no
// base vertex and the same calls work on GLSL ES 3.0 devices). Each mesh fits the unit cube
// centred on the origin (x right, y up, z forward), so an instance's scale is its size in
// metres. Faces are flat-shaded: the low-poly look reads on a phone and the normals are exact.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace outpost::render {

enum class MeshId : uint8_t {
  Cube,       // a box
  Wedge,      // a ramp: floor at y = -0.5, rising towards +z to the top at z = +0.5
  Cylinder,   // along y, 12 sides
  Sphere,     // 12 slices, 7 stacks
  Bevel,      // a box with chamfered edges (a tenth of the side): crates, vests, gun bodies
  Limb,       // an eight-sided prism along y, narrower at the bottom: arms and legs
  Head,       // a low-poly head, a little taller than wide, the chin forward
  Helmet,     // a dome with a brim, open underneath
  Boot,       // a boot: a sole longer towards +z, the toe rounded
  Tube,       // a cylinder along z, 8 sides: barrels of guns, scopes, magazines of drums
  Cone,       // along y, apex at the top: a hen's beak, a muzzle brake
  Count
};
constexpr int kMeshCount = static_cast<int>(MeshId::Count);

struct MeshVertex {
  float x, y, z, nx, ny, nz;
};

struct MeshRange {
  uint32_t firstIndex = 0;  // into the shared index list
  uint32_t indexCount = 0;
  float radius = 0.87f;     // bounding sphere about the origin, unit scale
};

// The geometry of every mesh; the renderer uploads it to GL once.
struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint16_t> indices;
  MeshRange ranges[kMeshCount];
};

MeshData BuildMeshLibrary();

}  // namespace outpost::render
