/*
 * Parses small geometry sections from JSON and checks what comes out: the objects and navigation
 * settings, the triangles handed to navigation, and the colliders placed in a physics world. Most
 * sections start from one sound box, and the refusal table merges a small change into a copy of
 * it, so the first error can be tied to that change. Parse answers with a bool and appends its
 * reasons to a list, which has to be cleared before it is used again.
 */
#include "platform/geometry/LevelGeometry.h"

#include <gtest/gtest.h>

namespace outpost::test {
namespace {

using Json = nlohmann::json;

Json Boxes(Json boxes) { return Json{{"boxes", std::move(boxes)}}; }

// The top face lies at y = -0.5 + 1 / 2 = 0 and the box reaches from -10 to 10 in x and z; the ray
// test relies on both.
Json GoodBox() {
  return Json::parse(R"({"name": "Floor", "position": [0, -0.5, 0], "size": [20, 1, 20],
                         "surface": "Concrete", "color": [0.5, 0.5, 0.5]})");
}

TEST(LevelGeometryTest, ReadsBoxesRampsMeshesAndNavigationSettings) {
  Json section = Json::parse(R"({
    "navigation": {"agentRadius": 0.5, "cellSize": 0.25},
    "boxes": [{"name": "Floor", "position": [0, -0.5, 0], "size": [20, 1, 20], "surface": "Concrete",
               "color": [0.5, 0.5, 0.5]}],
    "ramps": [{"name": "Ramp", "type": "ramp", "position": [0, 0.5, 5], "rotation": [0, 90, 0], "size": [3, 1, 4],
               "surface": "Metal", "material": "RampSteel", "layer": 3}],
    "meshes": [{"name": "Rock", "position": [5, 0, 0], "vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]],
                "triangles": [0, 1, 2], "surface": "Rock", "color": [0.3, 0.3, 0.3, 1], "nav": false}]
    })");
  LevelGeometry level;
  std::vector<std::string> errors;
  // The streamed text is evaluated only when the assertion fails, so front() is not called on the
  // empty list of a successful parse.
  ASSERT_TRUE(LevelGeometry::Parse(section, "Yard.json", level, errors)) << errors.front();
  ASSERT_EQ(level.objects.size(), 3u);
  EXPECT_FLOAT_EQ(level.navigation.agentRadius, 0.5f);
  EXPECT_FLOAT_EQ(level.navigation.cellSize, 0.25f);
  // A setting the section leaves out keeps the default of NavBuildSettings.
  EXPECT_FLOAT_EQ(level.navigation.agentHeight, NavBuildSettings{}.agentHeight);

  // Objects are stored list by list: the box at 0, the ramp at 1, the mesh at 2.
  const GeometryObject& ramp = level.objects[1];
  EXPECT_EQ(ramp.kind, GeometryKind::Ramp);
  EXPECT_EQ(ramp.surface, "Metal");
  EXPECT_EQ(ramp.material, "RampSteel");
  // The ramp names a material instead of a colour; either one is enough.
  EXPECT_FALSE(ramp.hasColor);
  EXPECT_EQ(ramp.layer, 3);
  EXPECT_FALSE(level.objects[2].navigation);
  // Vertices are given relative to the object: (1, 0, 0) moved by the position (5, 0, 0) becomes
  // (6, 0, 0).
  EXPECT_EQ(level.objects[2].WorldTriangles().vertices[1], (Vec3{6, 0, 0}));

  // Box 12 triangles + ramp 8; the rock is left out of navigation.
  EXPECT_EQ(level.NavigationTriangles().TriangleCount(), 20u);
}

TEST(LevelGeometryTest, CollidersStandWhereTheObjectsAreDrawn) {
  Json section = Boxes(Json::array({GoodBox()}));
  section["ramps"] = Json::parse(R"([{"name": "Ramp", "position": [0, 0.5, 0], "size": [2, 1, 4],
                                      "surface": "Metal", "color": [1, 0, 0]}])");
  LevelGeometry level;
  std::vector<std::string> errors;
  ASSERT_TRUE(LevelGeometry::Parse(section, "Yard.json", level, errors));
  PhysicsWorld world;
  // Each collider carries 100 plus the object's index as its user value, so a hit leads back to
  // its object: 100 is the floor, 101 the ramp.
  std::vector<ColliderId> ids = level.AddTo(world, 100);
  ASSERT_EQ(ids.size(), 2u);
  PhysicsHit hit;
  // Halfway up the ramp (it rises from z = -2 to z = 2) the slope is 0.5 m high.
  ASSERT_TRUE(world.RayCast({0, 5, 0}, {0, -1, 0}, 10, hit));
  EXPECT_EQ(hit.user, 101u);
  EXPECT_NEAR(hit.point.y, 0.5f, 0.01f);
  // The ramp climbs 1 m over 4 m, so its normal leans back towards -z by atan(0.25), about 14
  // degrees, which gives z = -0.243.
  EXPECT_NEAR(hit.normal.z, -std::sin(std::atan(0.25f)), 0.01f);
  // The ramp covers only x from -1 to 1, so a ray at x = 5 passes it and meets the floor.
  ASSERT_TRUE(world.RayCast({5, 5, 0}, {0, -1, 0}, 10, hit));
  EXPECT_EQ(hit.user, 100u);
  EXPECT_NEAR(hit.point.y, 0, 1e-3f);
}

TEST(LevelGeometryTest, BadGeometryIsRefusedNamingTheFileAndTheObject) {
  struct Case {
    const char* what;
    Json change;         // merged into a good box
    const char* expect;  // part of the error
  };
  // JSON text has no way to write NaN, so that case needs its values built in C++ rather than
  // parsed.
  const Case cases[] = {
      {"flat box", {{"size", {4, 0, 1}}}, "size"},
      {"negative size", {{"size", {4, -1, 1}}}, "size"},
      {"NaN position", {{"position", {0, NAN, 0}}}, "position"},
      {"short rotation", {{"rotation", {0, 90}}}, "rotation"},
      {"no surface", {{"surface", nullptr}}, "surface"},
      {"no colour or material", {{"color", nullptr}}, "color"},
      {"colour out of range", {{"color", {2, 0, 0}}}, "color"},
      {"type of another list", {{"type", "ramp"}}, "does not match"},
      {"misspelt key", {{"postion", {0, 0, 0}}}, "postion"},
      {"layer out of range", {{"layer", 40}}, "layer"},
      {"mesh with no triangles", {{"size", nullptr}, {"vertices", {{0, 0, 0}}}, {"triangles", Json::array()}},
       "no triangles"},
      {"mesh index past the vertices",
       {{"size", nullptr}, {"vertices", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}}, {"triangles", {0, 1, 3}}}, "index"},
      {"mesh of a line", {{"size", nullptr}, {"vertices", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}}, {"triangles", {0, 1, 2}}},
       "area"},
  };
  for (const Case& c : cases) {
    Json item = GoodBox();
    item["name"] = "Wall_N";
    // In a merge patch a null removes the key. That is how a case drops the surface or colour, and
    // how a mesh case sheds the size it took from the box.
    item.merge_patch(c.change);
    bool mesh = c.change.contains("vertices");
    // The sound box stays first, so a bad box is reported as boxes[1] while a bad mesh is
    // meshes[0] in its own list. The new name above keeps the pair from failing as duplicates.
    Json section = Boxes(Json::array({GoodBox()}));
    section[mesh ? "meshes" : "boxes"].push_back(item);
    LevelGeometry level;
    std::vector<std::string> errors;
    EXPECT_FALSE(LevelGeometry::Parse(section, "content/scenes/Yard.json", level, errors)) << c.what;
    ASSERT_FALSE(errors.empty()) << c.what;
    std::string where = mesh ? "'Wall_N' (meshes[0])" : "'Wall_N' (boxes[1])";
    EXPECT_NE(errors[0].find("content/scenes/Yard.json"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(where), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.expect), std::string::npos) << c.what << ": " << errors[0];
  }

  LevelGeometry level;
  std::vector<std::string> errors;
  EXPECT_FALSE(LevelGeometry::Parse(Boxes(Json::array({GoodBox(), GoodBox()})), "Yard.json", level, errors));
  EXPECT_NE(errors.at(0).find("used twice"), std::string::npos);
  // Without this, at(0) would still find the message of the call before.
  errors.clear();
  EXPECT_FALSE(LevelGeometry::Parse(Json{{"navigation", {{"agentRadius", -1}}}}, "Yard.json", level, errors));
  EXPECT_NE(errors.at(0).find("agentRadius"), std::string::npos);
  errors.clear();
  EXPECT_TRUE(LevelGeometry::Parse(Json(), "Yard.json", level, errors)) << "no section: no geometry";
  // The same level was passed to the two refused calls above, so this also shows that no object of
  // theirs is left in it.
  EXPECT_TRUE(level.objects.empty());
}

}  // namespace
}  // namespace outpost::test
