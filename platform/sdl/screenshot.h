#pragma once
// Renders the stage into a 640 x 960 image without a window (SDL's software renderer)
// and saves it as PNG: the headless runner's `screenshot` and the capture of a node.

#include <memory>
#include <string>

#include "engine/node.h"
#include "platform/sdl/stage_renderer.h"

namespace pomrin {

class OffscreenStage {
 public:
  OffscreenStage(std::string artDir, FontFiles fonts, int width = 640, int height = 960);
  ~OffscreenStage();
  // Draws the tree below root over an opaque background; false with a message on failure.
  bool savePng(const Node& root, const std::string& path, std::string& error);

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<StageRenderer> stage_;
};

}  // namespace pomrin
