#pragma once
// FNV-1a over 64 bits: a small hash that gives the same value on every machine and build, for
// cache keys, file checksums and digests that are stored or compared across runs.
#include <cstddef>
#include <cstdint>
#include <string>

namespace outpost {

struct Fnv {
  static constexpr uint64_t kOffset = 1469598103934665603ULL;
  static constexpr uint64_t kPrime = 1099511628211ULL;

  uint64_t h = kOffset;

  void Bytes(const void* data, size_t n) {
    const auto* b = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) {
      h ^= b[i];
      h *= kPrime;
    }
  }
  // A value by its bytes (for plain numbers and structs without padding).
  template <class T>
  void Value(const T& v) {
    Bytes(&v, sizeof v);
  }
  // A string with its length first, so "ab" + "c" and "a" + "bc" differ.
  void Text(const std::string& s) {
    Value(s.size());
    Bytes(s.data(), s.size());
  }
  // The hash folded to 32 bits, for checksums in file headers.
  uint32_t Folded() const { return static_cast<uint32_t>(h ^ (h >> 32)); }
};

}  // namespace outpost
