#pragma once
// Renders the stage into a 640 x 960 image without a window (SDL's software renderer)
// and saves it as PNG: the headless runner's `screenshot`; and the capture of a node.

#include <memory>
#include <string>

#include "engine/node.h"
#include "platform/sdl/stage_renderer.h"
#include "platform/services.h"

namespace pomrin {

class OffscreenStage {
 public:
  // Draws the tree below root over the stage's whole area and saves it as PNG.
  OffscreenStage(std::string artDir, FontFiles fonts, int width = 640, int height = 960);
  ~OffscreenStage();
  // False with a message on failure.
  bool savePng(const Node& root, const std::string& path, std::string& error);

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<StageRenderer> stage_;
};

}  // namespace pomrin

namespace pomrin {

// Node capture: on SDL's software renderer (the desktop and the headless runner), or, once
// handed the window's renderer, into a texture of that renderer (the browser, whose SDL is
// built without the software renderer: the page draws through OpenGL ES alone).
class StageCapture : public NodeCapture {
 public:
  StageCapture(std::string artDir, FontFiles fonts)
      : artDir_(std::move(artDir)), fonts_(std::move(fonts)) {}
  // Draws the captures into a texture of `renderer` from now on, leaving its target,
  // viewport, clip, draw colour and blend mode as they were. It must outlive the capture.
  void drawWith(SDL_Renderer* renderer) { renderer_ = renderer; }
  Image capture(const Node& node, int width, int height) override;
  // The font files the captures from now on draw their texts in.
  void useFonts(FontFiles fonts) { fonts_ = std::move(fonts); }

 private:
  // The node at its own origin on white, one stage unit a pixel.
  void paint(SDL_Renderer* renderer, const Node& node) const;
  Image onSurface(const Node& node, int width, int height) const;
  Image onTarget(const Node& node, int width, int height) const;

  std::string artDir_;
  FontFiles fonts_;
  SDL_Renderer* renderer_ = nullptr;
};

}  // namespace pomrin
