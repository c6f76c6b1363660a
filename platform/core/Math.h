/*
 * Supplies the value types and arithmetic that the transforms are built on. Vectors and
 * quaternions are passed by value and the functions keep no state. Rotations combine and act on
 * vectors through operator*, which expects unit quaternions; the builders and Normalized provide
 * them. Input too short to normalize gives a zero vector or the identity rotation, not NaN.
 */
#pragma once
// Small vector and rotation types shared by the engine and the game. Plain floats and no
// intrinsics, so results replay bit for bit on every machine.
#include <cmath>

namespace outpost {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr bool operator==(const Vec2&) const = default;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  // Exact comparison without tolerance: values that differ by a rounding error are unequal, and a
  // NaN component makes a vector unequal even to itself.
  constexpr bool operator==(const Vec3&) const = default;

  static constexpr Vec3 Zero() { return {0, 0, 0}; }
  static constexpr Vec3 One() { return {1, 1, 1}; }
  static constexpr Vec3 Up() { return {0, 1, 0}; }
  static constexpr Vec3 Forward() { return {0, 0, 1}; }
  static constexpr Vec3 Right() { return {1, 0, 0}; }
};

constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }
constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// The order of arguments sets the sign: Cross(Up, Forward) is Right, (1,0,0), and swapping them
// gives (-1,0,0). LookRotation depends on this.
constexpr Vec3 Cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// Multiplies axis by axis, as needed for a scale that differs per axis.
constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline float Length(Vec3 v) { return std::sqrt(Dot(v, v)); }
inline float Distance(Vec3 a, Vec3 b) { return Length(a - b); }
// Lengths up to 1e-6 give the zero vector, so a caller can test the result's length to learn
// whether there was a direction.
inline Vec3 Normalized(Vec3 v) {
  float len = Length(v);
  return len > 1e-6f ? v / len : Vec3{};
}
// `t` is not clamped: from 0 to 10, a t of 1.5 gives 15.
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
inline bool IsFinite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Unit quaternion. Euler angles are in degrees, applied in the order Z, then X, then Y
// (roll, pitch, yaw), with +Y up, +Z forward and +X right.
struct Quat {
  // The defaults form the identity, so returning {} means no rotation.
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr bool operator==(const Quat&) const = default;

  static constexpr Quat Identity() { return {}; }
  // Uses half the angle because a quaternion acts on a vector twice. 90 degrees about Up gives
  // about (0, 0.707, 0, 0.707). The axis may have any length above the limit in Normalized.
  static Quat AngleAxis(float degrees, Vec3 axis) {
    Vec3 n = Normalized(axis);
    float h = degrees * kDegToRad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
  }
  static Quat Euler(float xDeg, float yDeg, float zDeg);
  static Quat Euler(Vec3 deg) { return Euler(deg.x, deg.y, deg.z); }
  // The rotation that turns +Z onto `forward` with +Y as near `up` as possible.
  static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());

  Vec3 EulerAngles() const;  // degrees, each in [0, 360)
  // Equals the inverse only for a unit quaternion, since nothing is divided by the length.
  constexpr Quat Conjugate() const { return {-x, -y, -z, w}; }
};

// The right operand is applied first, so a parent's rotation goes on the left of the local one.
// Swapping them generally gives another rotation.
constexpr Quat operator*(Quat a, Quat b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
          a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
          a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
          a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
// Gives the same result as q * v * conjugate with fewer multiplications, for a unit q. With 90
// degrees about Up and v = (0,0,1), t is about (1.414,0,0), t * w adds (1,0,0) and the last cross
// product adds (0,0,-1), leaving (1,0,0).
inline Vec3 operator*(Quat q, Vec3 v) {
  Vec3 u{q.x, q.y, q.z};
  Vec3 t = Cross(u, v) * 2.0f;
  return v + t * q.w + Cross(u, t);
}
// Repeated products drift away from unit length; this brings them back. A length near zero holds
// no usable rotation and becomes the identity.
inline Quat Normalized(Quat q) {
  float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  if (len < 1e-9f) return {};
  return {q.x / len, q.y / len, q.z / len, q.w / len};
}
// `t` runs from a at 0 to b at 1 and is not clamped. The result at 1 may be b with all signs
// flipped, which is the same rotation.
Quat Slerp(Quat a, Quat b, float t);

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
};

// Expects lo <= hi. A NaN fails both comparisons and is returned unchanged.
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }

}  // namespace outpost
