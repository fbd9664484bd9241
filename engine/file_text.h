#pragma once
// Whole data files read with the C library's files. The game reads its files whole and
// parses them from memory; no stream is involved, so the browser build carries none of
// the streams' and locales' code.

#include <optional>
#include <string>

namespace pomrin {

// The bytes of the file at `path`, unchanged; nullopt when it cannot be opened or read
// to its end (a missing file, a folder).
std::optional<std::string> readFileText(const std::string& path);

}  // namespace pomrin
