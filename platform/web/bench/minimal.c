// The yardstick of the browser figures: the smallest SDL2 WebAssembly page that draws one
// full-screen picture (the growth screen's background at 2x, in WebP) every animation frame,
// with the same libraries and flags as the game. It reports its first drawn frame and the mean
// time spent drawing a frame to the page (window.minimal).
#include <SDL.h>
#include <SDL_image.h>
#include <emscripten.h>
#include <emscripten/html5.h>

static SDL_Renderer* renderer;
static SDL_Texture* picture;
static double total;
static int frames;

static void frame(void) {
  const double t0 = emscripten_get_now();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
  }
  SDL_RenderClear(renderer);
  SDL_RenderCopy(renderer, picture, NULL, NULL);
  SDL_RenderPresent(renderer);
  total += emscripten_get_now() - t0;
  ++frames;
  if (frames == 1) EM_ASM({ window.minimal.firstFrame = performance.now(); });
  EM_ASM({ window.minimal.frameMs = $0; }, total / frames);
}

EMSCRIPTEN_KEEPALIVE void minimal_reset(void) { total = 0, frames = 0; }

int main(void) {
  SDL_Init(SDL_INIT_VIDEO);
  IMG_Init(IMG_INIT_WEBP);
  double w, h;
  emscripten_get_element_css_size("#canvas", &w, &h);
  SDL_Window* window = SDL_CreateWindow("minimal", 0, 0, (int)w, (int)h, SDL_WINDOW_ALLOW_HIGHDPI);
  renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  picture = IMG_LoadTexture(renderer, "/picture.webp");
  emscripten_set_main_loop(frame, 0, 1);
  return 0;
}
