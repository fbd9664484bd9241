#include "platform/sdl/screenshot.h"

#include <SDL_image.h>

#include <algorithm>

namespace pomrin {

OffscreenStage::OffscreenStage(std::string artDir, FontFiles fonts, int width, int height) {
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (renderer_)
    stage_ = std::make_unique<StageRenderer>(renderer_, std::move(artDir), std::move(fonts));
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

namespace pomrin {

Image SoftwareCapture::capture(const Node& node, int width, int height) {
  Image img;
  if (width <= 0 || height <= 0) return img;
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return img;
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (renderer) {
    {
      StageRenderer stage(renderer, artDir_, fonts_);
      SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
      SDL_RenderClear(renderer);
      // One stage unit a pixel: the viewport is as wide as the stage.
      SDL_Rect vp{0, 0, 640, 960};
      stage.drawDetached(node, vp);
      SDL_RenderPresent(renderer);
    }
    SDL_DestroyRenderer(renderer);
    img.width = width;
    img.height = height;
    img.rgba.resize(static_cast<size_t>(width) * height * 4);
    for (int row = 0; row < height; ++row) {
      const auto* src =
          static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(row) * surface->pitch;
      std::copy(src, src + width * 4, img.rgba.begin() + static_cast<long>(row) * width * 4);
    }
    // Opaque: the capture has no see-through parts.
    for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
  }
  SDL_FreeSurface(surface);
  return img;
}

}  // namespace pomrin
