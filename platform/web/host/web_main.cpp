// pomrin2 in the browser: the game on a canvas that fills the page, ticked from the
// browser's animation frames at the game's tick rate. The page's script (app.js) loads
// the save record from IndexedDB before this starts, feeds one pointer stream, tells when
// the page is hidden or shown, and writes the record through after every commit.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "build_config.h"
#include "growth/growth_screen.h"
#include "growth/item.h"
#include "platform/headless/headless_services.h"
#include "platform/sdl/screenshot.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/stage_renderer.h"
#include "platform/simulated_services.h"
#include "platform/web/web_services.h"
#include "shell/game.h"

namespace pomrin {
namespace {

// Where the page's files are in the browser's in-memory file system.
constexpr const char* kAssets = "/game/assets";
constexpr const char* kArt = "/game/art";
constexpr const char* kSound = "/game/sound";
constexpr const char* kData = "/data";

class BrowserClock : public WallClock {
 public:
  int64_t nowMs() const override { return static_cast<int64_t>(emscripten_date_now()); }
};

struct Letterbox {
  double x, y, w, h;
};
Letterbox letterbox(double outW, double outH) {
  const double k = std::min(outW / 640.0, outH / 960.0);
  const double w = 640 * k, h = 960 * k;
  return Letterbox{(outW - w) / 2, (outH - h) / 2, w, h};
}

EM_JS(double, js_box_width, (), { return pomrinWeb.boxWidth(); });
EM_JS(double, js_box_height, (), { return pomrinWeb.boxHeight(); });
EM_JS(void, js_after_tick, (), { pomrinWeb.afterTick(); });
EM_JS(void, js_started, (), { pomrinWeb.started(); });

struct Host {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  BrowserClock clock;
  std::unique_ptr<SdlAudio> audio;
  std::unique_ptr<StreamedMusic> music;
  WebContent content;
  WebOpener opener;
  WebDevice device;
  std::unique_ptr<SoftwareCapture> capture;
  EventLog log;
  std::unique_ptr<SimulatedAds> ads;
  WebViews web;
  WebShare share;
  std::unique_ptr<Game> game;
  std::unique_ptr<StageRenderer> stageRenderer;
  double next = 0, tickMs = 1000.0 / 30;
  double cssW = 0, cssH = 0;
  bool away = false;
  bool drawn = false;
  uint64_t shown = 0;
  int64_t frames = 0;
  double frameMsTotal = 0;

  void resize() {
    const double w = js_box_width(), h = js_box_height();
    if (w == cssW && h == cssH) return;
    cssW = w, cssH = h;
    SDL_SetWindowSize(window, static_cast<int>(w), static_cast<int>(h));
    const Letterbox lb = letterbox(w, h);
    web.placeViews(lb.x, lb.y, lb.w / 640.0);
  }

  void toStage(double cssX, double cssY, double& sx, double& sy) const {
    const Letterbox lb = letterbox(cssW, cssH);
    sx = (cssX - lb.x) * 640.0 / lb.w;
    sy = (cssY - lb.y) * 960.0 / lb.h;
  }

  void frame() {
    const double started = emscripten_get_now();
    // Every animation frame counts for the figures, drawn or not.
    struct Timed {
      Host& h;
      double t0;
      ~Timed() {
        ++h.frames;
        h.frameMsTotal += emscripten_get_now() - t0;
      }
    } timed{*this, started};
    // SDL's own events are not used (the page sends the pointer and the page's state).
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    resize();
    Stage& stage = game->stage();
    const double now = started;
    if (now < next) return;  // nothing changed since the last tick: keep the last frame
    int steps = 0;
    while (now >= next && steps < 4) {
      game->step();
      next += tickMs;
      ++steps;
    }
    if (now >= next) next = now + tickMs;
    js_after_tick();
    int pw, ph;
    SDL_GetRendererOutputSize(renderer, &pw, &ph);
    const Letterbox lb = letterbox(pw, ph);
    const SDL_Rect vp{static_cast<int>(lb.x), static_cast<int>(lb.y), static_cast<int>(lb.w),
                      static_cast<int>(lb.h)};
    // Drawn only when what it shows changed: the canvas keeps its last frame meanwhile.
    uint64_t digest = stageRenderer->collect(*stage.rootClip());
    const int adShown = ads->showing() ? 1 + static_cast<int>(ads->showingKind()) : 0;
    for (int v : {pw, ph, ads->bannerUp() ? 1 : 0, adShown}) digest = digest * 31 + v;
    if (drawn && digest == shown) return;
    drawn = true;
    shown = digest;
    SDL_SetRenderDrawColor(renderer, 0x2b, 0x24, 0x22, 255);
    SDL_RenderClear(renderer);
    stageRenderer->drawCollected(vp);
    if (ads->bannerUp()) {
      stageRenderer->drawNote("広告バナー（シミュレーション）", Rect{0, 880, 640, 80},
                              SDL_Color{90, 90, 110, 220}, vp);
    }
    if (ads->showing()) {
      stageRenderer->drawNote(ads->showingKind() == AdKind::Rewarded
                                  ? "動画広告（シミュレーション）"
                                  : "広告（シミュレーション）",
                              Rect{0, 0, 640, 960}, SDL_Color{40, 40, 60, 235}, vp);
    }
    SDL_RenderPresent(renderer);
  }
};

Host* gHost = nullptr;

void frameThunk() { gHost->frame(); }

}  // namespace
}  // namespace pomrin

using pomrin::gHost;

extern "C" {

// One pointer stream from the page: 0 down, 1 move, 2 up, in page pixels of the canvas.
EMSCRIPTEN_KEEPALIVE void pomrin_web_pointer(int kind, double x, double y) {
  if (!gHost || !gHost->game) return;
  double sx, sy;
  gHost->toStage(x, y, sx, sy);
  pomrin::Stage& stage = gHost->game->stage();
  if (kind == 0) stage.pointerDown(sx, sy);
  if (kind == 1) stage.pointerMove(sx, sy);
  if (kind == 2) stage.pointerUp(sx, sy);
}

// A horizontal swipe from the keyboard's arrows (album pages): +1 right, -1 left.
EMSCRIPTEN_KEEPALIVE void pomrin_web_swipe(int offset) {
  if (gHost && gHost->game) gHost->game->stage().swipe(offset);
}

// The page was hidden (1) or shown again (0): the app goes to the background or comes
// back, as on a phone.
EMSCRIPTEN_KEEPALIVE void pomrin_web_background(int hidden) {
  if (!gHost || !gHost->game) return;
  if (hidden && !gHost->away) {
    gHost->away = true;
    gHost->game->stage().deactivate();
  } else if (!hidden && gHost->away) {
    gHost->away = false;
    gHost->next = emscripten_get_now();
    gHost->game->stage().activate();
  }
}

// For the page's tests: the root clip's label and frame and the tick, as JSON.
EMSCRIPTEN_KEEPALIVE const char* pomrin_web_state() {
  static std::string out;
  if (!gHost || !gHost->game) return "{}";
  const pomrin::Stage& stage = gHost->game->stage();
  const pomrin::Clip* root = stage.rootClip();
  nlohmann::json j{
      {"screen", root ? root->currentLabel() : ""},
      {"frame", root ? root->currentFrame() : 0},
      {"tick", stage.ticks()},
      {"missingPictures", gHost->stageRenderer ? gHost->stageRenderer->missingPictures() : 0}};
  // The frame of the screen's own clip (the opening's line, a scene's step).
  if (const auto* c =
          root ? dynamic_cast<const pomrin::Clip*>(root->child(root->currentLabel())) : nullptr)
    j["screenFrame"] = c->currentFrame();
  // On the growth screen: where its items are, whether they glide to her, the bar.
  if (const auto* g =
          root ? dynamic_cast<const pomrin::GrowthScreen*>(root->child("game")) : nullptr;
      g && g->visible) {
    nlohmann::json items = nlohmann::json::array();
    for (const pomrin::Item* i : g->items())
      items.push_back({{"x", i->x}, {"y", i->y}, {"gliding", i->gliding()}});
    j["items"] = std::move(items);
    j["expp"] = g->expp;
  }
  out = j.dump();
  return out.c_str();
}

// For the page's tests: the stage rectangle of the first visible node named `name`
// (depth first, as the scenario runner finds one), or "null".
EMSCRIPTEN_KEEPALIVE const char* pomrin_web_find(const char* name) {
  static std::string out;
  out = "null";
  if (!gHost || !gHost->game) return out.c_str();
  const pomrin::Node* root = gHost->game->stage().rootClip();
  const std::string path = name;
  if (path.find('/') != std::string::npos) {
    // A path of instance names from the root clip.
    const pomrin::Node* n = root;
    std::stringstream in(path);
    std::string part;
    while (n && std::getline(in, part, '/')) {
      if (!part.empty()) n = n->child(part);
    }
    if (n && n->visible) {
      const pomrin::Rect b = n->stageBounds();
      out = nlohmann::json{{"x", b.x}, {"y", b.y}, {"w", b.w}, {"h", b.h}}.dump();
    }
    return out.c_str();
  }
  std::function<const pomrin::Node*(const pomrin::Node*)> search =
      [&](const pomrin::Node* n) -> const pomrin::Node* {
    if (!n->visible) return nullptr;
    if (n != root && n->name() == name) return n;
    for (const auto& c : n->children()) {
      if (const pomrin::Node* hit = search(c.get())) return hit;
    }
    return nullptr;
  };
  if (const pomrin::Node* n = root ? search(root) : nullptr) {
    const pomrin::Rect b = n->stageBounds();
    out = nlohmann::json{{"x", b.x}, {"y", b.y}, {"w", b.w}, {"h", b.h}}.dump();
  }
  return out.c_str();
}

// Mean time spent in one drawn frame so far, in ms (for the figures script).
EMSCRIPTEN_KEEPALIVE double pomrin_web_frame_ms() {
  return gHost && gHost->frames ? gHost->frameMsTotal / gHost->frames : 0;
}
EMSCRIPTEN_KEEPALIVE void pomrin_web_frame_reset() {
  if (gHost) gHost->frames = 0, gHost->frameMsTotal = 0;
}
}

int main() {
  using namespace pomrin;
  // One stream of pointer events comes from the page; SDL's own are not used.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "pomrin2: cannot start SDL: %s\n", SDL_GetError());
    return 1;
  }
  for (Uint32 t : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_MOUSEWHEEL,
                   SDL_FINGERDOWN, SDL_FINGERUP, SDL_FINGERMOTION})
    SDL_EventState(t, SDL_IGNORE);
  IMG_Init(IMG_INIT_PNG | IMG_INIT_WEBP);
  TTF_Init();

  auto* h = new Host();
  gHost = h;
  h->window = SDL_CreateWindow("育成！ポムリン２", 0, 0, 640, 960, SDL_WINDOW_ALLOW_HIGHDPI);
  h->renderer = SDL_CreateRenderer(h->window, -1, SDL_RENDERER_ACCELERATED);
  if (!h->renderer) h->renderer = SDL_CreateRenderer(h->window, -1, SDL_RENDERER_SOFTWARE);
  if (!h->window || !h->renderer) {
    std::fprintf(stderr, "pomrin2: cannot draw on the canvas: %s\n", SDL_GetError());
    return 1;
  }
  h->resize();
  FontFiles fonts;
  try {
    fonts = loadFontFiles(kAssets);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pomrin2: %s\n", e.what());
    return 2;
  }
  h->audio = std::make_unique<SdlAudio>(kSound, /*decodeOnThread=*/false);
  // The music pack streams in after the start; a tune asked for before then waits for it.
  h->music = std::make_unique<StreamedMusic>(*h->audio, [](const std::string& file) {
    const std::filesystem::path p = std::filesystem::path(kSound) / file;
    std::error_code ec;
    return std::filesystem::exists(p, ec) ||
           std::filesystem::exists(std::filesystem::path(p).replace_extension(".ogg"), ec);
  });
  h->capture = std::make_unique<SoftwareCapture>(kArt, fonts);
  // No ad network in the browser: the simulated layer, drawn where a phone shows ads.
  h->ads = std::make_unique<SimulatedAds>(h->log, SimulatedAds::Options{.supported = true,
                                                                        .implementation = "web",
                                                                        .rewarded = true,
                                                                        .autoDismissMs = 3000,
                                                                        .autoRewardMs = 2500});
  Services services{h->music.get(),   &h->opener, &h->device, h->ads.get(),
                    h->capture.get(), &h->web,    &h->share,  {h->ads.get(), &h->web, &h->share}};
  services.content = &h->content;
  const char* seedText = std::getenv("POMRIN_SEED");
  const uint64_t seed = seedText && *seedText ? std::strtoull(seedText, nullptr, 10)
                                              : static_cast<uint64_t>(emscripten_date_now());
  try {
    h->game = std::make_unique<Game>(
        GameConfig{kAssets, kArt, kData, build::kAppId, build::kTickRate, seed}, services,
        h->clock);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pomrin2: %s\n", e.what());
    return 2;
  }
  h->stageRenderer = std::make_unique<StageRenderer>(h->renderer, kArt, fonts);
  h->tickMs = 1000.0 / h->game->stage().tickRate();
  h->game->start();
  h->next = emscripten_get_now();
  js_started();
  emscripten_set_main_loop(frameThunk, 0, true);
  return 0;
}
