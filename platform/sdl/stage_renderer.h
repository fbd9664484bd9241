#pragma once
// Draws the stage's draw list with an SDL_Renderer: pictures from the rendered art
// (the @2x set on HiDPI outputs), rectangles, and texts in the M+ fonts broken into
// lines by the game's own line breaker. Used by the desktop window and by the
// headless screenshot alike.

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/draw_list.h"
#include "engine/node.h"

namespace pomrin {

// Font files by the font names text fields use ("regular", "bold").
struct FontFiles {
  std::map<std::string, std::string> files;
};
// Reads assets/config/fonts.json; missing entries fall back to the M+ fonts' usual paths.
FontFiles loadFontFiles(const std::string& assetsDir);

class StageRenderer {
 public:
  StageRenderer(SDL_Renderer* renderer, std::string artDir, FontFiles fonts);
  ~StageRenderer();
  StageRenderer(const StageRenderer&) = delete;
  StageRenderer& operator=(const StageRenderer&) = delete;

  // Draws the tree below root into a viewport of the output, in pixels; the 640 x 960
  // stage is scaled to the viewport's width.
  void draw(const Node& root, const SDL_Rect& viewport);
  // Draws a node and its subtree at its own origin and scale, leaving out its own
  // position (as a capture of the node does), into a viewport.
  void drawDetached(const Node& node, const SDL_Rect& viewport);
  // A plain panel with one centred line of text over a stage rectangle: what the
  // desktop shows where a phone would show an ad.
  void drawNote(const std::string& text, const Rect& stageRect, SDL_Color fill,
                const SDL_Rect& viewport);

 private:
  SDL_Texture* picture(const std::string& name, bool hiDpi);
  TTF_Font* font(const std::string& name, int pixelSize);
  void drawItems(const SDL_Rect& viewport);
  void drawText(const TextField& text, const Transform& t, double alpha, double k,
                const SDL_Rect& vp);

  SDL_Renderer* renderer_;
  std::string artDir_;
  FontFiles fonts_;
  std::map<std::string, SDL_Texture*> pictures_;
  std::map<std::pair<std::string, int>, TTF_Font*> fontCache_;
  struct TextKey {
    std::string text, font;
    int px;
    uint32_t color;
    // Written out: the browser build's standard library has no <=> for strings yet.
    bool operator<(const TextKey& o) const {
      return std::tie(text, font, px, color) < std::tie(o.text, o.font, o.px, o.color);
    }
  };
  struct TextTex {
    SDL_Texture* tex;
    int w, h;
    uint64_t lastUsed;
  };
  std::map<TextKey, TextTex> texts_;
  uint64_t frame_ = 0;
  std::vector<DrawItem> items_;
};

}  // namespace pomrin
