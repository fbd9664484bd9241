/*
 * Builds the album's 25 captions by filling one caption form from the JSON file with each
 * picture's number and title. An absent or ill-typed entry ends the load with an exception, so no
 * partly filled set is returned.
 */
#include "collection/picture_titles.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/file_text.h"

namespace pomrin {

std::string pictureTitlesPath(const std::string& assetsDir) {
  return (std::filesystem::path(assetsDir) / "text" / "picture_titles.json").string();
}

PictureCaptions loadPictureCaptions(const std::string& assetsDir) {
  const std::string file = pictureTitlesPath(assetsDir);
  auto fail = [&](const std::string& what) {
    throw std::runtime_error("album captions " + file + ": " + what);
  };
  const std::optional<std::string> body = readFileText(file);
  if (!body) fail("missing");
  const nlohmann::json doc = nlohmann::json::parse(*body, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded() || !doc.is_object()) fail("not a JSON object");
  auto caption = doc.find("caption");
  auto titles = doc.find("titles");
  if (caption == doc.end() || !caption->is_string()) fail("no \"caption\"");
  if (titles == doc.end() || !titles->is_object()) fail("no \"titles\"");
  const std::string form = caption->get<std::string>();
  PictureCaptions out;
  for (size_t n = 1; n <= kAlbumPictures; ++n) {
    const std::string label = "m" + std::to_string(n);
    auto title = titles->find(label);
    if (title == titles->end() || !title->is_string() || title->get<std::string>().empty())
      fail("no title for \"" + label + "\"");
    std::string text = form;
    auto put = [&text](const std::string& field, const std::string& value) {
      // The search resumes behind the inserted value, so a value that contains the field itself
      // cannot loop forever: with n 12, {n}/{n} becomes 12/{n} and the search goes on at index 2.
      for (size_t at = text.find(field); at != std::string::npos;
           at = text.find(field, at + value.size()))
        text.replace(at, field.size(), value);
    };
    // The number goes in first, so a {n} inside a title stays as written.
    put("{n}", std::to_string(n));
    put("{title}", title->get<std::string>());
    out[n - 1] = text;
  }
  return out;
}

}  // namespace pomrin
