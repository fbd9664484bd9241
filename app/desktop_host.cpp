#include "app/desktop_host.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <chrono>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <utility>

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

// SDL and its picture and font libraries, started and shut down together.
struct SdlLibraries {
  bool ok = false;
  SdlLibraries() {
    // One stream of pointer events: no mouse events made from touches, no touches from
    // the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      std::fprintf(stderr, "pomrin2: cannot start SDL: %s\n", SDL_GetError());
      return;
    }
    IMG_Init(IMG_INIT_PNG);
    TTF_Init();
    ok = true;
  }
  ~SdlLibraries() {
    if (!ok) return;
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
  }
};

// The window and its renderer, freed on every path out of the host.
struct Window {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  ~Window() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
  }
  // Opens a resizable window 85 % of the screen's height at most; false (with a
  // message) when there is none.
  bool open() {
    SDL_DisplayMode dm;
    int winH = 960;
    if (SDL_GetDesktopDisplayMode(0, &dm) == 0 && dm.h > 0) winH = std::min(960, dm.h * 85 / 100);
    const int winW = winH * 640 / 960;
    window = SDL_CreateWindow("育成！ポムリン２", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              winW, winH, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
      std::fprintf(stderr, "pomrin2: cannot open a window: %s\n", SDL_GetError());
      return false;
    }
    SDL_SetWindowMinimumSize(window, 320, 480);
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
      std::fprintf(stderr, "pomrin2: cannot draw into the window: %s\n", SDL_GetError());
      return false;
    }
    return true;
  }
  // A window point (in window units) as a stage point.
  Point toStage(double wx, double wy) const {
    int ww, wh, pw, ph;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GetRendererOutputSize(renderer, &pw, &ph);
    const double px = wx * pw / std::max(1, ww), py = wy * ph / std::max(1, wh);
    const SDL_Rect vp = letterbox(pw, ph);
    return Point{(px - vp.x) * 640.0 / vp.w, (py - vp.y) * 960.0 / vp.h};
  }
};

// The desktop's services. No ad network, web view or share sheet on the desktop: the
// simulated layer stands in. Its full-screen ads close by themselves (a rewarded video
// rewards first); the window shows where ads would be.
struct DesktopServiceSet {
  SdlAudio audio;
  DesktopOpener opener;
  DesktopDevice device;
  SoftwareCapture capture;
  EventLog log;
  SimulatedAds ads{log, SimulatedAds::Options{.supported = true,
                                              .implementation = "desktop",
                                              .rewarded = true,
                                              .autoDismissMs = 3000,
                                              .autoRewardMs = 2500}};
  SimulatedWebViews web{log, false};
  SimulatedShare share{log, false};

  DesktopServiceSet(const DesktopOptions& o, const FontFiles& fonts)
      : audio(o.soundDir), capture(o.artDir, fonts) {}
  Services services() {
    return Services{&audio, &opener, &device, &ads, &capture, &web, &share, {&ads, &web, &share}};
  }
};

// Turns the window's events into the stage's input and the app's notifications.
class EventPump {
 public:
  EventPump(const Window& window, Stage& stage) : window_(window), stage_(stage) {}
  // Handles one event; false once the window is closed.
  bool handle(const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT:
        // Closing the window is the app going to the background for good: save first.
        goAway();
        return false;
      case SDL_APP_WILLENTERBACKGROUND:
        goAway();
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        comeBack();
        break;
      case SDL_WINDOWEVENT:
        windowChanged_ = true;
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) goAway();
        if (e.window.event == SDL_WINDOWEVENT_RESTORED) comeBack();
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        pointer(e.type == SDL_MOUSEBUTTONDOWN ? 0 : 2, window_.toStage(e.button.x, e.button.y));
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        pointer(1, window_.toStage(e.motion.x, e.motion.y));
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP:
        finger(e);
        break;
      case SDL_KEYDOWN:
        key(e.key.keysym.sym);
        break;
      default:
        break;
    }
    return true;
  }

  // Whether the window was shown, exposed or resized since the last call.
  bool takeWindowChanged() { return std::exchange(windowChanged_, false); }

 private:
  void goAway() {
    if (!away_) stage_.deactivate();
    away_ = true;
  }
  void comeBack() {
    if (away_) stage_.activate();
    away_ = false;
  }
  // 0 down, 1 move, 2 up.
  void pointer(int what, Point p) {
    if (what == 0) stage_.pointerDown(p.x, p.y);
    if (what == 1) stage_.pointerMove(p.x, p.y);
    if (what == 2) stage_.pointerUp(p.x, p.y);
  }
  // The first finger only; touch coordinates are 0..1 of the window.
  void finger(const SDL_Event& e) {
    if (e.type == SDL_FINGERDOWN && !fingerDown_) {
      fingerDown_ = true;
      finger_ = e.tfinger.fingerId;
    } else if (!fingerDown_ || e.tfinger.fingerId != finger_) {
      return;
    }
    int ww, wh;
    SDL_GetWindowSize(window_.window, &ww, &wh);
    const Point p = window_.toStage(e.tfinger.x * ww, e.tfinger.y * wh);
    pointer(e.type == SDL_FINGERDOWN ? 0 : e.type == SDL_FINGERMOTION ? 1 : 2, p);
    if (e.type == SDL_FINGERUP) fingerDown_ = false;
  }
  void key(SDL_Keycode k) {
    if (k == SDLK_F11) {
      const bool full = SDL_GetWindowFlags(window_.window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
      SDL_SetWindowFullscreen(window_.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else if (k == SDLK_RIGHT) {
      stage_.swipe(-1);  // the next page slides in from the right
    } else if (k == SDLK_LEFT) {
      stage_.swipe(1);
    }
  }

  const Window& window_;
  Stage& stage_;
  bool away_ = false;
  bool windowChanged_ = true;
  SDL_FingerID finger_ = 0;
  bool fingerDown_ = false;
};

// Draws the stage letterboxed, and where a phone would show the ad network's views.
// The frame is drawn and presented only when what it shows changed (a still screen
// costs almost nothing), or when the window asks for it (shown, exposed, resized).
class FramePainter {
 public:
  FramePainter(const Window& w, StageRenderer& stageRenderer, const SimulatedAds& ads)
      : w_(w), stageRenderer_(stageRenderer), ads_(ads) {}
  void paint(Clip& root, bool windowChanged);
  // Frames presented so far.
  int64_t presented() const { return presented_; }

 private:
  const Window& w_;
  StageRenderer& stageRenderer_;
  const SimulatedAds& ads_;
  uint64_t shown_ = 0;
  int64_t presented_ = 0;
  // For the benchmark (bench/bench.py): "first-frame" on stderr when the first frame is
  // presented.
  const bool report_ = std::getenv("POMRIN_FRAME_REPORT") != nullptr;
};

void FramePainter::paint(Clip& root, bool windowChanged) {
  const Window& w = w_;
  StageRenderer& stageRenderer = stageRenderer_;
  const SimulatedAds& ads = ads_;
  int pw, ph;
  SDL_GetRendererOutputSize(w.renderer, &pw, &ph);
  const SDL_Rect vp = letterbox(pw, ph);
  uint64_t digest = stageRenderer.collect(root);
  const int adShown = ads.showing() ? 1 + static_cast<int>(ads.showingKind()) : 0;
  for (int v : {pw, ph, ads.bannerUp() ? 1 : 0, adShown}) digest = digest * 31 + v;
  if (!windowChanged && digest == shown_) return;
  shown_ = digest;
  SDL_SetRenderDrawColor(w.renderer, 0x2b, 0x24, 0x22, 255);
  SDL_RenderClear(w.renderer);
  // The backdrops' margins fill the rest of the window; the stage itself is cut at vp.
  const SDL_Rect whole{0, 0, pw, ph};
  stageRenderer.setVisibleOutput(&whole);
  stageRenderer.drawCollected(vp);
  if (ads.bannerUp()) {
    stageRenderer.drawNote("広告バナー（シミュレーション）", Rect{0, 880, 640, 80},
                           SDL_Color{90, 90, 110, 220}, vp);
  }
  if (ads.showing()) {
    stageRenderer.drawNote(ads.showingKind() == AdKind::Rewarded ? "動画広告（シミュレーション）"
                                                                 : "広告（シミュレーション）",
                           Rect{0, 0, 640, 960}, SDL_Color{40, 40, 60, 235}, vp);
  }
  SDL_RenderPresent(w.renderer);
  if (report_ && presented_ == 0) std::fprintf(stderr, "first-frame\n");
  ++presented_;
}

}  // namespace

int runDesktop(const DesktopOptions& o) {
#if defined(__GLIBC__)
  // Decoded pictures are large and short-lived (a surface until its texture is made):
  // blocks this large always come from and go back to the system, so the memory of a
  // loaded screen's pictures is not kept after they are uploaded.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
  SdlLibraries sdl;
  if (!sdl.ok) return 1;
  std::signal(SIGCHLD, SIG_IGN);  // the address opener's processes reap themselves
  // A missing font or a broken data file stops the game here, with its name.
  FontFiles fonts;
  std::unique_ptr<DesktopServiceSet> services;
  try {
    fonts = loadFontFiles(o.assetsDir);
    services = std::make_unique<DesktopServiceSet>(o, fonts);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pomrin2: %s\n", e.what());
    return 2;
  }
  SystemClock clock;
  // The game loads and checks its data files and opens its record on a thread of its
  // own while the window opens: neither needs the other, and both take a while. (No
  // service is used before start(), which runs here once the window is open.)
  auto building = std::async(std::launch::async, [&] {
    return std::make_unique<Game>(
        GameConfig{o.assetsDir, o.artDir, o.dataDir, o.appId, o.tickRate, o.seed},
        services->services(), clock);
  });
  Window window;
  const bool opened = window.open();
  std::unique_ptr<Game> game;
  try {
    game = building.get();
    checkLayoutFonts(game->library(), fonts);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pomrin2: %s\n", e.what());
    return 2;
  }
  if (!opened) return 1;
  StageRenderer stageRenderer(window.renderer, o.artDir, fonts);
  game->start();
  EventPump pump(window, game->stage());
  FramePainter painter(window, stageRenderer, services->ads);

  const double tickMs = 1000.0 / game->stage().tickRate();
  double next = static_cast<double>(SDL_GetTicks64());
  for (;;) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (pump.handle(e)) continue;
      // For the benchmark: the frames presented against the ticks run.
      if (std::getenv("POMRIN_FRAME_REPORT")) {
        std::fprintf(stderr, "frames %lld ticks %lld\n",
                     static_cast<long long>(painter.presented()),
                     static_cast<long long>(game->stage().ticks()));
      }
      return 0;
    }
    const double now = static_cast<double>(SDL_GetTicks64());
    if (now < next) {
      SDL_Delay(static_cast<Uint32>(std::min(next - now, tickMs)));
      continue;
    }
    // Catch up at most a few ticks after a stall, then go on from now.
    for (int steps = 0; now >= next && steps < 4; ++steps) {
      game->step();
      next += tickMs;
    }
    if (now >= next) next = now + tickMs;
    painter.paint(*game->stage().rootClip(), pump.takeWindowChanged());
  }
}

}  // namespace pomrin
