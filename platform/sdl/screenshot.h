#pragma once
// Renders the stage into a 640 x 960 image without a window (SDL's software renderer)
// and saves it as PNG: the headless runner's `screenshot` and the capture of a node.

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

// Node capture on SDL's software renderer, for the desktop and the headless runner.
class SoftwareCapture : public NodeCapture {
 public:
  SoftwareCapture(std::string artDir, FontFiles fonts)
      : artDir_(std::move(artDir)), fonts_(std::move(fonts)) {}
  Image capture(const Node& node, int width, int height) override;
  // The font files the captures from now on draw their texts in.
  void useFonts(FontFiles fonts) { fonts_ = std::move(fonts); }

 private:
  std::string artDir_;
  FontFiles fonts_;
};

}  // namespace pomrin
