// The floor the game's window is measured against: the least an SDL2 program does to
// show the growth screen. It opens the same window with the same renderer, loads the
// growth screen's background and the three item pictures, and at the game's tick rate
// moves 21 sprites as the items wander and draws the background and the sprites (the
// sprites blended), presenting every frame. No game, no text, no sound.
//
//   pomrin_floor ART_DIR [TICK_RATE]
//
// With POMRIN_FRAME_REPORT set it writes "first-frame" to stderr when the first frame
// has been presented, as the game does, so that start-up is timed the same way.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: pomrin_floor ART_DIR [TICK_RATE]\n");
    return 2;
  }
  const std::string art = argv[1];
  const int tickRate = argc > 2 ? std::max(1, std::atoi(argv[2])) : 30;
  const bool report = std::getenv("POMRIN_FRAME_REPORT") != nullptr;
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "pomrin_floor: %s\n", SDL_GetError());
    return 1;
  }
  IMG_Init(IMG_INIT_PNG);
  SDL_DisplayMode dm;
  int winH = 960;
  if (SDL_GetDesktopDisplayMode(0, &dm) == 0 && dm.h > 0) winH = std::min(960, dm.h * 85 / 100);
  const int winW = winH * 640 / 960;
  SDL_Window* window =
      SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, winW, winH,
                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) return 1;
  SDL_Renderer* renderer =
      SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) return 1;
  SDL_Texture* bg = IMG_LoadTexture(renderer, (art + "/growth/bg_day.png").c_str());
  SDL_Texture* items[3];
  for (int i = 0; i < 3; ++i) {
    items[i] = IMG_LoadTexture(renderer,
                               (art + "/item/cosu" + std::to_string(i + 1) + "_lm1.png").c_str());
    if (items[i]) SDL_SetTextureBlendMode(items[i], SDL_BLENDMODE_BLEND);
  }
  struct Sprite {
    float x, y, dx, dy;
    int kind;
  };
  std::mt19937 rng(1);
  Sprite sprites[21];
  for (Sprite& s : sprites) {
    s = Sprite{static_cast<float>(40 + rng() % 600), static_cast<float>(250 + rng() % 500),
               rng() % 2 ? 2.f : -2.f, rng() % 2 ? 2.f : -2.f, static_cast<int>(rng() % 3)};
  }
  const double tickMs = 1000.0 / tickRate;
  double next = static_cast<double>(SDL_GetTicks64());
  bool running = true, first = true;
  while (running) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) running = false;
    }
    const double now = static_cast<double>(SDL_GetTicks64());
    if (now < next) {
      SDL_Delay(static_cast<Uint32>(std::min(next - now, tickMs)));
      continue;
    }
    next += tickMs;
    if (now >= next) next = now + tickMs;
    for (Sprite& s : sprites) {
      s.x += s.dx;
      s.y += s.dy;
      if ((s.x > 590 && s.dx > 0) || (s.x < 50 && s.dx < 0)) s.dx = -s.dx;
      if ((s.y > 750 && s.dy > 0) || (s.y < 280 && s.dy < 0)) s.dy = -s.dy;
    }
    int pw, ph;
    SDL_GetRendererOutputSize(renderer, &pw, &ph);
    const double k = std::min(pw / 640.0, ph / 960.0);
    const SDL_FRect vp{static_cast<float>((pw - 640 * k) / 2),
                       static_cast<float>((ph - 960 * k) / 2), static_cast<float>(640 * k),
                       static_cast<float>(960 * k)};
    SDL_SetRenderDrawColor(renderer, 0x2b, 0x24, 0x22, 255);
    SDL_RenderClear(renderer);
    if (bg) SDL_RenderCopyF(renderer, bg, nullptr, &vp);
    for (const Sprite& s : sprites) {
      SDL_Texture* t = items[s.kind];
      if (!t) continue;
      int w, h;
      SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
      const SDL_FRect dst{static_cast<float>(vp.x + (s.x - w / 2.0) * k),
                          static_cast<float>(vp.y + (s.y - h / 2.0) * k), static_cast<float>(w * k),
                          static_cast<float>(h * k)};
      SDL_RenderCopyF(renderer, t, nullptr, &dst);
    }
    SDL_RenderPresent(renderer);
    if (first && report) std::fprintf(stderr, "first-frame\n");
    first = false;
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  IMG_Quit();
  SDL_Quit();
  return 0;
}
