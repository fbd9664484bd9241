#include "platform/sdl/screenshot.h"

#include <SDL_image.h>

namespace pomrin {

OffscreenStage::OffscreenStage(std::string artDir, FontFiles fonts, int width, int height) {
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (renderer_) stage_ = std::make_unique<StageRenderer>(renderer_, std::move(artDir), std::move(fonts));
}

OffscreenStage::~OffscreenStage() {
  stage_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

bool OffscreenStage::savePng(const Node& root, const std::string& path, std::string& error) {
  if (!stage_) {
    error = std::string("no offscreen renderer: ") + SDL_GetError();
    return false;
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_Rect vp{0, 0, surface_->w, surface_->h};
  stage_->draw(root, vp);
  SDL_RenderPresent(renderer_);
  if (IMG_SavePNG(surface_, path.c_str()) != 0) {
    error = std::string("cannot write ") + path + ": " + IMG_GetError();
    return false;
  }
  return true;
}

}  // namespace pomrin
