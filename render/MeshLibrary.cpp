/*
 * Builds the fixed set of unit-sized meshes in code, packed into one shared vertex list and one
 * index list. BuildMeshLibrary brackets each shape with Builder::Begin and End, which record its
 * index range and radius, and the shape functions in between only list flat polygons.
 * Builder::Face works out each polygon's normal and winding from a point inside the solid, so
 * corners may be listed either way round. Vertices are not shared between faces, which gives flat
 * shading.
 */
#include "render/MeshLibrary.h"

#include <algorithm>
#include <cmath>

namespace outpost::render {

namespace {

constexpr float kTau = 6.2831853f;

// Appends to a MeshData it does not own. Begin, Face calls and End must come in that order for
// each mesh, one mesh at a time, because a range is simply what was added to the index list in
// between.
class Builder {
 public:
  explicit Builder(MeshData& data) : data_(data) {}

  void Begin(MeshId id) {
    id_ = id;
    data_.ranges[static_cast<int>(id)].firstIndex = static_cast<uint32_t>(data_.indices.size());
    maxRadius_ = 0;
  }
  void End() {
    MeshRange& r = data_.ranges[static_cast<int>(id_)];
    r.indexCount = static_cast<uint32_t>(data_.indices.size()) - r.firstIndex;
    // Measured from the mesh's origin, not from the middle of its shape: the cube's is about
    // 0.866, the distance to a corner.
    r.radius = maxRadius_;
  }
  // A flat polygon (convex, its corners in order either way round), lit on the side away from
  // `inside`.
  void Face(std::initializer_list<Vec3> ring, Vec3 inside) { Face(std::vector<Vec3>(ring), inside); }
  // `inside` need only lie behind the polygon's plane. If it lies in the plane, the dot product
  // below is 0 up to rounding and the direction is left to chance.
  void Face(std::vector<Vec3> ring, Vec3 inside) {
    if (ring.size() < 3) return;
    Vec3 centre{};
    for (Vec3 p : ring) centre += p;
    centre = centre * (1.0f / static_cast<float>(ring.size()));
    Vec3 n{};
    // Newell's normal: robust for polygons whose first corners are nearly in line.
    for (size_t i = 0; i < ring.size(); ++i) {
      Vec3 a = ring[i], b = ring[(i + 1) % ring.size()];
      n.x += (a.y - b.y) * (a.z + b.z);
      n.y += (a.z - b.z) * (a.x + b.x);
      n.z += (a.x - b.x) * (a.y + b.y);
    }
    // The sum's length is twice the polygon's area, so this drops collapsed polygons, whose normal
    // could not be normalised.
    if (Length(n) < 1e-9f) return;
    n = Normalized(n);
    // Normal and corner order are turned together, so the front face as GL sees it agrees with the
    // lighting.
    if (Dot(n, centre - inside) < 0) {
      n = n * -1.0f;
      std::reverse(ring.begin(), ring.end());
    }
    // Indices are 16 bits and count from the start of the shared list, so all meshes together may
    // hold at most 65536 vertices.
    uint16_t first = static_cast<uint16_t>(data_.vertices.size());
    for (Vec3 p : ring) {
      data_.vertices.push_back({p.x, p.y, p.z, n.x, n.y, n.z});
      maxRadius_ = std::max(maxRadius_, Length(p));
    }
    // A fan from the first corner, which is why the polygon must be convex: five corners give the
    // triangles 0-1-2, 0-2-3 and 0-3-4.
    for (size_t i = 1; i + 1 < ring.size(); ++i) {
      data_.indices.push_back(first);
      data_.indices.push_back(static_cast<uint16_t>(first + i));
      data_.indices.push_back(static_cast<uint16_t>(first + i + 1));
    }
  }

 private:
  MeshData& data_;
  MeshId id_ = MeshId::Cube;
  float maxRadius_ = 0;
};

// Opposite faces list their corners in the same order, and Face turns one of each pair round by
// the box's centre.
void Box(Builder& b, Vec3 lo, Vec3 hi) {
  Vec3 c = (lo + hi) * 0.5f;
  b.Face({{hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z}}, c);
  b.Face({{lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {lo.x, lo.y, hi.z}}, c);
  b.Face({{lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}}, c);
  b.Face({{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}}, c);
  b.Face({{lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}}, c);
  b.Face({{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z}}, c);
}

void Cube(Builder& b) { Box(b, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}); }

// The ramp climbs towards +z, from the floor's edge at z = -0.5 to the top of the back wall.
void Wedge(Builder& b) {
  Vec3 a(-0.5f, -0.5f, -0.5f), bb(0.5f, -0.5f, -0.5f), c(0.5f, -0.5f, 0.5f), d(-0.5f, -0.5f, 0.5f);
  Vec3 e(-0.5f, 0.5f, 0.5f), f(0.5f, 0.5f, 0.5f);
  // The centroid of the triangular cross-section. The origin would not do, because it lies on the
  // slope itself, the plane y = z.
  Vec3 inside{0, -1.0f / 6, 1.0f / 6};
  b.Face({a, bb, c, d}, inside);  // floor
  b.Face({d, c, f, e}, inside);   // back wall (z = +0.5)
  b.Face({a, bb, f, e}, inside);  // slope
  b.Face({a, d, e}, inside);
  b.Face({bb, c, f}, inside);
}

// A prism along y with `sides` facets, radius `top` at y = +0.5 and `bottom` at y = -0.5.
void Prism(Builder& b, int sides, float top, float bottom, float turn = 0) {
  std::vector<Vec3> up, down;
  for (int i = 0; i < sides; ++i) {
    // `turn` is a fraction of one facet: with 8 sides, 0.5 puts the first corner at 22.5 degrees,
    // so that flat sides, not edges, face the x and z axes.
    float a = kTau * (static_cast<float>(i) + turn) / static_cast<float>(sides);
    up.push_back({top * std::cos(a), 0.5f, top * std::sin(a)});
    down.push_back({bottom * std::cos(a), -0.5f, bottom * std::sin(a)});
  }
  for (int i = 0; i < sides; ++i) {
    int j = (i + 1) % sides;
    b.Face({down[i], down[j], up[j], up[i]}, {0, 0, 0});
  }
  b.Face(up, {0, 0, 0});
  b.Face(down, {0, 0, 0});
}

// `scale` holds the full extents along each axis, as the 0.5 below makes the radius. Stack 0
// starts at the top pole, y = +0.5 * scale.y.
void Sphere(Builder& b, int slices, int stacks, Vec3 scale) {
  auto at = [&](int slice, int stack) {
    float theta = 3.14159265f * static_cast<float>(stack) / static_cast<float>(stacks);
    float phi = kTau * static_cast<float>(slice) / static_cast<float>(slices);
    return Vec3(scale.x * 0.5f * std::sin(theta) * std::cos(phi), scale.y * 0.5f * std::cos(theta),
                scale.z * 0.5f * std::sin(theta) * std::sin(phi));
  };
  for (int st = 0; st < stacks; ++st)
    for (int sl = 0; sl < slices; ++sl) {
      Vec3 p0 = at(sl, st), p1 = at(sl + 1, st), p2 = at(sl + 1, st + 1), p3 = at(sl, st + 1);
      // At a pole two corners of the quad meet in one point, p0 and p1 at the top, p2 and p3 at
      // the bottom, so one is left out and a triangle remains.
      if (st == 0)
        b.Face({p0, p2, p3}, {0, 0, 0});
      else if (st == stacks - 1)
        b.Face({p0, p1, p2}, {0, 0, 0});
      else
        b.Face({p0, p1, p2, p3}, {0, 0, 0});
    }
}

void Bevel(Builder& b) {
  // Six faces inset by the chamfer, twelve edge strips, eight corner triangles.
  const float h = 0.5f, k = 0.4f;  // half side, and where the chamfer starts
  Vec3 o{0, 0, 0};
  for (int axis = 0; axis < 3; ++axis)
    for (float s : {-1.0f, 1.0f}) {
      auto p = [&](float u, float v) {
        Vec3 q;
        // Treats the vector as an array so that one lambda serves all three axes; this needs x, y
        // and z to be adjacent floats in that order.
        float* c = &q.x;
        c[axis] = s * h;
        c[(axis + 1) % 3] = u;
        c[(axis + 2) % 3] = v;
        return q;
      };
      b.Face({p(-k, -k), p(k, -k), p(k, k), p(-k, k)}, o);
    }
  for (int axis = 0; axis < 3; ++axis)  // the edge runs along `axis`
    for (float s1 : {-1.0f, 1.0f})
      for (float s2 : {-1.0f, 1.0f}) {
        auto p = [&](float along, float a1, float a2) {
          Vec3 q;
          float* c = &q.x;
          c[axis] = along;
          c[(axis + 1) % 3] = a1;
          c[(axis + 2) % 3] = a2;
          return q;
        };
        // Each strip joins the borders of two inset faces. With axis 0 and both signs +1 it runs
        // from y = 0.5, z = 0.4 to y = 0.4, z = 0.5, for x between -0.4 and 0.4.
        b.Face({p(-k, s1 * h, s2 * k), p(k, s1 * h, s2 * k), p(k, s1 * k, s2 * h), p(-k, s1 * k, s2 * h)}, o);
      }
  for (float sx : {-1.0f, 1.0f})
    for (float sy : {-1.0f, 1.0f})
      for (float sz : {-1.0f, 1.0f})
        b.Face({{sx * h, sy * k, sz * k}, {sx * k, sy * h, sz * k}, {sx * k, sy * k, sz * h}}, o);
}

void Helmet(Builder& b) {
  // A dome over y = -0.2 .. 0.5 and a brim ring below it, 10 facets round.
  constexpr int kSides = 10, kBands = 4;
  const Vec3 centre{0, -0.2f, 0};
  auto dome = [&](int side, int band) {
    float a = kTau * static_cast<float>(side) / kSides;
    float t = 1.5707963f * static_cast<float>(band) / kBands;  // 0 at the rim, pi/2 at the top
    float r = 0.44f * std::cos(t);
    return Vec3{r * std::cos(a), -0.2f + 0.7f * std::sin(t), r * std::sin(a)};
  };
  for (int band = 0; band < kBands; ++band)
    for (int s = 0; s < kSides; ++s) {
      Vec3 p0 = dome(s, band), p1 = dome(s + 1, band), p2 = dome(s + 1, band + 1), p3 = dome(s, band + 1);
      // At the top the dome's radius shrinks to zero, so p2 and p3 coincide and the last band is
      // made of triangles.
      if (band == kBands - 1)
        b.Face({p0, p1, p2}, centre);
      else
        b.Face({p0, p1, p2, p3}, centre);
    }
  // The brim: a flat ring from the dome's rim out to 0.5, 0.08 thick, dipping at the back.
  for (int s = 0; s < kSides; ++s) {
    float a0 = kTau * static_cast<float>(s) / kSides, a1 = kTau * static_cast<float>(s + 1) / kSides;
    auto ring = [&](float r, float a, float y) { return Vec3{r * std::cos(a), y, r * std::sin(a)}; };
    Vec3 i0 = ring(0.44f, a0, -0.2f), i1 = ring(0.44f, a1, -0.2f), o0 = ring(0.5f, a0, -0.26f), o1 = ring(0.5f, a1, -0.26f);
    Vec3 d0 = ring(0.5f, a0, -0.34f), d1 = ring(0.5f, a1, -0.34f), u0 = ring(0.42f, a0, -0.3f), u1 = ring(0.42f, a1, -0.3f);
    // Each brim strip has its own inside point: one far below makes the top strip face up, one on
    // the axis makes the rim face outwards, and one far above makes the underside face down.
    b.Face({i0, i1, o1, o0}, {0, -1, 0});
    b.Face({o0, o1, d1, d0}, {0, -0.3f, 0});
    b.Face({d0, d1, u1, u0}, {0, 1, 0});
  }
}

void Boot(Builder& b) {
  // Sole, heel and a toe that slopes up to the ankle.
  const Vec3 o{0, -0.1f, -0.1f};
  Vec3 bl0{-0.5f, -0.5f, -0.5f}, br0{0.5f, -0.5f, -0.5f}, bl1{-0.5f, -0.5f, 0.5f}, br1{0.5f, -0.5f, 0.5f};
  Vec3 tl0{-0.5f, 0.5f, -0.5f}, tr0{0.5f, 0.5f, -0.5f}, tl1{-0.5f, 0.5f, 0.0f}, tr1{0.5f, 0.5f, 0.0f};
  Vec3 ml{-0.46f, -0.05f, 0.5f}, mr{0.46f, -0.05f, 0.5f};
  b.Face({bl0, br0, br1, bl1}, o);  // sole
  b.Face({bl0, br0, tr0, tl0}, o);  // heel
  b.Face({tl0, tr0, tr1, tl1}, o);  // top
  b.Face({tl1, tr1, mr, ml}, o);    // instep
  b.Face({ml, mr, br1, bl1}, o);    // toe
  // The side outlines are not quite flat, since the toe corner is at x = 0.46 and the others at
  // 0.5. Newell's sum gives one averaged normal for all five corners.
  b.Face({bl0, tl0, tl1, ml, bl1}, o);
  b.Face({br0, tr0, tr1, mr, br1}, o);
}

void Tube(Builder& b) {
  // A prism along y turned onto z.
  constexpr int kSides = 8;
  std::vector<Vec3> front, back;
  for (int i = 0; i < kSides; ++i) {
    // The half step puts flat sides, not edges, towards the x and y axes.
    float a = kTau * (static_cast<float>(i) + 0.5f) / kSides;
    front.push_back({0.5f * std::cos(a), 0.5f * std::sin(a), 0.5f});
    back.push_back({0.5f * std::cos(a), 0.5f * std::sin(a), -0.5f});
  }
  for (int i = 0; i < kSides; ++i) {
    int j = (i + 1) % kSides;
    b.Face({back[i], back[j], front[j], front[i]}, {0, 0, 0});
  }
  b.Face(front, {0, 0, 0});
  b.Face(back, {0, 0, 0});
}

void Cone(Builder& b) {
  constexpr int kSides = 8;
  std::vector<Vec3> base;
  Vec3 apex{0, 0.5f, 0};
  for (int i = 0; i < kSides; ++i) {
    float a = kTau * static_cast<float>(i) / kSides;
    base.push_back({0.5f * std::cos(a), -0.5f, 0.5f * std::sin(a)});
  }
  // The point is the cone's centroid, a quarter of the height above the base, and so behind every
  // sloping side.
  for (int i = 0; i < kSides; ++i) b.Face({base[i], base[(i + 1) % kSides], apex}, {0, -0.25f, 0});
  b.Face(base, {0, 0, 0});
}

}  // namespace

// Each mesh needs its own Begin and End pair here, as nothing else fills in its range. The order
// of the pairs only decides where a mesh lies in the shared lists.
MeshData BuildMeshLibrary() {
  MeshData data;
  Builder b(data);
  b.Begin(MeshId::Cube); Cube(b); b.End();
  b.Begin(MeshId::Wedge); Wedge(b); b.End();
  b.Begin(MeshId::Cylinder); Prism(b, 12, 0.5f, 0.5f); b.End();
  b.Begin(MeshId::Sphere); Sphere(b, 12, 7, {1, 1, 1}); b.End();
  b.Begin(MeshId::Bevel); Bevel(b); b.End();
  // Tapers downwards, from radius 0.5 at the top to 0.38 at the bottom, so which end is up matters
  // when it is placed.
  b.Begin(MeshId::Limb); Prism(b, 8, 0.5f, 0.38f, 0.5f); b.End();
  b.Begin(MeshId::Head); Sphere(b, 8, 6, {0.9f, 1.0f, 0.95f}); b.End();
  b.Begin(MeshId::Helmet); Helmet(b); b.End();
  b.Begin(MeshId::Boot); Boot(b); b.End();
  b.Begin(MeshId::Tube); Tube(b); b.End();
  b.Begin(MeshId::Cone); Cone(b); b.End();
  return data;
}

}  // namespace outpost::render
