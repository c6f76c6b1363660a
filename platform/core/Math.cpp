/*
 * Builds quaternions from angles or directions, turns them back into angles and blends between
 * them. The functions that return a quaternion normalize it last, so rounding does not build up in
 * the length.
 */
#include "platform/core/Math.h"

namespace outpost {

Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
  // Yaw * Pitch * Roll: roll is applied first, yaw last.
  return Normalized(AngleAxis(yDeg, Vec3::Up()) * AngleAxis(xDeg, Vec3::Right()) * AngleAxis(zDeg, Vec3::Forward()));
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = Normalized(forward);
  // Normalized gives the zero vector for a tiny input, so no direction means no rotation.
  if (Length(f) < 1e-6f) return {};
  Vec3 r = Normalized(Cross(up, f));
  if (Length(r) < 1e-6f) r = Normalized(Cross(Vec3::Forward(), f));  // looking straight up or down
  Vec3 u = Cross(f, r);
  // Rotation matrix with columns r, u, f to a quaternion.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quat q;
  // Each branch divides by a term that is large in its case. For a half turn about Y the trace is
  // -1 and the first formula would divide by zero; the m11 branch gets s = 4 and y = 1.
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return Normalized(q);
}

static float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  // A tiny negative angle plus 360 can round to exactly 360, which must become 0; -90 simply gives
  // 270.
  if (r >= 360.0f) r -= 360.0f;
  return r;
}

Vec3 Quat::EulerAngles() const {
  // Inverse of Euler(): q = Ry * Rx * Rz.
  float sinX = 2.0f * (w * x - y * z);
  // Rounding can push the value just past 1, where asin gives NaN.
  sinX = Clamp(sinX, -1.0f, 1.0f);
  float ex = std::asin(sinX);
  float ey, ez;
  // Beyond about 89.2 degrees of pitch, yaw and roll turn about nearly the same axis, so the whole
  // turn is given to yaw and roll is 0.
  if (std::fabs(sinX) < 0.9999f) {
    ey = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y));
    ez = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z));
  } else {
    ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
    ez = 0;
  }
  return {Wrap360(ex * kRadToDeg), Wrap360(ey * kRadToDeg), Wrap360(ez * kRadToDeg)};
}

Quat Slerp(Quat a, Quat b, float t) {
  float cosom = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // q and -q are the same rotation; flipping b takes the shorter way round.
  if (cosom < 0) { b = {-b.x, -b.y, -b.z, -b.w}; cosom = -cosom; }
  float k0, k1;
  // Nearly equal rotations make sin(om) close to zero, so plain linear weights replace the
  // division.
  if (cosom > 0.9995f) { k0 = 1 - t; k1 = t; }
  else {
    float om = std::acos(cosom), so = std::sin(om);
    k0 = std::sin((1 - t) * om) / so;
    k1 = std::sin(t * om) / so;
  }
  return Normalized(Quat{a.x * k0 + b.x * k1, a.y * k0 + b.y * k1, a.z * k0 + b.z * k1, a.w * k0 + b.w * k1});
}

}  // namespace outpost
