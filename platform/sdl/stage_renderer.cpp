#include "platform/sdl/stage_renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/file_text.h"
#include "engine/stage.h"
#include "engine/text_layout.h"

namespace pomrin {

FontFiles loadFontFiles(const std::string& assetsDir) {
  namespace fs = std::filesystem;
  const std::string file = (fs::path(assetsDir) / "config" / "fonts.json").string();
  const std::optional<std::string> text = readFileText(file);
  if (!text) throw std::runtime_error(file + ": cannot be read");
  const auto j = nlohmann::json::parse(*text, nullptr, false);
  if (!j.is_object() || !j.contains("folders") || !j["folders"].is_array() ||
      !j.contains("fonts") || !j["fonts"].is_object() || j["fonts"].empty())
    throw std::runtime_error(file + ": must hold 'folders' (a list) and 'fonts' (name: file)");
  std::vector<fs::path> folders;
  for (const auto& folder : j["folders"]) {
    if (!folder.is_string()) throw std::runtime_error(file + ": 'folders' holds a non-string");
    const fs::path p(folder.get<std::string>());
    folders.push_back(p.is_absolute() ? p : fs::path(assetsDir) / p);
  }
  FontFiles f;
  for (const auto& [name, fontFile] : j["fonts"].items()) {
    if (!fontFile.is_string())
      throw std::runtime_error(file + ": font '" + name + "' must name a font file");
    const std::string wanted = fontFile.get<std::string>();
    for (const fs::path& folder : folders) {
      std::error_code ec;
      if (fs::is_regular_file(folder / wanted, ec)) {
        f.files[name] = (folder / wanted).string();
        break;
      }
    }
    if (!f.files.count(name)) {
      std::string where;
      for (const fs::path& folder : folders) where += (where.empty() ? "" : ", ") + folder.string();
      throw std::runtime_error(file + ": font '" + name + "' (" + wanted + ") is in none of " +
                               where);
    }
  }
  return f;
}

void checkLayoutFonts(const SymbolLibrary& library, const FontFiles& fonts) {
  for (const auto& [name, def] : library.symbols()) {
    for (const Placement& p : def.children) {
      if (p.kind == Placement::Kind::Text && !fonts.files.count(p.text.font))
        throw LayoutError(def.file + ": symbol '" + name + "': text uses the font '" + p.text.font +
                          "', which fonts.json does not name");
    }
  }
}

StageRenderer::StageRenderer(SDL_Renderer* renderer, std::string artDir, FontFiles fonts)
    : StageRenderer(renderer, artDir, std::move(fonts), PicturePatches::load(artDir),
                    PicturePieces::load(artDir)) {}

StageRenderer::StageRenderer(SDL_Renderer* renderer, std::string artDir, FontFiles fonts,
                             PicturePatches patches, PicturePieces pieces)
    : renderer_(renderer),
      artDir_(std::move(artDir)),
      fonts_(std::move(fonts)),
      patches_(std::move(patches)),
      pieces_(std::move(pieces)) {
  if (!TTF_WasInit()) TTF_Init();
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

StageRenderer::~StageRenderer() {
  if (reading_ && reading_->tex) SDL_DestroyTexture(reading_->tex);
  for (auto& set : pictures_) {
    for (auto& [k, t] : set) {
      if (t.tex) SDL_DestroyTexture(t.tex);
    }
  }
  for (auto& [k, t] : texts_) SDL_DestroyTexture(t.tex);
  for (auto& [k, t] : notes_) SDL_DestroyTexture(t.tex);
  for (auto& [k, f] : fontCache_) {
    if (f) TTF_CloseFont(f);
  }
}

void StageRenderer::useFonts(FontFiles fonts) {
  if (fonts == fonts_) return;
  fonts_ = std::move(fonts);
  // The layouts point into texts_; the raises are by face.
  layouts_.clear();
  for (auto& [k, t] : texts_) SDL_DestroyTexture(t.tex);
  texts_.clear();
  for (auto& [k, t] : notes_) SDL_DestroyTexture(t.tex);
  notes_.clear();
  ellipsisRaise_.clear();
  for (auto& [k, f] : fontCache_) {
    if (f) TTF_CloseFont(f);
  }
  fontCache_.clear();
  missingGlyphs_ = 0;
}

int StageRenderer::setFor(double scale) {
  int set = 0;
  while (set + 1 < kSets && scale > kSetScale[set] * 1.25) ++set;
  return set;
}

StageRenderer::PictureTex& StageRenderer::keepPicture(const std::string& name, int set,
                                                      SDL_Texture* tex, bool opaque) {
  PictureTex p;
  p.tex = tex;
  if (p.tex) {
    SDL_QueryTexture(p.tex, nullptr, nullptr, &p.w, &p.h);
    SDL_SetTextureBlendMode(p.tex, p.blend);
    SDL_SetTextureScaleMode(p.tex, p.scale);
    p.opaque = opaque;
  }
  return pictures_[set].emplace(name, p).first->second;
}

namespace {
bool opaqueIn(const Picture& pic) {
  const PictureInfo* info = pic.stage().library().picture(pic.picture());
  return info && info->opaque;
}
}  // namespace

StageRenderer::PictureTex* StageRenderer::picture(const Picture& pic, int wanted) {
  return picture(pic.picture(), opaqueIn(pic), wanted);
}

StageRenderer::PictureTex* StageRenderer::picture(const std::string& name, bool opaque, int wanted,
                                                  int* setOut) {
  bool lookedNow = false;
  // The set wanted, else the next smaller that has the picture, else the next larger: a
  // picture the browser build ships only in the set it is zoomed in (her level-up poses
  // at @2x) is drawn from that, at its stage size, where it is shown unzoomed.
  for (int i = 0; i < kSets; ++i) {
    const int s = i <= wanted ? wanted - i : i;
    auto& set = pictures_[s];
    auto it = set.find(name);
    PictureTex* p = it != set.end() ? &it->second : nullptr;
    if (!p) {
      // An empty entry marks a set that lacks the picture, so its file is looked for once.
      lookedNow = true;
      p = &keepPicture(name, s, loadTexture(name + kSetSuffix[s]), opaque);
    }
    if (p->tex) {
      if (setOut) *setOut = s;
      return p;
    }
  }
  if (lookedNow) ++missing_;
  return nullptr;
}

bool StageRenderer::lookedFor(const std::string& name, int wanted) const {
  for (int i = 0; i < kSets; ++i) {
    const int s = i <= wanted ? wanted - i : i;
    const auto it = pictures_[s].find(name);
    if (it == pictures_[s].end()) return false;
    if (it->second.tex) return true;
  }
  return true;
}

bool StageRenderer::anySetHas(const std::string& name) const {
  for (const auto& set : pictures_) {
    const auto it = set.find(name);
    if (it != set.end() && it->second.tex) return true;
  }
  return false;
}

std::pair<int, int> StageRenderer::drawnPixels(const std::string& name) const {
  const PictureTex* last = nullptr;
  for (const auto& set : pictures_) {
    const auto it = set.find(name);
    if (it != set.end() && it->second.tex && it->second.lastUsed > 0 &&
        (!last || it->second.lastUsed > last->lastUsed))
      last = &it->second;
  }
  return last ? std::make_pair(last->w, last->h) : std::make_pair(0, 0);
}

namespace {
bool overlaps(const SDL_FRect& a, const SDL_Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
}  // namespace

// A margin wholly off the screen is not even read: a phone held upright never shows the
// side margins, and the browser build fetches them only for a wide screen.
bool StageRenderer::offScreenMargin(const DrawItem& item, const SDL_Rect& vp) const {
  if (!hasVisible_ || !item.node->placement() || !item.node->placement()->beyondStage) return false;
  const Rect b = static_cast<const Picture&>(*item.node).ownBounds();
  const Rect r = item.transform.apply(b);
  const double k = vp.w / 640.0;
  const SDL_FRect dst{static_cast<float>(vp.x + r.x * k), static_cast<float>(vp.y + r.y * k),
                      static_cast<float>(r.w * k), static_cast<float>(r.h * k)};
  return !overlaps(dst, visible_);
}

bool StageRenderer::cutAtVisible(const DrawItem& item) const {
  return hasVisible_ && item.node->placement() && item.node->placement()->beyondStage;
}

SDL_FRect StageRenderer::pieceOnOutput(const DrawItem& item, const PictureInPieces& whole,
                                       const PicturePiece& piece, const SDL_Rect& vp) {
  const Rect b = static_cast<const Picture&>(*item.node).ownBounds();
  const double kx = b.w / whole.w, ky = b.h / whole.h;  // stage units to a pixel
  const Rect part{b.x + piece.x * kx, b.y + piece.y * ky, piece.w * kx, piece.h * ky};
  const Rect r = item.transform.apply(part);
  const double k = vp.w / 640.0;
  return SDL_FRect{static_cast<float>(vp.x + r.x * k), static_cast<float>(vp.y + r.y * k),
                   static_cast<float>(r.w * k), static_cast<float>(r.h * k)};
}

bool StageRenderer::nextUnread(const SDL_Rect& vp, Unread* next) const {
  const double k = vp.w / 640.0;
  for (const DrawItem& item : items_) {
    if (item.kind != NodeKind::Picture) continue;
    const auto& pic = static_cast<const Picture&>(*item.node);
    const Transform& t = item.transform;
    if (offScreenMargin(item, vp)) continue;  // never read, as drawItems never reads it
    // As drawItems picks the set: read once a set has the picture or every set was looked at.
    const int set = setFor(k * std::max(std::abs(t.sx), std::abs(t.sy)));
    if (const PictureInPieces* whole = pieces_.find(pic.picture())) {
      // the pieces drawItems would draw: those on the part of the output it is cut at
      const SDL_Rect& cut = cutAtVisible(item) ? visible_ : vp;
      for (const PicturePiece& piece : whole->pieces) {
        if (!overlaps(pieceOnOutput(item, *whole, piece, vp), cut) || lookedFor(piece.file, set))
          continue;
        *next = Unread{piece.file, opaqueIn(pic), set};
        return true;
      }
      continue;
    }
    if (lookedFor(pic.picture(), set)) continue;
    *next = Unread{pic.picture(), opaqueIn(pic), set};
    return true;
  }
  return false;
}

void StageRenderer::startReading(const Unread& next) {
  const std::string& name = next.name;
  const int wanted = next.wanted;
  int set = -1;
  for (int i = 0; i < kSets && set < 0; ++i) {
    const int s = i <= wanted ? wanted - i : i;  // in the order picture tries them
    const auto it = pictures_[s].find(name);
    if (it == pictures_[s].end())
      set = s;
    else if (it->second.tex)
      return;  // read already
  }
  if (set < 0) return;
  const std::string file = name + kSetSuffix[set];
  if (const PicturePatch* patch = patches_.find(file)) {
    // A patch: what takes long is the whole picture at the end of its bases, read a slice
    // at a time into the kept bases; the patches over it are small and read at once.
    std::string base = patch->base;
    while (!bases_.holds(base) && patches_.find(base)) base = patches_.find(base)->base;
    if (!bases_.holds(base) && base != unreadableBase_) {
      reading_ = std::make_unique<Reading>();
      reading_->name = base;
      reading_->base = true;
      reading_->reader = std::make_unique<PictureReader>(artDir_ + "/" + base + ".png");
      return;
    }
    picture(name, next.opaque, wanted);
    return;
  }
  reading_ = std::make_unique<Reading>();
  reading_->name = name;
  reading_->set = set;
  reading_->wanted = wanted;
  reading_->opaque = next.opaque;
  reading_->reader = std::make_unique<PictureReader>(artDir_ + "/" + file + ".png");
}

void StageRenderer::uploadReadRows() {
  Reading& r = *reading_;
  const SDL_Surface* s = r.reader->surface();
  if (r.base || !s) return;
  if (!r.tex) {
    r.tex =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, s->w, s->h);
    if (!r.tex) return;
  }
  // In bands of kUploadRows or more (or the rest, once whole): each upload is a call into
  // the browser's drawing context, costly in itself.
  const int rows = r.reader->rowsReady();
  if (rows <= r.uploaded || (rows - r.uploaded < kUploadRows && rows < s->h)) return;
  const SDL_Rect band{0, r.uploaded, s->w, rows - r.uploaded};
  SDL_UpdateTexture(r.tex, &band, static_cast<const Uint8*>(s->pixels) + r.uploaded * s->pitch,
                    s->pitch);
  r.uploaded = rows;
}

void StageRenderer::finishReading() {
  Reading& r = *reading_;
  uploadReadRows();
  SDL_Surface* s = r.reader->take();
  if (r.base) {
    if (s)
      bases_.keep(r.name, s);
    else
      unreadableBase_ = r.name;
  } else {
    if (!s && r.tex) {
      SDL_DestroyTexture(r.tex);
      r.tex = nullptr;
    }
    if (pictures_[r.set].count(r.name)) {
      if (r.tex) SDL_DestroyTexture(r.tex);  // drawn meanwhile, read whole then
    } else {
      keepPicture(r.name, r.set, r.tex, r.opaque);
      // No set left to try, and none had it.
      if (!r.tex && lookedFor(r.name, r.wanted) && !anySetHas(r.name)) ++missing_;
    }
  }
  if (s) SDL_FreeSurface(s);
  reading_.reset();
}

bool StageRenderer::loadNextPicture(const SDL_Rect& vp, double budgetMs) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point until =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(
                         std::chrono::duration<double, std::milli>(budgetMs));
  Unread next;
  do {
    if (!reading_) {
      if (!nextUnread(vp, &next)) return false;
      startReading(next);
      if (!reading_) continue;  // read at once
    }
    bool whole = reading_->reader->done();
    while (!whole) {
      // Each slice aims at kSliceMs: its size follows what the last slices took, in
      // pixels (a row of a wide margin costs four of a stage-wide picture).
      Reading& r = *reading_;
      const SDL_Surface* px = r.reader->surface();
      const int width = px ? std::max(px->w, 1) : 640;
      const int rows = static_cast<int>(std::clamp(slicePixels_ / width, 1.0, 4096.0));
      const Clock::time_point t0 = Clock::now();
      const int rowsBefore = r.reader->rowsReady();
      whole = r.reader->step(rows);
      uploadReadRows();
      const Clock::time_point t1 = Clock::now();
      const double ms = std::chrono::duration<double, std::milli>(t1 - t0).count();
      if (ms > kSliceMs)
        slicePixels_ = std::max(slicePixels_ / 2, 64.0);
      else if (ms < kSliceMs / 3 && r.reader->rowsReady() > rowsBefore)
        slicePixels_ = std::min(slicePixels_ * 2, 4096.0 * 640);
      if (!whole && t1 >= until) return true;
    }
    finishReading();
  } while (Clock::now() < until);
  return reading_ || nextUnread(vp, &next);
}

SDL_Texture* StageRenderer::loadTexture(const std::string& name) {
  if (!patches_.find(name))
    return IMG_LoadTexture(renderer_, (artDir_ + "/" + name + ".png").c_str());
  SDL_Surface* s = loadPicture(artDir_, name, patches_, &bases_);
  if (!s) return nullptr;
  // In the surface's own pixel order: no conversion on the way to the texture.
  SDL_Texture* tex =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, s->w, s->h);
  if (tex) SDL_UpdateTexture(tex, nullptr, s->pixels, s->pitch);
  SDL_FreeSurface(s);
  return tex;
}

TTF_Font* StageRenderer::font(const std::string& name, int px) {
  auto key = std::make_pair(name, px);
  auto it = fontCache_.find(key);
  if (it != fontCache_.end()) return it->second;
  auto file = fonts_.files.find(name);
  if (file == fonts_.files.end()) file = fonts_.files.find("regular");
  TTF_Font* f = file == fonts_.files.end() ? nullptr : TTF_OpenFont(file->second.c_str(), px);
  fontCache_[key] = f;
  return f;
}

// The lines of a text field as set by phrase; while a typewriter types, the lines of the
// whole text cut to the characters shown so far.
std::vector<std::u32string> StageRenderer::shownLines(const TextField& text, double wrap,
                                                      const MeasureFn& measure) {
  const std::u32string shown = toU32(text.text());
  const std::u32string whole = toU32(text.layoutText());
  const bool typing =
      !whole.empty() && whole.size() >= shown.size() && whole.compare(0, shown.size(), shown) == 0;
  const std::u32string& set = typing ? whole : shown;
  std::vector<std::u32string> lines =
      setLines(set, wrap, measure, text.stage().library().phrases().phraseEnds(set));
  return typing ? typedLines(lines, whole, shown.size()) : lines;
}

StageRenderer::TextLayout& StageRenderer::layout(const TextField& text, TTF_Font* f, int px,
                                                 double wrap, uint32_t rgba) {
  const NodeId id = text.id();
  const uint64_t key = (static_cast<uint64_t>(id.index) << 32) | id.generation;
  TextLayout& l = layouts_[key];
  const TextStyle& st = text.style();
  if (l.lastUsed != 0 && l.revision == text.revision() && l.px == px && l.wrap == wrap &&
      l.font == st.font && l.color == rgba) {
    return l;
  }
  l.revision = text.revision();
  l.px = px;
  l.wrap = wrap;
  l.font = st.font;
  l.color = rgba;
  l.lines.clear();
  // Break in pixels at the drawn size, so that the lines fit what is drawn.
  MeasureFn measure = [&](std::u32string_view run) {
    int w = 0, h = 0;
    TTF_SizeUTF8(f, toUtf8(run).c_str(), &w, &h);
    return static_cast<double>(w);
  };
  for (const std::u32string& line : shownLines(text, wrap, measure)) {
    TextLine& drawn = l.lines.emplace_back();
    if (line.empty()) continue;
    countMissingGlyphs(f, line);
    drawn.width = measure(line);
    // Runs of ellipses are drawn on their own, raised to the middle of the line.
    double x = 0;
    for (const LineRun& run : splitEllipses(line)) {
      if (TextTex* tt = runTexture(f, toUtf8(run.text), st, px, rgba))
        drawn.pieces.push_back({tt, x, run.ellipsis ? ellipsisRaise(f, run.ellipsis) : 0.0});
      x += measure(run.text);
    }
  }
  return l;
}

void StageRenderer::countMissingGlyphs(TTF_Font* f, std::u32string_view text) {
  for (const char32_t c : text) {
    if (c > U' ' && !TTF_GlyphIsProvided32(f, c)) ++missingGlyphs_;
  }
}

StageRenderer::TextTex* StageRenderer::runTexture(TTF_Font* f, const std::string& text,
                                                  const TextStyle& st, int px, uint32_t rgba) {
  TextKey tk{text, st.font, px, rgba};
  auto it = texts_.find(tk);
  if (it == texts_.end()) {
    SDL_Color c{st.color.r, st.color.g, st.color.b, 255};
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, tk.text.c_str(), c);
    if (!s) return nullptr;
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, s);
    it = texts_.emplace(tk, TextTex{tex, s->w, s->h, frame_}).first;
    SDL_FreeSurface(s);
  }
  return &it->second;
}

// [SECTION] Ellipses
// Japanese sets 「…」 on the middle of the line, between the tops of the kana and the
// baseline, where the M+ fonts (like most fonts with Latin metrics) draw it on the
// baseline. Each run of ellipses is drawn apart, raised so that its dots stand at the
// height of the katakana middle dot 「・」, which those fonts centre (a font that already
// centres a kind of ellipsis, as M+ does the two-dot one, leaves it); the run keeps its own
// width, so the line's breaking and width do not change.

namespace {
bool isEllipsis(char32_t c) { return c == U'\u2026' || c == U'\u2025'; }
}  // namespace

std::vector<StageRenderer::LineRun> StageRenderer::splitEllipses(std::u32string_view line) {
  std::vector<LineRun> runs;
  for (char32_t c : line) {
    const char32_t e = isEllipsis(c) ? c : 0;
    if (runs.empty() || runs.back().ellipsis != e) runs.push_back({std::u32string(), e});
    runs.back().text += c;
  }
  return runs;
}

double StageRenderer::ellipsisRaise(TTF_Font* f, char32_t ellipsis) {
  const auto key = std::make_pair(f, ellipsis);
  auto it = ellipsisRaise_.find(key);
  if (it != ellipsisRaise_.end()) return it->second;
  // Vertical centre of a glyph's ink, in pixels above the baseline.
  auto inkCentre = [f](char32_t c, double& out) {
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (!TTF_GlyphIsProvided32(f, c) ||
        TTF_GlyphMetrics32(f, c, &minx, &maxx, &miny, &maxy, &advance) != 0)
      return false;
    out = (miny + maxy) / 2.0;
    return true;
  };
  double dots = 0, middle = 0;
  const double raise = inkCentre(ellipsis, dots) && inkCentre(U'\u30FB', middle)
                           ? std::max(0.0, middle - dots)
                           : 0.0;
  ellipsisRaise_[key] = raise;
  return raise;
}

void StageRenderer::drawText(const TextField& text, const Transform& t, double alpha, double k,
                             const SDL_Rect& vp) {
  const TextStyle& st = text.style();
  const double scale = std::abs(t.sx) * k;
  const int px = std::max(4, static_cast<int>(std::lround(st.size * scale)));
  TTF_Font* f = font(st.font, px);
  if (!f) return;
  const double wrap = st.width * scale;
  const uint32_t rgba = (uint32_t(st.color.r) << 24) | (uint32_t(st.color.g) << 16) |
                        (uint32_t(st.color.b) << 8) | st.color.a;
  TextLayout& l = layout(text, f, px, wrap, rgba);
  l.lastUsed = frame_;
  const double lineH = st.size * st.lineSpacing * scale;
  const Uint8 mod = static_cast<Uint8>(std::clamp(alpha * st.color.a, 0.0, 255.0));
  double y = vp.y + t.ty * k;
  for (const TextLine& line : l.lines) {
    double x = vp.x + t.tx * k;
    if (st.align == TextAlign::Center) x += (wrap - line.width) / 2;
    if (st.align == TextAlign::Right) x += wrap - line.width;
    for (const TextPiece& piece : line.pieces) {
      TextTex* tt = piece.tex;
      tt->lastUsed = frame_;
      // Centre the glyphs in the line box.
      SDL_FRect dst{static_cast<float>(x + piece.x),
                    static_cast<float>(y + (lineH - tt->h) / 2 - piece.raise),
                    static_cast<float>(tt->w), static_cast<float>(tt->h)};
      SDL_SetTextureAlphaMod(tt->tex, mod);
      SDL_RenderCopyF(renderer_, tt->tex, nullptr, &dst);
    }
    y += lineH;
  }
}

namespace {
// FNV-1a over the bytes of a value.
struct Digest {
  uint64_t h = 1469598103934665603ull;
  void bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  template <class T>
  void add(const T& v) {
    bytes(&v, sizeof v);
  }
};
}  // namespace

uint64_t StageRenderer::collect(const Node& root) {
  collectDrawList(root, items_);
  Digest d;
  for (const DrawItem& item : items_) {
    d.add(item.kind);
    d.add(item.node);
    d.add(item.transform.sx);
    d.add(item.transform.sy);
    d.add(item.transform.tx);
    d.add(item.transform.ty);
    d.add(item.alpha);
    switch (item.kind) {
      case NodeKind::Picture: {
        const std::string& name = static_cast<const Picture&>(*item.node).picture();
        d.bytes(name.data(), name.size());
        break;
      }
      case NodeKind::Text: {
        const auto& text = static_cast<const TextField&>(*item.node);
        d.add(text.id());
        d.add(text.revision());
        break;
      }
      case NodeKind::Rect: {
        const auto& rect = static_cast<const RectShape&>(*item.node);
        d.add(rect.w);
        d.add(rect.h);
        d.add(rect.color);
        break;
      }
      case NodeKind::Clip:
        break;
    }
  }
  return d.h;
}

void StageRenderer::draw(const Node& root, const SDL_Rect& vp) {
  collectDrawList(root, items_);
  drawItems(vp);
}

void StageRenderer::drawDetached(const Node& node, const SDL_Rect& vp) {
  collectDrawList(node, items_);
  // Remove the node's own position from every item: it is drawn at its own origin.
  for (DrawItem& item : items_) {
    item.transform.tx -= node.x;
    item.transform.ty -= node.y;
  }
  drawItems(vp);
}

namespace {
// The notes' one line is in the bold face, 24 stage pixels high.
constexpr const char* kNoteFont = "bold";
int notePx(const SDL_Rect& vp) { return std::max(8, static_cast<int>(24 * (vp.w / 640.0))); }
}  // namespace

bool StageRenderer::openNoteFont(const SDL_Rect& viewport) {
  const int px = notePx(viewport);
  if (fontCache_.count(std::make_pair(std::string(kNoteFont), px))) return false;
  font(kNoteFont, px);
  return true;
}

void StageRenderer::drawNote(const std::string& text, const Rect& r, SDL_Color fill,
                             const SDL_Rect& vp) {
  const double k = vp.w / 640.0;
  SDL_FRect box{static_cast<float>(vp.x + r.x * k), static_cast<float>(vp.y + r.y * k),
                static_cast<float>(r.w * k), static_cast<float>(r.h * k)};
  SDL_SetRenderDrawColor(renderer_, fill.r, fill.g, fill.b, fill.a);
  SDL_RenderFillRectF(renderer_, &box);
  const int px = notePx(vp);
  auto key = std::make_pair(text, px);
  auto it = notes_.find(key);
  if (it == notes_.end()) {
    TTF_Font* f = font(kNoteFont, px);
    if (f) countMissingGlyphs(f, toU32(text));
    SDL_Surface* s =
        f ? TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255}) : nullptr;
    if (!s) return;
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, s);
    it = notes_.emplace(key, TextTex{tex, s->w, s->h, frame_}).first;
    SDL_FreeSurface(s);
  }
  const TextTex& tt = it->second;
  SDL_FRect dst{box.x + (box.w - tt.w) / 2, box.y + (box.h - tt.h) / 2, static_cast<float>(tt.w),
                static_cast<float>(tt.h)};
  SDL_RenderCopyF(renderer_, tt.tex, nullptr, &dst);
}

void StageRenderer::drawItems(const SDL_Rect& vp) {
  ++frame_;
  const double k = vp.w / 640.0;
  SDL_RenderSetClipRect(renderer_, &vp);
  bool beyond = false;  // the clip is the visible output, not the viewport
  for (const DrawItem& item : items_) {
    const Transform& t = item.transform;
    const bool wantBeyond =
        hasVisible_ && item.node->placement() && item.node->placement()->beyondStage;
    if (wantBeyond != beyond) {
      beyond = wantBeyond;
      SDL_RenderSetClipRect(renderer_, beyond ? &visible_ : &vp);
    }
    switch (item.kind) {
      case NodeKind::Picture: {
        const auto& pic = static_cast<const Picture&>(*item.node);
        Rect b = pic.ownBounds();
        if (b.empty()) break;
        Rect r = t.apply(b);
        SDL_FRect dst{static_cast<float>(vp.x + r.x * k), static_cast<float>(vp.y + r.y * k),
                      static_cast<float>(r.w * k), static_cast<float>(r.h * k)};
        if (beyond && offScreenMargin(item, vp)) break;
        // The set made for the size it is drawn at: @2x on a HiDPI window, @4x where the
        // game zooms a picture (the level-up, the ending screen) on a large window.
        const int wanted = setFor(k * std::max(std::abs(t.sx), std::abs(t.sy)));
        if (const PictureInPieces* whole = pieces_.find(pic.picture())) {
          // Each piece over its part, those off the part of the output drawn to not even
          // read (a phone held upright reads only the middle of a wide margin).
          for (const PicturePiece& piece : whole->pieces) {
            const SDL_FRect at = pieceOnOutput(item, *whole, piece, vp);
            if (!overlaps(at, beyond ? visible_ : vp)) continue;
            int set = 0;
            PictureTex* p = picture(piece.file, opaqueIn(pic), wanted, &set);
            if (!p) continue;
            const int f =
                static_cast<int>(kSetScale[set]);  // the file's pixels to one of the picture's
            const SDL_Rect src{piece.fromX * f, piece.fromY * f, piece.w * f, piece.h * f};
            drawTexture(*p, &src, at, t, item.alpha);
          }
          break;
        }
        PictureTex* p = picture(pic, wanted);
        if (!p) break;
        drawTexture(*p, nullptr, dst, t, item.alpha);
        break;
      }
      case NodeKind::Rect: {
        const auto& rect = static_cast<const RectShape&>(*item.node);
        Rect r = t.apply(rect.ownBounds());
        SDL_FRect dst{static_cast<float>(vp.x + r.x * k), static_cast<float>(vp.y + r.y * k),
                      static_cast<float>(r.w * k), static_cast<float>(r.h * k)};
        // A shape over the whole stage (the dim under a window) dims the margins too.
        if (hasVisible_ && r.x <= 0.5 && r.y <= 0.5 && r.x + r.w >= 639.5 && r.y + r.h >= 959.5) {
          dst = SDL_FRect{static_cast<float>(visible_.x), static_cast<float>(visible_.y),
                          static_cast<float>(visible_.w), static_cast<float>(visible_.h)};
          if (!beyond) SDL_RenderSetClipRect(renderer_, &visible_);
          beyond = true;
        }
        SDL_SetRenderDrawColor(
            renderer_, rect.color.r, rect.color.g, rect.color.b,
            static_cast<Uint8>(std::clamp(item.alpha * rect.color.a, 0.0, 255.0)));
        SDL_RenderFillRectF(renderer_, &dst);
        break;
      }
      case NodeKind::Text:
        drawText(static_cast<const TextField&>(*item.node), t, item.alpha, k, vp);
        break;
      case NodeKind::Clip:
        break;
    }
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  if (frame_ % 60 == 0) dropUnused();
}

void StageRenderer::drawTexture(PictureTex& p, const SDL_Rect* src, const SDL_FRect& dst,
                                const Transform& t, double itemAlpha) {
  p.lastUsed = frame_;
  int flip = SDL_FLIP_NONE;
  if (t.sx < 0) flip |= SDL_FLIP_HORIZONTAL;
  if (t.sy < 0) flip |= SDL_FLIP_VERTICAL;
  const Uint8 alpha = static_cast<Uint8>(std::clamp(itemAlpha * 255.0, 0.0, 255.0));
  // An opaque picture drawn fully opaque is copied, not blended; one drawn at its own size
  // is sampled nearest, and filtered only when the window scales it.
  const SDL_BlendMode blend = p.opaque && alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  const float w = static_cast<float>(src ? src->w : p.w),
              h = static_cast<float>(src ? src->h : p.h);
  const SDL_ScaleMode scale = std::abs(dst.w - w) < 0.01f && std::abs(dst.h - h) < 0.01f
                                  ? SDL_ScaleModeNearest
                                  : SDL_ScaleModeLinear;
  if (blend != p.blend) SDL_SetTextureBlendMode(p.tex, p.blend = blend);
  if (scale != p.scale) SDL_SetTextureScaleMode(p.tex, p.scale = scale);
  SDL_SetTextureAlphaMod(p.tex, alpha);
  SDL_RenderCopyExF(renderer_, p.tex, src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
}

bool StageRenderer::lookAgainForMissing() {
  // Only the pictures no set had: the larger or smaller sets most pictures lack for good
  // (the browser build has few) are not looked for again.
  std::vector<std::string> names;
  for (const auto& [name, t] : pictures_[0]) {
    bool none = true;
    for (const auto& set : pictures_) {
      const auto it = set.find(name);
      none = none && it != set.end() && !it->second.tex;
    }
    if (none) names.push_back(name);
  }
  for (const std::string& name : names) {
    for (auto& set : pictures_) set.erase(name);
  }
  missing_ = 0;
  unreadableBase_.clear();
  return !names.empty();
}

void StageRenderer::dropUnused() {
  // Pictures of screens left a while ago: their memory goes back, and they load again
  // when shown again. The kept bases too: a screen reads its patches within a few frames.
  bases_.clear();
  for (auto& set : pictures_) {
    for (auto it = set.begin(); it != set.end();) {
      if (it->second.tex && frame_ - it->second.lastUsed > 120) {
        SDL_DestroyTexture(it->second.tex);
        it = set.erase(it);
      } else {
        ++it;
      }
    }
  }
  // Layouts and line textures not drawn for a while (typed lines leave many behind). A
  // layout drawn recently marks its lines as drawn with it, so none of its lines goes.
  for (auto it = layouts_.begin(); it != layouts_.end();) {
    it = frame_ - it->second.lastUsed > 120 ? layouts_.erase(it) : std::next(it);
  }
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (frame_ - it->second.lastUsed > 120) {
      SDL_DestroyTexture(it->second.tex);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace pomrin
