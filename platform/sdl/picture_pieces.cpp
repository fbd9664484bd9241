/*
 * Turns the art folder's pieces.json into a lookup table from picture name to size and pieces.
 * Loading checks each entry before storing it, and the first bad one throws, so a caller gets
 * either a fully checked table or none at all. Lookups afterwards only read that table.
 */
#include "platform/sdl/picture_pieces.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/file_text.h"

namespace pomrin {
namespace {

// Whether j is an array of n whole numbers, each at least `least`.
bool wholeNumbers(const nlohmann::json& j, size_t n, int least) {
  // The length is settled first, so once this returns true a caller may index 0 to n - 1 freely.
  if (!j.is_array() || j.size() != n) return false;
  for (const auto& v : j)
    if (!v.is_number_integer() || v.get<int>() < least) return false;
  return true;
}

}  // namespace

PicturePieces PicturePieces::load(const std::string& artDir) {
  PicturePieces out;
  const std::string file = (std::filesystem::path(artDir) / "pieces.json").string();
  const std::optional<std::string> text = readFileText(file);
  if (!text) return out;
  // With exceptions off, broken JSON comes back as a discarded value, and the error thrown below
  // can name the file.
  const auto j = nlohmann::json::parse(*text, nullptr, false);
  if (j.is_discarded() || !j.is_object() || !j.contains("pieces") || !j["pieces"].is_object())
    throw std::runtime_error(file + ": not a JSON object with an object \"pieces\"");
  for (const auto& [name, e] : j["pieces"].items()) {
    const std::string where = file + ": picture '" + name + "'";
    if (!e.is_object() || !e.contains("w") || !e["w"].is_number_integer() || !e.contains("h") ||
        !e["h"].is_number_integer() || e["w"].get<int>() < 1 || e["h"].get<int>() < 1 ||
        !e.contains("pieces") || !e["pieces"].is_array() || e["pieces"].empty())
      throw std::runtime_error(where +
                               " needs whole \"w\", \"h\" of at least 1 and a list of \"pieces\"");
    PictureInPieces pic{e["w"].get<int>(), e["h"].get<int>(), {}};
    for (const auto& p : e["pieces"]) {
      // The order matters: p is const, so a key must be known to exist before [] reads it, and
      // at[2] and at[3] are read only after the array has passed.
      if (!p.is_object() || !p.contains("file") || !p["file"].is_string() ||
          p["file"].get<std::string>().empty() || !p.contains("at") ||
          !wholeNumbers(p["at"], 4, 0) || p["at"][2].get<int>() < 1 || p["at"][3].get<int>() < 1 ||
          (p.contains("from") && !wholeNumbers(p["from"], 2, 0)))
        throw std::runtime_error(where +
                                 ": a piece needs a \"file\", \"at\": [x, y, w, h] in whole "
                                 "pixels (w and h at least 1) and may have \"from\": [x, y]");
      PicturePiece piece{p["file"].get<std::string>(), p["at"][0].get<int>(), p["at"][1].get<int>(),
                         p["at"][2].get<int>(), p["at"][3].get<int>()};
      // Without "from" both offsets stay 0, the file's top left corner.
      if (p.contains("from")) {
        piece.fromX = p["from"][0].get<int>();
        piece.fromY = p["from"][1].get<int>();
      }
      // x and y are already at least 0, so only the right and bottom edges remain: in a picture
      // 100 wide, x 60 with w 40 fits, x 61 does not. Gaps and overlaps between pieces are
      // accepted.
      if (piece.x + piece.w > pic.w || piece.y + piece.h > pic.h)
        throw std::runtime_error(where + ": the piece '" + piece.file +
                                 "' lies outside the picture");
      pic.pieces.push_back(std::move(piece));
    }
    out.pictures_[name] = std::move(pic);
  }
  return out;
}

const PictureInPieces* PicturePieces::find(std::string_view name) const {
  // The map's transparent std::less<> compares the string_view directly, with no temporary string.
  auto it = pictures_.find(name);
  return it == pictures_.end() ? nullptr : &it->second;
}

}  // namespace pomrin
