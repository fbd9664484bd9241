#pragma once
// The few lines about each of her nine futures that the album's detail pages show, read
// from assets/story/futures.json: { "futures": { "end1": "...", ..., "end9": "..." } }.

#include <array>
#include <string>

namespace pomrin {

// Notes by ending: index K - 1 holds ending K's.
using FutureNotes = std::array<std::string, 9>;

// The file of the notes under an assets folder.
std::string futureNotesPath(const std::string& assetsDir);

// Reads the notes; throws std::runtime_error naming the file (and the ending) when the file
// is missing, malformed, or lacks a note for one of the nine endings. The game checks the
// file at start with the endings' lines (checkEndingLines).
FutureNotes loadFutureNotes(const std::string& assetsDir);

}  // namespace pomrin
