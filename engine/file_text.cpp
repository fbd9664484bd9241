/*
 * Reads a file in blocks, in binary mode so that line ends stay unchanged; the unique_ptr closes
 * it on every return.
 */
#include "engine/file_text.h"

#include <cstdio>
#include <memory>

namespace pomrin {

std::optional<std::string> readFileText(const std::string& path) {
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"),
                                                          &std::fclose);
  if (!f) return std::nullopt;
  std::string out;
  char buf[16384];
  for (;;) {
    const size_t n = std::fread(buf, 1, sizeof buf, f.get());
    out.append(buf, n);
    if (n < sizeof buf) break;
  }
  // A short read means either the end or an error; only ferror tells them apart.
  if (std::ferror(f.get())) return std::nullopt;
  return out;
}

}  // namespace pomrin
