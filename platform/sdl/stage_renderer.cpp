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
      TextKey key{toUtf8(line), st.font, px, rgba};
      auto it = texts_.find(key);
      if (it == texts_.end()) {
        SDL_Color c{st.color.r, st.color.g, st.color.b, 255};
        SDL_Surface* s = TTF_RenderUTF8_Blended(f, key.text.c_str(), c);
        if (!s) {
          y += lineH;
          continue;
        }
        SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, s);
        it = texts_.emplace(key, TextTex{tex, s->w, s->h, frame_}).first;
        SDL_FreeSurface(s);
      }
      TextTex& tt = it->second;
      tt.lastUsed = frame_;
      double x = vp.x + t.tx * k;
      if (st.align == TextAlign::Center) x += (wrap - tt.w) / 2;
      if (st.align == TextAlign::Right) x += wrap - tt.w;
      // Centre the glyphs in the line box.
      SDL_FRect dst{static_cast<float>(x), static_cast<float>(y + (lineH - tt.h) / 2),
                    static_cast<float>(tt.w), static_cast<float>(tt.h)};
      SDL_SetTextureAlphaMod(tt.tex,
                             static_cast<Uint8>(std::clamp(alpha * st.color.a, 0.0, 255.0)));
      SDL_RenderCopyF(renderer_, tt.tex, nullptr, &dst);
    }
    y += lineH;
  }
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
