/*
 * Turns patches.json into a checked table of patches and builds pictures from it. Loading the
 * table rejects malformed entries and circular bases, and loadPicture relies on that: it calls
 * itself for a patch's base until it reaches a name without an entry, which is a plain file. On
 * the way back it cuts out the wanted part and copies the patch's rectangles over it.
 * DecodedBases, when given, shortens this by handing out copies of bases already built.
 */
#include "platform/sdl/picture_patches.h"

#include <SDL_image.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/file_text.h"

namespace pomrin {
namespace {

// Every surface gets the same 32-bit format, whatever the file holds, so later copies between them
// keep all four channels. The caller owns the result; nullptr stands for a failed read or
// conversion.
SDL_Surface* loadRgba(const std::string& file) {
  SDL_Surface* raw = IMG_Load(file.c_str());
  if (!raw) return nullptr;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  return s;
}

}  // namespace

PicturePatches PicturePatches::load(const std::string& artDir) {
  PicturePatches out;
  const std::string file = (std::filesystem::path(artDir) / "patches.json").string();
  const std::optional<std::string> text = readFileText(file);
  if (!text) return out;
  // With exceptions off, bad JSON comes back as a discarded value, so the error thrown below can
  // name the file.
  const auto j = nlohmann::json::parse(*text, nullptr, false);
  if (j.is_discarded() || !j.is_object() || !j.contains("patches") || !j["patches"].is_object())
    throw std::runtime_error(file + ": not a JSON object with an object \"patches\"");
  // whole numbers, at least `least` each
  auto wholes = [](const nlohmann::json& a, size_t n, auto least) {
    // Type and length are settled first, and the loop stops at the first failure, so get<int> runs
    // only on integers.
    bool ok = a.is_array() && a.size() == n;
    for (size_t i = 0; ok && i < n; ++i)
      ok = a[i].is_number_integer() && a[i].get<int>() >= least(i);
    return ok;
  };
  for (const auto& [name, e] : j["patches"].items()) {
    const bool inPieces = e.is_object() && e.contains("pieces");
    // Puts x and y in a temporary array so that wholes can check them like the other lists. An
    // entry with pieces passes without them.
    const bool placed =
        e.is_object() && e.contains("x") && e.contains("y") &&
        wholes(nlohmann::json::array({e["x"], e["y"]}), 2, [](size_t) { return 0; });
    if (!e.is_object() || !e.contains("base") || !e["base"].is_string() || !(inPieces || placed))
      throw std::runtime_error(file + ": patch '" + name +
                               "' needs a \"base\" picture and whole \"x\", \"y\" of at least 0"
                               " (or \"pieces\")");
    PicturePatch patch;
    patch.base = e["base"].get<std::string>();
    if (!inPieces) {
      patch.x = e["x"].get<int>();
      patch.y = e["y"].get<int>();
    }
    if (inPieces) {
      const auto& list = e["pieces"];
      bool ok = list.is_array() && !list.empty();
      for (size_t i = 0; ok && i < list.size(); ++i) {
        // Indexes 2 and 3 are the width and height, which must be at least 1; x, y and row may be
        // 0.
        ok = wholes(list[i], 5, [](size_t k) { return k == 2 || k == 3 ? 1 : 0; });
        if (ok)
          patch.pieces.push_back({list[i][0].get<int>(), list[i][1].get<int>(),
                                  list[i][2].get<int>(), list[i][3].get<int>(),
                                  list[i][4].get<int>()});
      }
      if (!ok)
        throw std::runtime_error(file + ": patch '" + name +
                                 "': \"pieces\" is a list of [x, y, w, h, row] in whole pixels,"
                                 " w and h at least 1");
    }
    if (e.contains("from")) {
      const auto& f = e["from"];
      // A width of at least 1 matters beyond the check: loadPicture takes from.w = 0 to mean the
      // whole base.
      if (!wholes(f, 4, [](size_t i) { return i < 2 ? 0 : 1; }))
        throw std::runtime_error(file + ": patch '" + name +
                                 "': \"from\" is [x, y, w, h] in whole pixels, w and h at least 1");
      patch.from = SDL_Rect{f[0].get<int>(), f[1].get<int>(), f[2].get<int>(), f[3].get<int>()};
    }
    out.patches_[name] = std::move(patch);
  }
  // A base may be a patch itself, as long as following the bases ends at a whole picture.
  for (const auto& [name, p] : out.patches_) {
    const PicturePatch* q = &p;
    // A chain without a repeat visits each patch at most once, so needing as many steps as there
    // are patches and still being on one proves a loop. With two patches, a over b over a is back
    // at a when steps is 2 and throws; a over b over a whole picture ends with q null at that
    // point.
    for (size_t steps = 0; q; ++steps) {
      if (steps == out.patches_.size())
        throw std::runtime_error(file + ": patch '" + name +
                                 "' is over itself, through the bases of other patches");
      q = out.find(q->base);
    }
  }
  return out;
}

const PicturePatch* PicturePatches::find(std::string_view name) const {
  auto it = patches_.find(name);
  return it == patches_.end() ? nullptr : &it->second;
}

bool DecodedBases::holds(std::string_view name) const {
  for (const auto& [n, s] : kept_)
    if (n == name) return true;
  return false;
}

SDL_Surface* DecodedBases::copyOf(std::string_view name) {
  for (auto& [n, s] : kept_)
    if (n == name) return SDL_DuplicateSurface(s);
  return nullptr;
}

// Stores its own copy, since the caller goes on to draw over the surface it passed. A failed copy
// leaves the kept bases as they were. Names are not compared here; loadPicture calls this after
// copyOf has returned nothing.
void DecodedBases::keep(const std::string& name, const SDL_Surface* base) {
  SDL_Surface* copy = SDL_DuplicateSurface(const_cast<SDL_Surface*>(base));
  if (!copy) return;
  // Age counts from when a base was kept, as copyOf does not reorder: with A, B and C held, adding
  // D frees A even if A was just used.
  if (kept_.size() == kKept) {
    SDL_FreeSurface(kept_.front().second);
    kept_.erase(kept_.begin());
  }
  kept_.emplace_back(name, copy);
}

void DecodedBases::clear() {
  for (auto& [n, s] : kept_) SDL_FreeSurface(s);
  kept_.clear();
}

SDL_Surface* loadPicture(const std::string& artDir, const std::string& name,
                         const PicturePatches& patches, DecodedBases* bases) {
  const PicturePatch* p = patches.find(name);
  if (!p) return loadRgba(artDir + "/" + name + ".png");
  SDL_Surface* base = bases ? bases->copyOf(p->base) : nullptr;
  if (!base) {
    // The base is kept whole, before the cut and the patch below, so other patches can use it with
    // a different part.
    base = loadPicture(artDir, p->base, patches, bases);  // the bases end (see load)
    if (base && bases) bases->keep(p->base, base);
  }
  if (base && p->from.w > 0) {  // the part of the base the picture is
    const SDL_Rect& f = p->from;
    SDL_Surface* part = nullptr;
    // A part reaching outside the base leaves part null, which makes the whole load return nullptr
    // further down.
    if (f.x + f.w <= base->w && f.y + f.h <= base->h) {
      part = SDL_CreateRGBSurfaceWithFormat(0, f.w, f.h, 32, SDL_PIXELFORMAT_RGBA32);
      // Surfaces with alpha blend by default, which would change the colours of half-transparent
      // pixels on the way into the empty part.
      SDL_SetSurfaceBlendMode(base, SDL_BLENDMODE_NONE);
      SDL_Rect from = f;
      if (part) SDL_BlitSurface(base, &from, part, nullptr);
    }
    SDL_FreeSurface(base);
    base = part;
  }
  SDL_Surface* patch = loadRgba(artDir + "/" + name + ".png");
  // the rectangles of the patch's file and where each goes in the base
  std::vector<std::pair<SDL_Rect, SDL_Rect>> moves;
  if (patch && p->pieces.empty())
    moves.push_back({{0, 0, patch->w, patch->h}, {p->x, p->y, patch->w, patch->h}});
  // A piece [10, 20, 30, 5, 40] takes columns 0 to 29 of rows 40 to 44 in the patch's file to (10,
  // 20).
  for (const PatchPiece& q : p->pieces)
    moves.push_back({{0, q.row, q.w, q.h}, {q.x, q.y, q.w, q.h}});
  // All rectangles are checked before the first is copied, because SDL clips a blit silently and
  // would leave a partly patched picture. Starting from both surfaces being present also guards
  // the reads of their sizes. After a cut, base is the part, so targets count from the part's
  // corner.
  bool fits = base && patch;
  for (const auto& [from, to] : moves)
    fits = fits && from.x + from.w <= patch->w && from.y + from.h <= patch->h &&
           to.x + to.w <= base->w && to.y + to.h <= base->h;
  if (fits) {
    // the base's pixels under the patch are replaced, alpha and all
    SDL_SetSurfaceBlendMode(patch, SDL_BLENDMODE_NONE);
    // The pairs are taken by value because SDL_BlitSurface writes the clipped rectangle back into
    // its destination argument.
    for (auto [from, to] : moves) SDL_BlitSurface(patch, &from, base, &to);
  }
  if (patch) SDL_FreeSurface(patch);
  if (!fits && base) {
    SDL_FreeSurface(base);
    base = nullptr;
  }
  return base;
}

}  // namespace pomrin
