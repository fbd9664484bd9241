#include "app/desktop_host.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "engine/symbol.h"
#include "platform/desktop/desktop_services.h"
#include "platform/headless/headless_services.h"
#include "platform/sdl/screenshot.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/stage_renderer.h"
#include "platform/simulated_services.h"
#include "shell/game.h"

namespace pomrin {

namespace {

class SystemClock : public WallClock {
 public:
  int64_t nowMs() const override {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  }
};

// The stage's rectangle in output pixels: as large as fits, centred (letterbox).
SDL_Rect letterbox(int outW, int outH) {
  double k = std::min(outW / 640.0, outH / 960.0);
  int w = static_cast<int>(640 * k), h = static_cast<int>(960 * k);
  return SDL_Rect{(outW - w) / 2, (outH - h) / 2, w, h};
}

}  // namespace

int runDesktop(const DesktopOptions& o) {
  // One stream of pointer events: no mouse events made from touches, no touches from the mouse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "pomrin2: cannot start SDL: %s\n", SDL_GetError());
    return 1;
  }
  IMG_Init(IMG_INIT_PNG);
  TTF_Init();
  std::signal(SIGCHLD, SIG_IGN);  // the address opener's processes reap themselves

  SDL_DisplayMode dm;
  int winH = 960;
  if (SDL_GetDesktopDisplayMode(0, &dm) == 0 && dm.h > 0) winH = std::min(960, dm.h * 85 / 100);
  int winW = winH * 640 / 960;
  SDL_Window* window =
      SDL_CreateWindow("育成！ポムリン２", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, winW,
                       winH, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    std::fprintf(stderr, "pomrin2: cannot open a window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_SetWindowMinimumSize(window, 320, 480);
  SDL_Renderer* renderer =
      SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);

  int exitCode = 0;
  {
    SdlAudio audio(o.soundDir);
    DesktopOpener opener;
    DesktopDevice device;
    SystemClock clock;
    SoftwareCapture capture(o.artDir, loadFontFiles(o.assetsDir));
    // No ad network, web view or share sheet on the desktop: the simulated layer stands in.
    // Its full-screen ads close by themselves (a rewarded video rewards first); the window
    // shows where ads would be.
    EventLog log;
    SimulatedAds ads(log, SimulatedAds::Options{.supported = true,
                                                .implementation = "desktop",
                                                .rewarded = true,
                                                .autoDismissMs = 3000,
                                                .autoRewardMs = 2500});
    SimulatedWebViews web(log, false);
    SimulatedShare share(log, false);
    Services services{&audio, &opener, &device, &ads, &capture, &web, &share, {&ads, &web, &share}};
    std::unique_ptr<Game> game;
    try {
      game = std::make_unique<Game>(
          GameConfig{o.assetsDir, o.artDir, o.dataDir, o.appId, o.tickRate, o.seed}, services,
          clock);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "pomrin2: %s\n", e.what());
      return 2;
    }
    StageRenderer stageRenderer(renderer, o.artDir, loadFontFiles(o.assetsDir));
    game->start();
    Stage& stage = game->stage();

    auto toStage = [&](double wx, double wy, double& sx, double& sy) {
      int ww, wh, pw, ph;
      SDL_GetWindowSize(window, &ww, &wh);
      SDL_GetRendererOutputSize(renderer, &pw, &ph);
      const double px = wx * pw / std::max(1, ww), py = wy * ph / std::max(1, wh);
      SDL_Rect vp = letterbox(pw, ph);
      sx = (px - vp.x) * 640.0 / vp.w;
      sy = (py - vp.y) * 960.0 / vp.h;
    };

    const double tickMs = 1000.0 / stage.tickRate();
    double next = static_cast<double>(SDL_GetTicks64());
    bool running = true, away = false;
    // The frame is drawn and presented only when what it shows changed (a still screen
    // costs almost nothing), or when the window asks for it (shown, exposed, resized).
    bool redraw = true;
    uint64_t shown = 0;
    SDL_FingerID finger = 0;
    bool fingerDown = false;
    while (running) {
      SDL_Event e;
      while (SDL_PollEvent(&e)) {
        double sx, sy;
        switch (e.type) {
          case SDL_QUIT:
            // Closing the window is the app going to the background for good: save first.
            if (!away) stage.deactivate();
            running = false;
            break;
          case SDL_APP_WILLENTERBACKGROUND:
            if (!away) stage.deactivate();
            away = true;
            break;
          case SDL_APP_DIDENTERFOREGROUND:
            if (away) stage.activate();
            away = false;
            break;
          case SDL_WINDOWEVENT:
            redraw = true;
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && !away) {
              stage.deactivate();
              away = true;
            } else if (e.window.event == SDL_WINDOWEVENT_RESTORED && away) {
              stage.activate();
              away = false;
            }
            break;
          case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            toStage(e.button.x, e.button.y, sx, sy);
            stage.pointerDown(sx, sy);
            break;
          case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            toStage(e.motion.x, e.motion.y, sx, sy);
            stage.pointerMove(sx, sy);
            break;
          case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            toStage(e.button.x, e.button.y, sx, sy);
            stage.pointerUp(sx, sy);
            break;
          case SDL_FINGERDOWN:
          case SDL_FINGERMOTION:
          case SDL_FINGERUP: {
            // The first finger only; touch coordinates are 0..1 of the window.
            if (e.type == SDL_FINGERDOWN && !fingerDown) {
              fingerDown = true;
              finger = e.tfinger.fingerId;
            } else if (!fingerDown || e.tfinger.fingerId != finger) {
              break;
            }
            int ww, wh;
            SDL_GetWindowSize(window, &ww, &wh);
            toStage(e.tfinger.x * ww, e.tfinger.y * wh, sx, sy);
            if (e.type == SDL_FINGERDOWN) stage.pointerDown(sx, sy);
            if (e.type == SDL_FINGERMOTION) stage.pointerMove(sx, sy);
            if (e.type == SDL_FINGERUP) {
              stage.pointerUp(sx, sy);
              fingerDown = false;
            }
            break;
          }
          case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_F11) {
              bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
              SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
            } else if (e.key.keysym.sym == SDLK_RIGHT) {
              stage.swipe(-1);  // the next page slides in from the right
            } else if (e.key.keysym.sym == SDLK_LEFT) {
              stage.swipe(1);
            }
            break;
          default:
            break;
        }
      }
      if (!running) break;
      const double now = static_cast<double>(SDL_GetTicks64());
      if (now < next) {
        SDL_Delay(static_cast<Uint32>(std::min(next - now, tickMs)));
        continue;
      }
      // Catch up at most a few ticks after a stall, then go on from now.
      int steps = 0;
      while (now >= next && steps < 4) {
        game->deliverServiceEvents();
        stage.tick();
        next += tickMs;
        ++steps;
      }
      if (now >= next) next = now + tickMs;
      int pw, ph;
      SDL_GetRendererOutputSize(renderer, &pw, &ph);
      const SDL_Rect vp = letterbox(pw, ph);
      uint64_t digest = stageRenderer.collect(*stage.rootClip());
      const int adShown = ads.showing() ? 1 + static_cast<int>(ads.showingKind()) : 0;
      for (int v : {pw, ph, ads.bannerUp() ? 1 : 0, adShown}) digest = digest * 31 + v;
      if (!redraw && digest == shown) continue;
      redraw = false;
      shown = digest;
      SDL_SetRenderDrawColor(renderer, 0x2b, 0x24, 0x22, 255);
      SDL_RenderClear(renderer);
      stageRenderer.drawCollected(vp);
      // Where a phone would show the ad network's views.
      if (ads.bannerUp()) {
        stageRenderer.drawNote("広告バナー（シミュレーション）", Rect{0, 880, 640, 80},
                               SDL_Color{90, 90, 110, 220}, vp);
      }
      if (ads.showing()) {
        stageRenderer.drawNote(ads.showingKind() == AdKind::Rewarded
                                   ? "動画広告（シミュレーション）"
                                   : "広告（シミュレーション）",
                               Rect{0, 0, 640, 960}, SDL_Color{40, 40, 60, 235}, vp);
      }
      SDL_RenderPresent(renderer);
    }
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  TTF_Quit();
  IMG_Quit();
  SDL_Quit();
  return exitCode;
}

}  // namespace pomrin
