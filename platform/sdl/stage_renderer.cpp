#include "platform/sdl/stage_renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/text_layout.h"

namespace pomrin {

FontFiles loadFontFiles(const std::string& assetsDir) {
  FontFiles f;
  f.files["regular"] = "/usr/share/fonts/opentype/mplus/Mplus2-Medium.otf";
  f.files["bold"] = "/usr/share/fonts/opentype/mplus/Mplus1-Bold.otf";
  std::ifstream in(std::filesystem::path(assetsDir) / "config" / "fonts.json");
  if (in) {
    auto j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_object() && j.contains("fonts") && j["fonts"].is_object()) {
      for (const auto& [name, path] : j["fonts"].items()) {
        if (path.is_string()) f.files[name] = path.get<std::string>();
      }
    }
  }
  return f;
}

StageRenderer::StageRenderer(SDL_Renderer* renderer, std::string artDir, FontFiles fonts)
    : renderer_(renderer), artDir_(std::move(artDir)), fonts_(std::move(fonts)) {
  if (!TTF_WasInit()) TTF_Init();
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

StageRenderer::~StageRenderer() {
  for (auto& [k, t] : pictures_) {
    if (t) SDL_DestroyTexture(t);
  }
  for (auto& [k, t] : texts_) SDL_DestroyTexture(t.tex);
  for (auto& [k, f] : fontCache_) {
    if (f) TTF_CloseFont(f);
  }
}

SDL_Texture* StageRenderer::picture(const std::string& name, bool hiDpi) {
  const std::string key = name + (hiDpi ? "@2x" : "");
  auto it = pictures_.find(key);
  if (it != pictures_.end()) return it->second;
  std::string path = artDir_ + "/" + key + ".png";
  SDL_Texture* tex = IMG_LoadTexture(renderer_, path.c_str());
  if (!tex && hiDpi) tex = IMG_LoadTexture(renderer_, (artDir_ + "/" + name + ".png").c_str());
  if (tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  pictures_[key] = tex;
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

void StageRenderer::drawText(const TextField& text, const Transform& t, double alpha, double k,
                             const SDL_Rect& vp) {
  const TextStyle& st = text.style();
  const double scale = std::abs(t.sx) * k;
  const int px = std::max(4, static_cast<int>(std::lround(st.size * scale)));
  TTF_Font* f = font(st.font, px);
  if (!f) return;
  // Break in pixels at the drawn size, so that the lines fit what is drawn.
  MeasureFn measure = [&](std::u32string_view run) {
    int w = 0, h = 0;
    TTF_SizeUTF8(f, toUtf8(run).c_str(), &w, &h);
    return static_cast<double>(w);
  };
  const double wrap = st.width * scale;
  std::vector<std::u32string> lines = breakLines(toU32(text.text()), wrap, measure);
  const double lineH = st.size * st.lineSpacing * scale;
  const uint32_t rgba = (uint32_t(st.color.r) << 24) | (uint32_t(st.color.g) << 16) |
                        (uint32_t(st.color.b) << 8) | st.color.a;
  double y = vp.y + t.ty * k;
  for (const std::u32string& line : lines) {
    if (!line.empty()) {
      double x = vp.x + t.tx * k;
      if (st.align != TextAlign::Left) {
        const double w = measure(line);
        x += st.align == TextAlign::Center ? (wrap - w) / 2 : wrap - w;
      }
      // Runs of ellipses are drawn on their own, raised to the middle of the line.
      for (const LineRun& run : splitEllipses(line)) {
        TextTex* tt = lineTexture(f, toUtf8(run.text), st, px, rgba);
        if (tt) {
          const double raise = run.ellipsis ? ellipsisRaise(f, run.ellipsis) : 0;
          // Centre the glyphs in the line box.
          SDL_FRect dst{static_cast<float>(x), static_cast<float>(y + (lineH - tt->h) / 2 - raise),
                        static_cast<float>(tt->w), static_cast<float>(tt->h)};
          SDL_SetTextureAlphaMod(tt->tex,
                                 static_cast<Uint8>(std::clamp(alpha * st.color.a, 0.0, 255.0)));
          SDL_RenderCopyF(renderer_, tt->tex, nullptr, &dst);
        }
        x += measure(run.text);
      }
    }
    y += lineH;
  }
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

StageRenderer::TextTex* StageRenderer::lineTexture(TTF_Font* f, const std::string& text,
                                                   const TextStyle& st, int px, uint32_t rgba) {
  TextKey key{text, st.font, px, rgba};
  auto it = texts_.find(key);
  if (it == texts_.end()) {
    SDL_Color c{st.color.r, st.color.g, st.color.b, 255};
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, key.text.c_str(), c);
    if (!s) return nullptr;
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, s);
    it = texts_.emplace(key, TextTex{tex, s->w, s->h, frame_}).first;
    SDL_FreeSurface(s);
  }
  it->second.lastUsed = frame_;
  return &it->second;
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

void StageRenderer::drawNote(const std::string& text, const Rect& r, SDL_Color fill,
                             const SDL_Rect& vp) {
  const double k = vp.w / 640.0;
  SDL_FRect box{static_cast<float>(vp.x + r.x * k), static_cast<float>(vp.y + r.y * k),
                static_cast<float>(r.w * k), static_cast<float>(r.h * k)};
  SDL_SetRenderDrawColor(renderer_, fill.r, fill.g, fill.b, fill.a);
  SDL_RenderFillRectF(renderer_, &box);
  TTF_Font* f = font("bold", std::max(8, static_cast<int>(24 * k)));
  if (!f) return;
  SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
  if (!s) return;
  SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, s);
  SDL_FRect dst{box.x + (box.w - s->w) / 2, box.y + (box.h - s->h) / 2, static_cast<float>(s->w),
                static_cast<float>(s->h)};
  SDL_RenderCopyF(renderer_, tex, nullptr, &dst);
  SDL_DestroyTexture(tex);
  SDL_FreeSurface(s);
}

void StageRenderer::drawItems(const SDL_Rect& vp) {
  ++frame_;
  const double k = vp.w / 640.0;
  const bool hiDpi = k > 1.25;
  SDL_RenderSetClipRect(renderer_, &vp);
  for (const DrawItem& item : items_) {
    const Transform& t = item.transform;
    switch (item.kind) {
      case NodeKind::Picture: {
        const auto& pic = static_cast<const Picture&>(*item.node);
        SDL_Texture* tex = picture(pic.picture(), hiDpi);
        Rect b = pic.ownBounds();
        if (!tex || b.empty()) break;
        Rect r = t.apply(b);
        SDL_FRect dst{static_cast<float>(vp.x + r.x * k), static_cast<float>(vp.y + r.y * k),
                      static_cast<float>(r.w * k), static_cast<float>(r.h * k)};
        int flip = SDL_FLIP_NONE;
        if (t.sx < 0) flip |= SDL_FLIP_HORIZONTAL;
        if (t.sy < 0) flip |= SDL_FLIP_VERTICAL;
        SDL_SetTextureAlphaMod(tex, static_cast<Uint8>(std::clamp(item.alpha * 255.0, 0.0, 255.0)));
        SDL_RenderCopyExF(renderer_, tex, nullptr, &dst, 0, nullptr,
                          static_cast<SDL_RendererFlip>(flip));
        break;
      }
      case NodeKind::Rect: {
        const auto& rect = static_cast<const RectShape&>(*item.node);
        Rect r = t.apply(rect.ownBounds());
        SDL_FRect dst{static_cast<float>(vp.x + r.x * k), static_cast<float>(vp.y + r.y * k),
                      static_cast<float>(r.w * k), static_cast<float>(r.h * k)};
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
  // Drop text textures not drawn for a while (typed lines leave many behind).
  if (frame_ % 60 == 0) {
    for (auto it = texts_.begin(); it != texts_.end();) {
      if (frame_ - it->second.lastUsed > 120) {
        SDL_DestroyTexture(it->second.tex);
        it = texts_.erase(it);
      } else {
        ++it;
      }
    }
  }
}

}  // namespace pomrin
