// A walkable surface file as the web build reads it (platform/nav/NavPolyMesh.h). The harness
// seals the input the way the baker writes a file (the key it is asked for, the payload's
// length and checksum), so the damage reaches the checks of counts and indices and, past
// them, the searches and a crowd walking on what was taken.
#include <cstring>
#include <vector>

#include "platform/core/Fnv.h"
#include "platform/core/Log.h"
#include "platform/nav/NavPolyCrowd.h"
#include "platform/nav/NavPolyMesh.h"
#include "tests/fuzz/FuzzTargets.h"

namespace outpost::fuzz {
namespace {

// The file's header: key at 16, payload size at 40, checksum at 48.
constexpr size_t kHeader = 56, kKeyAt = 16, kPayloadAt = 40, kChecksumAt = 48;

uint32_t Checksum(const uint8_t* data, size_t n) {
  Fnv f;
  f.Bytes(data, n);
  return f.Folded();
}

}  // namespace

void NavPolyInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> file(data, data + size);
  constexpr uint64_t kKey = 0x5eed5eed5eed5eedull;
  if (file.size() >= kHeader) {
    const uint64_t payload = file.size() - kHeader;
    const uint32_t sum = Checksum(file.data() + kHeader, file.size() - kHeader);
    std::memcpy(file.data() + kKeyAt, &kKey, sizeof kKey);
    std::memcpy(file.data() + kPayloadAt, &payload, sizeof payload);
    std::memcpy(file.data() + kChecksumAt, &sum, sizeof sum);
  }
  NavPolyMesh mesh;
  std::string why;
  if (mesh.Read(file.data(), file.size(), kKey, why)) {
    Vec3 near{};
    mesh.NearestPoint({0, 0, 0}, {50, 10, 50}, near);
    std::vector<Vec3> corners;
    bool partial = false;
    mesh.FindPath({-10, 0, -10}, {10, 0, 10}, corners, &partial);
    mesh.FindPath(near, {60, 0, -40}, corners, &partial);
    NavPolyCrowd crowd(&mesh, 4, 1);
    const NavAgentId a = crowd.Add(near, {}), b = crowd.Add(near + Vec3{0.2f, 0, 0}, {});
    crowd.SetDestination(a, {10, 0, 10});
    crowd.SetDestination(b, {-10, 0, -10});
    for (int i = 0; i < 20; ++i) crowd.Update(0.05f);
    crowd.RemainingDistance(a);
    crowd.PathCorners(b);
  }
  DebugLog().Forget();
}

}  // namespace outpost::fuzz
