/*
 * Draws node trees without showing them and hands the pixels on, either as a PNG file or as an
 * Image in memory. The PNG path keeps one surface, renderer and stage for repeated saves, while a
 * capture builds what it needs and drops it again. A capture draws into a texture of an existing
 * renderer when it has one, otherwise into a software surface of its own; both share the same
 * painting step.
 */
#include "platform/sdl/screenshot.h"

#include <SDL_image.h>

#include <algorithm>
#include <vector>

namespace pomrin {

OffscreenStage::OffscreenStage(std::string artDir, FontFiles fonts, int width, int height) {
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  // Each step runs only if the one before it worked, so a non-null stage_ proves that all three
  // exist; savePng tests nothing else.
  if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (renderer_)
    stage_ = std::make_unique<StageRenderer>(renderer_, std::move(artDir), std::move(fonts));
}

OffscreenStage::~OffscreenStage() {
  // Reverse order of creation: the stage uses the renderer, and the renderer draws into the
  // surface.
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

// The stage renderer lives only for this call, so it is gone before onSurface destroys the
// renderer under it.
void StageCapture::paint(SDL_Renderer* renderer, const Node& node) const {
  StageRenderer stage(renderer, artDir_, fonts_);
  SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
  SDL_RenderClear(renderer);
  // One stage unit a pixel: the viewport is as wide as the stage.
  SDL_Rect vp{0, 0, 640, 960};
  stage.drawDetached(node, vp);
}

Image StageCapture::capture(const Node& node, int width, int height) {
  if (width <= 0 || height <= 0) return Image{};
  // On failure either path returns an Image without pixels, and the loop below then does nothing.
  // RGBA32 puts alpha in every fourth byte: 3, 7, 11 and so on.
  Image img = renderer_ ? onTarget(node, width, height) : onSurface(node, width, height);
  // Opaque: the capture has no see-through parts.
  for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
  return img;
}

Image StageCapture::onSurface(const Node& node, int width, int height) const {
  Image img;
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return img;
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (renderer) {
    paint(renderer, node);
    SDL_RenderPresent(renderer);
    SDL_DestroyRenderer(renderer);
    img.width = width;
    img.height = height;
    img.rgba.resize(static_cast<size_t>(width) * height * 4);
    // Copied row by row because the surface's pitch may exceed width * 4, while the Image is
    // tightly packed: at width 3, row 2 starts at byte 24 there, but at 2 * pitch in the surface.
    for (int row = 0; row < height; ++row) {
      const auto* src =
          static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(row) * surface->pitch;
      std::copy(src, src + width * 4, img.rgba.begin() + static_cast<long>(row) * width * 4);
    }
  }
  SDL_FreeSurface(surface);
  return img;
}

Image StageCapture::onTarget(const Node& node, int width, int height) const {
  Image img;
  SDL_Texture* target =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
  if (!target) return img;
  // The window's own drawing state comes back after the capture (SDL keeps the default
  // target's viewport and clip while a texture is the target; colour and blend are shared).
  SDL_Texture* before = SDL_GetRenderTarget(renderer_);
  Uint8 r = 0, g = 0, b = 0, a = 0;
  SDL_GetRenderDrawColor(renderer_, &r, &g, &b, &a);
  SDL_BlendMode blend = SDL_BLENDMODE_NONE;
  SDL_GetRenderDrawBlendMode(renderer_, &blend);
  if (SDL_SetRenderTarget(renderer_, target) == 0) {
    // Read into a separate buffer, so a failed read leaves img empty. The read must come while the
    // texture is still the target, since it takes the current target's pixels.
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    paint(renderer_, node);
    // Rows top first, as the texture was drawn: a texture target is not flipped.
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) ==
        0) {
      img.width = width;
      img.height = height;
      img.rgba = std::move(rgba);
    }
    SDL_SetRenderTarget(renderer_, before);
  }
  // paint leaves the draw colour white, so the saved one is put back.
  SDL_SetRenderDrawColor(renderer_, r, g, b, a);
  SDL_SetRenderDrawBlendMode(renderer_, blend);
  SDL_DestroyTexture(target);
  return img;
}

}  // namespace pomrin
