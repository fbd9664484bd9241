/*
 * Loads the nine notes from one JSON file and refuses the whole file at the first entry that is
 * absent or unusable, so a caller gets a full set or an exception.
 */
#include "collection/future_notes.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/file_text.h"

namespace pomrin {

std::string futureNotesPath(const std::string& assetsDir) {
  return (std::filesystem::path(assetsDir) / "story" / "futures.json").string();
}

FutureNotes loadFutureNotes(const std::string& assetsDir) {
  const std::string file = futureNotesPath(assetsDir);
  auto fail = [&](const std::string& what) {
    throw std::runtime_error("album notes " + file + ": " + what);
  };
  const std::optional<std::string> text = readFileText(file);
  if (!text) fail("missing");
  // With exceptions off, bad syntax yields a discarded value, so it too is reported through fail
  // with the file's name.
  const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded() || !doc.is_object()) fail("not a JSON object");
  auto futures = doc.find("futures");
  if (futures == doc.end() || !futures->is_object()) fail("no \"futures\"");
  FutureNotes notes;
  for (size_t k = 1; k <= notes.size(); ++k) {
    const std::string ending = "end" + std::to_string(k);
    auto note = futures->find(ending);
    // Empty text is refused as well; PictureViewer takes an empty first note to mean that nothing
    // is loaded yet.
    if (note == futures->end() || !note->is_string() || note->get<std::string>().empty())
      fail("no note for \"" + ending + "\"");
    notes[k - 1] = note->get<std::string>();
  }
  return notes;
}

}  // namespace pomrin
