#pragma once
// Pictures stored as a patch over another picture. Her pictures of one look differ from
// each other mostly in the face, so the browser build stores such a picture as the
// rectangle in which it differs from a whole picture of the same size (its base); the
// art folder's patches.json names, for each of them, its base and where the rectangle
// goes. The loaded picture is the base with the rectangle copied over it, every channel
// replaced (not blended): the picture the desktop loads whole. A folder without the file
// has no patches (the desktop's).
//
// A patch may also go over a part of its base (her blink and talk frames, which are her
// face's part of a portrait): "from" is that part's rectangle in the base, and the picture
// is as large as the part.
//
// Where a picture differs from its base in places far apart (a look's sparkles above her
// head and her feet below), the patch is several rectangles instead of one that takes in
// everything between them: "pieces" lists them, each as [x, y, w, h, row]: the w x h
// rectangle at the left edge of the patch's file from its row `row` goes to (x, y).
//
// patches.json: { "patches": { "<name>": { "base": "<name>",
//                                          ("x": <px>, "y": <px> | "pieces": [[x, y, w, h, row],
//                                          ...])
//                                          [, "from": [x, y, w, h]] }, ... } }

#include <SDL.h>

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pomrin {

// One rectangle of a patch in pieces: rows row..row + h - 1 of the patch's file, from its
// left edge, w wide, go to (x, y) in the base.
struct PatchPiece {
  int x = 0, y = 0, w = 0, h = 0, row = 0;
};

struct PicturePatch {
  std::string base;                // the whole picture it goes over
  int x = 0, y = 0;                // where the patch's top-left pixel goes in the base, pixels
  SDL_Rect from{0, 0, 0, 0};       // the part of the base the picture is; w = 0: all of it
  std::vector<PatchPiece> pieces;  // when not empty, the patch's file is these (x, y unused)
};

class PicturePatches {
 public:
  // Reads artDir/patches.json; none there, no patches. A base may be a patch itself.
  // Throws std::runtime_error naming the file and the entry when an entry is not as
  // above, or following the bases from it comes back to it.
  static PicturePatches load(const std::string& artDir);

  const PicturePatch* find(std::string_view name) const;
  bool empty() const { return patches_.empty(); }

 private:
  std::map<std::string, PicturePatch, std::less<>> patches_;
};

// The bases read last, whole, for the next patches over them: her blink and talk frames
// and her other looks go over one portrait, which is then read and decoded once instead
// of once for each of them. Keeps a few (each up to a whole picture of the @2x set);
// frees them when dropped.
class DecodedBases {
 public:
  DecodedBases() = default;
  DecodedBases(const DecodedBases&) = delete;
  DecodedBases& operator=(const DecodedBases&) = delete;
  ~DecodedBases() { clear(); }
  bool holds(std::string_view name) const;
  // A copy of the base `name` (the caller frees it), or nullptr when it is not kept.
  SDL_Surface* copyOf(std::string_view name);
  // Keeps a copy of the base `name`, the oldest one giving way.
  void keep(const std::string& name, const SDL_Surface* base);
  void clear();

 private:
  static constexpr size_t kKept = 3;
  std::vector<std::pair<std::string, SDL_Surface*>> kept_;  // the newest last
};

// Loads the picture name (name.png in artDir) as a surface in SDL_PIXELFORMAT_RGBA32: the
// file itself, or, for a patch, its base (or the part of it) with the patch over it.
// nullptr when a file cannot be read or the patch or the part does not lie inside. The caller frees
// it.
// `bases`, when given, keeps the bases read on the way, and hands out those it has.
SDL_Surface* loadPicture(const std::string& artDir, const std::string& name,
                         const PicturePatches& patches, DecodedBases* bases = nullptr);

}  // namespace pomrin
