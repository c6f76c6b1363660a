#include "platform/core/FileText.h"

#include <cstdio>

namespace outpost {

bool ReadFileText(const std::string& path, std::string& out) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  out.clear();
  bool ok = std::fseek(f, 0, SEEK_END) == 0;
  const long size = ok ? std::ftell(f) : -1;
  ok = size >= 0 && std::fseek(f, 0, SEEK_SET) == 0;
  if (ok) {
    out.resize(static_cast<size_t>(size));
    const size_t got = std::fread(out.data(), 1, out.size(), f);
    out.resize(got);
    // A file that grew since it was measured (or a special file that reports no size) is read
    // to its end.
    char chunk[4096];
    for (size_t n; got == static_cast<size_t>(size) && (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;)
      out.append(chunk, n);
    ok = !std::ferror(f);
  }
  std::fclose(f);
  return ok;
}

}  // namespace outpost
