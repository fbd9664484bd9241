// The desktop host: a real SDL2 window with the 640 x 960 stage letterboxed into it,
// ticking the game at its tick rate.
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

#include "app/ad_notes.h"
#include "app/hosts.h"
#include "app/service_sets.h"
#include "engine/symbol.h"
#include "platform/sdl/host_frame.h"
#include "platform/sdl/stage_renderer.h"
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
  bool open(const std::string& title) {
    SDL_DisplayMode dm;
    int winH = 960;
    if (SDL_GetDesktopDisplayMode(0, &dm) == 0 && dm.h > 0) winH = std::min(960, dm.h * 85 / 100);
    const int winW = winH * 640 / 960;
    window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, winW,
                              winH, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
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
    return letterbox(pw, ph).toStage(px, py);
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

}  // namespace

int runDesktop(const HostOptions& options) {
  const GameConfig& o = options.game;
#if defined(__GLIBC__)
  // Decoded pictures are large and short-lived (a surface until its texture is made):
  // blocks this large always come from and go back to the system, so the memory of a
  // loaded screen's pictures is not kept after they are uploaded.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
  SdlLibraries sdl;
  if (!sdl.ok) return 1;
  std::signal(SIGCHLD, SIG_IGN);  // the address opener's processes reap themselves
  // A missing font, a broken data file or an unknown service set stops the game here,
  // with its name.
  FontFiles fonts;
  std::unique_ptr<ServiceSet> services;
  UiText uiText;
  try {
    fonts = loadFontFiles(o.assetsDir);
    uiText = UiText::load(o.assetsDir);
    services = createServiceSet(options.services, o, fonts);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pomrin2: %s\n", e.what());
    return 2;
  }
  SystemClock clock;
  // The game loads and checks its data files and opens its record on a thread of its
  // own while the window opens: neither needs the other, and both take a while. (No
  // service is used before start(), which runs here once the window is open.)
  auto building = std::async(
      std::launch::async, [&] { return std::make_unique<Game>(o, services->services(), clock); });
  Window window;
  const bool opened = window.open(uiText[text::appTitle]);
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
  FramePainter painter(window.renderer, stageRenderer, services->drawnAds(), adNotesOf(uiText));
  // For the benchmark (bench/bench.py): "first-frame" on stderr when the first frame is
  // presented, the frames presented against the ticks run at the end.
  const bool report = std::getenv("POMRIN_FRAME_REPORT") != nullptr;

  TickPacer pacer(game->stage().tickRate(), static_cast<double>(SDL_GetTicks64()));
  for (;;) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (pump.handle(e)) continue;
      if (report) {
        std::fprintf(stderr, "frames %lld ticks %lld\n",
                     static_cast<long long>(painter.presented()),
                     static_cast<long long>(game->stage().ticks()));
      }
      return 0;
    }
    const double now = static_cast<double>(SDL_GetTicks64());
    const int due = pacer.due(now);
    if (due == 0) {
      SDL_Delay(static_cast<Uint32>(pacer.msUntilNext(now)));
      continue;
    }
    for (int i = 0; i < due; ++i) game->step();
    if (painter.paint(*game->stage().rootClip(), pump.takeWindowChanged()) && report &&
        painter.presented() == 1)
      std::fprintf(stderr, "first-frame\n");
  }
}

}  // namespace pomrin
