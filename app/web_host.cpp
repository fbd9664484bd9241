// The browser host: the game on a canvas that fills the page, ticked from the browser's
// animation frames at the game's tick rate. The page's script (app.js) loads the save
// record from IndexedDB before this starts, feeds one pointer stream, tells when the page
// is hidden or shown, and writes the record through after every commit (the store's
// commit hook calls it). Its tests read
// the game back through the scenario runner's own `state` and `tree` answers and finder.
// The start-up runs in small steps, one per turn of the page's thread (the window, the
// drawing context, the renderer, the services, the game's texts, the canvas's size, each part
// of the game's loading, each of the renderer's tables, the painter, each picture of the
// first screen), so that the page answers throughout; the first frame follows them, and
// the sound device opens in a frame of its own after it.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>

#include "app/ad_notes.h"
#include "app/hosts.h"
#include "app/probe.h"
#include "app/service_sets.h"
#include "platform/sdl/host_frame.h"
#include "platform/sdl/stage_renderer.h"
#include "platform/web/web_services.h"
#include "shell/game.h"
#include "shell/main_timeline.h"
#include "shell/transfer_code.h"

namespace pomrin {
namespace {

class BrowserClock : public WallClock {
 public:
  int64_t nowMs() const override { return static_cast<int64_t>(emscripten_date_now()); }
};

EM_JS(double, js_box_width, (), { return pomrinWeb.boxWidth(); });
EM_JS(double, js_box_height, (), { return pomrinWeb.boxHeight(); });
// The safe-area inset of a side (0 top, 1 right, 2 bottom, 3 left), in CSS pixels.
EM_JS(double, js_safe_inset, (int side), { return pomrinWeb.safeInset(side); });
EM_JS(void, js_started, (), { pomrinWeb.started(); });
EM_JS(void, js_record_committed, (), { pomrinWeb.committed(); });
EM_JS(void, js_after_steps, (), { pomrinWeb.afterSteps(); });
EM_JS(void, js_first_frame, (), { pomrinWeb.firstFrame(); });
EM_JS(void, js_start_failed, (int canvas), { pomrinWeb.startFailed(canvas); });
// Whether the page has had the browser set up its drawing (0) or sound (1) off this thread.
EM_JS(int, js_warmed, (int what), { return pomrinWeb.warmed(what) ? 1 : 0; });
// Makes the canvas's WebGL context with the attributes the renderer's context asks for (no
// alpha, depth, stencil or antialiasing): asked for again, the canvas hands back the one it
// has, so the renderer's creation no longer includes the browser's making of it.
EM_JS(void, js_make_context, (), {
  try {
    Module.canvas.getContext("webgl",
                             {alpha : false, depth : false, stencil : false, antialias : false});
  } catch (e) {
  }
});

// How long a frame goes on reading a new screen's pictures before it leaves the rest to
// the next one, in ms (a large picture is read in slices: PictureReader).
constexpr double kReadMsPerFrame = 8;

struct Host {
  GameConfig config;
  std::string serviceSet;  // by name; "" = the usual one
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  BrowserClock clock;
  std::unique_ptr<ServiceSet> services;
  WebViews* views = nullptr;      // the set's frames, laid out by the letterbox
  std::unique_ptr<Game> game;     // set once it has started
  std::unique_ptr<Game> loading;  // until then
  FontFiles fonts;
  // The start-up's steps, in order.
  enum class Start {
    kWindow,
    kContext,
    kRenderer,
    kPictureProgram,
    kTextProgram,
    kBoxProgram,
    kServices,
    kTexts,
    kCanvas,
    kGame,
    kPatches,
    kPieces,
    kStageRenderer,
    kPainter,
    kPictures,
    kRunning
  };
  Start start = Start::kWindow;
  PicturePatches patches;  // the renderer's tables, until it is made
  PicturePieces pieces;
  std::unique_ptr<StageRenderer> stageRenderer;
  std::unique_ptr<FramePainter> painter;
  std::unique_ptr<TickPacer> pacer;
  double cssW = 0, cssH = 0;
  Insets safe;    // CSS pixels
  Insets safePx;  // the same in the canvas's pixels
  bool away = false;
  int packsSeen = 0;       // WebContent::arrived() when last looked at
  bool forceNext = false;  // pictures were looked for again: the next paint draws anew
  bool audioPrepared = false;
  int64_t frames = 0;
  double frameMsTotal = 0;

  void resize() {
    const double w = js_box_width(), h = js_box_height();
    const Insets in{js_safe_inset(0), js_safe_inset(1), js_safe_inset(2), js_safe_inset(3)};
    if (w == cssW && h == cssH && in == safe) return;
    cssW = w, cssH = h;
    safe = in;
    // A window already of this size keeps its canvas: setting the canvas's size again makes
    // the browser make its drawing buffer anew, tens of ms on a phone.
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    if (ww != static_cast<int>(w) || wh != static_cast<int>(h))
      SDL_SetWindowSize(window, static_cast<int>(w), static_cast<int>(h));
    const Letterbox lb = letterbox(w, h, safe);
    if (views) views->placeViews(lb.x, lb.y, lb.scale());
    // The painter works in the canvas's pixels: the insets at the pixel ratio.
    int pw = 0, ph = 0;
    SDL_GetRendererOutputSize(renderer, &pw, &ph);
    const double k = w > 0 ? pw / w : 1;
    safePx = Insets{in.top * k, in.right * k, in.bottom * k, in.left * k};
  }

  // The font files fonts.json finds now: those of a pack just in are handed to the
  // renderer and the captures (the same files as before change nothing).
  void useArrivedFonts() {
    FontFiles now;
    try {
      now = loadFontFiles(config.assetsDir);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "pomrin2: %s\n", e.what());
      return;
    }
    if (now == fonts) return;
    fonts = std::move(now);
    stageRenderer->useFonts(fonts);
    services->useFonts(fonts);
  }

  // Draws into a texture of one pixel, never shown: a texture of `format` (or, unknown, a
  // filled box), so that the renderer has made the program that draws it.
  void warmProgram(Uint32 format) {
    SDL_Texture* target =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, 1, 1);
    if (!target) return;
    SDL_SetRenderTarget(renderer, target);
    const SDL_Rect one{0, 0, 1, 1};
    if (format == SDL_PIXELFORMAT_UNKNOWN) {
      SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
      SDL_RenderFillRect(renderer, &one);
    } else if (SDL_Texture* t =
                   SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STATIC, 1, 1)) {
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
      SDL_RenderCopy(renderer, t, nullptr, &one);
      SDL_RenderFlush(renderer);
      SDL_DestroyTexture(t);
    }
    SDL_RenderFlush(renderer);
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_DestroyTexture(target);
  }

  // The canvas's window, made in a step of its own (SDL sets up the canvas's event handlers
  // and reads its size there), not in main. The stage is drawn in 2D: no depth or stencil buffer,
  // which makes the drawing context quicker to create. The window is made for OpenGL at once, so
  // that the renderer does not make it again; it takes the game's title once the game's texts are
  // read (the page's own title meanwhile). It is made at the page's size, so that the drawing
  // context is made with the canvas's final drawing buffer, not made again for it in the step that
  // sizes the canvas.
  bool makeWindow() {
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    const double boxW = js_box_width(), boxH = js_box_height();
    const bool boxKnown = boxW >= 1 && boxH >= 1;
    window = SDL_CreateWindow(nullptr, 0, 0, boxKnown ? static_cast<int>(boxW) : 640,
                              boxKnown ? static_cast<int>(boxH) : 960,
                              SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_OPENGL);
    if (!window) std::fprintf(stderr, "pomrin2: cannot draw on the canvas: %s\n", SDL_GetError());
    return window != nullptr;
  }

  // One step of the start-up; false when it failed (said on stderr, and by the loading
  // page in a line of its own).
  bool startStep() {
    try {
      switch (start) {
        case Start::kWindow:
          if (!makeWindow()) {
            js_start_failed(1);
            return false;
          }
          start = Start::kContext;
          break;
        case Start::kContext:
          // The browser's drawing context, in a step of its own before the renderer's, once
          // the page has had the browser set up its drawing off this thread (app.js).
          if (!js_warmed(0)) break;
          js_make_context();
          start = Start::kRenderer;
          break;
        case Start::kRenderer:
          // WebGL only: the browser's SDL has no software renderer.
          renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
          if (!renderer) {
            std::fprintf(stderr, "pomrin2: cannot draw on the canvas: %s\n", SDL_GetError());
            js_start_failed(1);
            return false;
          }
          start = Start::kPictureProgram;
          break;
        case Start::kPictureProgram:
          // The renderer compiles a shader and links a drawing program the first time it
          // draws a kind of texture or a filled box: the pictures come in RGBA textures,
          // SDL_ttf's text in ARGB ones, and filled boxes back the notes. Each is made in a
          // step of its own here, drawn into a pixel nobody sees, instead of in the frame
          // that first needs it (tens of ms on a phone).
          warmProgram(SDL_PIXELFORMAT_RGBA32);
          start = Start::kTextProgram;
          break;
        case Start::kTextProgram:
          warmProgram(SDL_PIXELFORMAT_ARGB8888);
          start = Start::kBoxProgram;
          break;
        case Start::kBoxProgram:
          warmProgram(SDL_PIXELFORMAT_UNKNOWN);
          start = Start::kServices;
          break;
        case Start::kServices:
          fonts = loadFontFiles(config.assetsDir);
          services = createServiceSet(serviceSet, config, fonts);
          services->drawWith(renderer);
          views = dynamic_cast<WebViews*>(services->services().web);
          start = Start::kTexts;
          break;
        case Start::kTexts:
          // The game's settings and texts; its layouts and the rest follow in its own steps.
          loading = std::make_unique<Game>(config, services->services(), clock, Game::InSteps{});
          SDL_SetWindowTitle(window, loading->uiText()[text::appTitle].c_str());
          start = Start::kCanvas;
          break;
        case Start::kCanvas:
          // The canvas's size and the safe area, read in a step of its own: the window was made
          // at the page's size, so its drawing buffer is made again only when the page's size
          // changed meanwhile (tens of ms on a phone).
          resize();
          start = Start::kGame;
          break;
        case Start::kGame:
          if (loading->loadStep()) start = Start::kPatches;
          break;
        case Start::kPatches:
          // The renderer's tables of patched and of cut pictures, each read in a step of its
          // own.
          patches = PicturePatches::load(config.artDir);
          start = Start::kPieces;
          break;
        case Start::kPieces:
          pieces = PicturePieces::load(config.artDir);
          start = Start::kStageRenderer;
          break;
        case Start::kStageRenderer:
          stageRenderer = std::make_unique<StageRenderer>(renderer, config.artDir, fonts,
                                                          std::move(patches), std::move(pieces));
          start = Start::kPainter;
          break;
        case Start::kPainter:
          // Every commit that reached the file is copied to the browser's storage at once.
          loading->save().store().onCommit([](const std::string&) { js_record_committed(); });
          painter = std::make_unique<FramePainter>(renderer, *stageRenderer, services->drawnAds(),
                                                   adNotesOf(loading->uiText()));
          loading->start();
          start = Start::kPictures;
          break;
        case Start::kPictures:
          painter->setSafeArea(safePx);
          if (painter->loadNextPicture(*loading->stage().rootClip(), kReadMsPerFrame)) break;
          game = std::move(loading);
          pacer = std::make_unique<TickPacer>(game->stage().tickRate(), emscripten_get_now());
          start = Start::kRunning;
          // From now on a turn is an animation frame.
          emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
          js_started();
          break;
        case Start::kRunning:
          break;
      }
    } catch (const std::exception& e) {
      std::fprintf(stderr, "pomrin2: %s\n", e.what());
      js_start_failed(0);
      return false;
    }
    return true;
  }

  void frame() {
    if (start != Start::kRunning) {
      if (!startStep()) emscripten_cancel_main_loop();
      return;
    }
    // Opening the sound device takes a frame of its own, after the first drawn frame and
    // once the page has had the browser's sound set up, before any sound is asked for (a
    // tap, or the tune once its pack is in).
    if (!audioPrepared && painter->presented() > 0 && js_warmed(1)) {
      audioPrepared = true;
      services->prepareAudio();
      return;
    }
    // So do, after the first drawn frame, opening the face of the ad panels' texts (again
    // after the fonts or the canvas's size changed) and each tune's start, which opens its
    // stream (a tune asked for before that frame waits for it).
    if (painter->presented() > 0 && (painter->prepareNotes() || services->startWaitingMusic()))
      return;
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
    // Nothing changed since the last tick: the canvas keeps its last frame.
    const int due = pacer->due(started);
    if (due == 0) return;
    for (int i = 0; i < due; ++i) game->step();
    painter->setSafeArea(safePx);
    js_after_steps();
    // A new screen's pictures are read a few ms' worth per frame, the canvas keeping the
    // frame before until all are in, instead of all in one frame that holds the page for
    // as long as they take (half a second and more on a slow phone). The game meanwhile
    // runs on as before; only its drawing waits.
    // A pack that arrived may hold pictures drawn without so far (a wide screen's side
    // margins come in their own pack): they are looked for again, in a frame drawn anew.
    // The first pack's fonts are cut to the characters of the first screens; the whole
    // fonts come with a later pack (fonts.json looks for them first), and every text is
    // drawn in them from then on.
    bool again = false;
    if (const int n = WebContent::arrived(); n != packsSeen) {
      packsSeen = n;
      again = stageRenderer->lookAgainForMissing();
      useArrivedFonts();
    }
    const Node& root = *game->stage().rootClip();
    const double left = kReadMsPerFrame - (emscripten_get_now() - started);
    if (painter->loadNextPicture(root, std::max(left, 1.0))) {
      forceNext = forceNext || again;
      return;
    }
    again = again || forceNext;
    forceNext = false;
    if (painter->paint(root, again) && painter->presented() == 1) js_first_frame();
  }
};

Host* gHost = nullptr;

void frameThunk() { gHost->frame(); }

// Where the page's files are in the browser's in-memory file system.
GameConfig browserConfig() {
  const char* seedText = std::getenv("POMRIN_SEED");
  return GameConfig{.assetsDir = "/game/assets",
                    .artDir = "/game/art",
                    .dataDir = "/data",
                    .seed = seedText && *seedText ? std::strtoull(seedText, nullptr, 10)
                                                  : static_cast<uint64_t>(emscripten_date_now()),
                    .soundDir = "/game/sound",
                    .checkAllStoryAtStart = false};
}

}  // namespace

int runWeb(const HostOptions& options) {
  const GameConfig& o = options.game;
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
  h->config = o;
  h->serviceSet = options.services;
  // The start-up's steps run one per turn, each turn its own task (a posted message, not
  // an animation frame: no waiting for the screen between them); then one per frame.
  emscripten_set_main_loop(frameThunk, 0, false);
  emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
  return 0;
}

}  // namespace pomrin

using pomrin::gHost;

extern "C" {

// One pointer stream from the page: 0 down, 1 move, 2 up, in page pixels of the canvas.
EMSCRIPTEN_KEEPALIVE void pomrin_web_pointer(int kind, double x, double y) {
  if (!gHost || !gHost->game) return;
  const pomrin::Point p = pomrin::letterbox(gHost->cssW, gHost->cssH, gHost->safe).toStage(x, y);
  pomrin::Stage& stage = gHost->game->stage();
  if (kind == 0) stage.pointerDown(p.x, p.y);
  if (kind == 1) stage.pointerMove(p.x, p.y);
  if (kind == 2) stage.pointerUp(p.x, p.y);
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
    gHost->pacer->restart(emscripten_get_now());
    gHost->game->stage().activate();
  }
}

// For the page's tests: the scenario runner's `state` answer.
EMSCRIPTEN_KEEPALIVE const char* pomrin_web_state() {
  static std::string out;
  out = gHost && gHost->game ? pomrin::stateAnswer(*gHost->game) : "{}";
  return out.c_str();
}

// For the page's tests: the scenario runner's `tree` answer for a path ("" = the root).
EMSCRIPTEN_KEEPALIVE const char* pomrin_web_tree(const char* path) {
  static std::string out;
  out = gHost && gHost->game ? pomrin::treeAnswer(*gHost->game, path) : "null";
  if (out.rfind("error: ", 0) == 0) out = "null";
  return out.c_str();
}

// For the page's tests: the stage rectangle of the node the scenario runner's finder
// finds for `name` (a path, or an instance name among the visible nodes), or "null"
// when there is none or it is hidden.
EMSCRIPTEN_KEEPALIVE const char* pomrin_web_find(const char* name) {
  static std::string out;
  out = "null";
  if (!gHost || !gHost->game) return out.c_str();
  if (const pomrin::Node* n = pomrin::findNode(gHost->game->stage(), name); n && n->visible) {
    const pomrin::Rect b = n->stageBounds();
    out = nlohmann::json{{"x", b.x}, {"y", b.y}, {"w", b.w}, {"h", b.h}}.dump();
  }
  return out.c_str();
}

// For the page's tests: moves the root clip to a screen's label, as the game's own moves
// do (the move waits for the screen's pack), so a test can look at any screen.
EMSCRIPTEN_KEEPALIVE void pomrin_web_goto(const char* label) {
  if (gHost && gHost->game && gHost->game->stage().rootClip())
    static_cast<pomrin::MainTimeline*>(gHost->game->stage().rootClip())->gotoScreen(label);
}

// For the page's tests: the transfer code of the record ("export"), or a code read into
// it ("import CODE": "ok" or the runner's error line), through the same codec as the
// desktop's.
EMSCRIPTEN_KEEPALIVE const char* pomrin_web_transfer(const char* command) {
  static std::string out;
  if (!gHost || !gHost->game) return "error: the game is not running";
  pomrin::SaveRecord& so = gHost->game->save();
  const std::string line = command;
  if (line == "export") {
    out = pomrin::encodeTransferCode(pomrin::transferValuesOf(so));
  } else if (line.rfind("import ", 0) == 0) {
    const auto decoded = pomrin::decodeTransferCode(line.substr(7));
    if (const auto* e = std::get_if<pomrin::TransferError>(&decoded))
      out = std::string("error: ") + pomrin::transferErrorReason(*e);
    else
      out = pomrin::applyTransferValues(so, std::get<pomrin::TransferValues>(decoded))
                ? "ok"
                : "error: the save record could not be written; the values are kept in memory";
  } else {
    out = "error: transfer takes export or import CODE";
  }
  return out.c_str();
}

// The page's record settings, by number: 0 `ft` (the first-run hint closed), 1 `keep`
// (the answer to the request to keep the storage), 2 `homeh` (the home-screen line's
// answer). Reading gives the value (-1 before the game runs); writing flushes at once.
EMSCRIPTEN_KEEPALIVE int pomrin_web_setting(int which) {
  if (!gHost || !gHost->game) return -1;
  const pomrin::SaveRecord& so = gHost->game->save();
  switch (which) {
    case 0:
      return so.getFlag(pomrin::key::ft) ? 1 : 0;
    case 1:
      return so.getInt(pomrin::key::keep);
    case 2:
      return so.getInt(pomrin::key::homeh);
    default:
      return -1;
  }
}
EMSCRIPTEN_KEEPALIVE void pomrin_web_set_setting(int which, int value) {
  if (!gHost || !gHost->game || (which != 1 && which != 2)) return;
  pomrin::SaveRecord& so = gHost->game->save();
  so.setInt(which == 1 ? pomrin::key::keep : pomrin::key::homeh, value);
  so.flush();
}

// For the page's tests: pictures the stage asked for whose file was not there.
EMSCRIPTEN_KEEPALIVE int pomrin_web_missing_pictures() {
  return gHost && gHost->stageRenderer ? gHost->stageRenderer->missingPictures() : 0;
}

// For the page's tests: characters drawn without a glyph since the fonts were last set.
EMSCRIPTEN_KEEPALIVE int pomrin_web_missing_glyphs() {
  return gHost && gHost->stageRenderer ? gHost->stageRenderer->missingGlyphs() : 0;
}

// For the page's tests: the file the texts of font `name` are drawn in now ("" for none).
EMSCRIPTEN_KEEPALIVE const char* pomrin_web_font_file(const char* name) {
  static std::string file;
  file.clear();
  if (gHost) {
    const auto it = gHost->fonts.files.find(name);
    if (it != gHost->fonts.files.end()) file = it->second;
  }
  return file.c_str();
}

// For the page's tests: the pixel size of the texture a picture was last drawn from, as
// "[w, h]" (which rendering of it the screen used; [0, 0] when it was not drawn).
EMSCRIPTEN_KEEPALIVE const char* pomrin_web_drawn_pixels(const char* name) {
  static std::string out;
  const auto [w, h] = gHost && gHost->stageRenderer ? gHost->stageRenderer->drawnPixels(name)
                                                    : std::make_pair(0, 0);
  out = "[" + std::to_string(w) + ", " + std::to_string(h) + "]";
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

int main() { return pomrin::runHost("web", pomrin::HostOptions{.game = pomrin::browserConfig()}); }
