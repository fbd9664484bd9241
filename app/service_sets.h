#pragma once
// [SECTION] Service sets: every platform service a host hands to the game, made together
// and chosen by name from one table, as a driver is chosen from a driver table:
//   desktop   - the system's opener and sound; the simulated ad SDK, no web view or share
//               sheet (built for the desktop only)
//   web       - the browser's opener, frames and Web Share; sound through SDL (built for
//               the browser only)
//   headless  - nothing leaves the process: every request is recorded in an event log,
//               ads, web views and share sheet answer as a script sets them (the
//               scenario runner's)
//   simulated - the same recorded services, with ads that close by themselves as on the
//               desktop: a window that makes no sound and opens no address

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/headless/headless_services.h"
#include "platform/sdl/screenshot.h"
#include "platform/simulated_services.h"
#include "shell/game.h"

namespace pomrin {

class SdlText;

class ServiceSet {
 public:
  virtual ~ServiceSet() = default;
  // The set handed to the game; the pointers live as long as this object.
  virtual Services services() = 0;
  // The simulated ad SDK whose ads a window draws as panels; nullptr when there is none.
  virtual const SimulatedAds* drawnAds() const { return nullptr; }
  // The text service that takes a window's keyboard events; nullptr when there is none.
  virtual SdlText* typing() { return nullptr; }
  // Opens the sound device ahead of the first sound; a set that opens it at no cost, or
  // has none, does nothing.
  virtual void prepareAudio() {}
  // Starts a tune that waits for a turn of its own to open its stream: whether one started.
  // A set that starts tunes at once has none waiting.
  virtual bool startWaitingMusic() { return false; }
  // The window's renderer, which the set's captures of the share picture then draw with
  // (into a texture of it) instead of SDL's software renderer; it must outlive the set.
  virtual void drawWith(SDL_Renderer* renderer) { (void)renderer; }
  // The font files the set's captures draw texts in from now on (the browser build's
  // whole fonts, once they have arrived).
  virtual void useFonts(const FontFiles& /*fonts*/) {}
};

// One entry of the table: `create` reads the sound and art folders of the options and
// the font files (for captures of the share picture).
struct ServiceSetEntry {
  const char* name;
  std::unique_ptr<ServiceSet> (*create)(const GameConfig& options, const FontFiles& fonts);
};

// The service sets this build has, the host's usual one first.
std::span<const ServiceSetEntry> serviceSets();
// The set named `name` ("" = the first); throws std::runtime_error naming the choices
// when there is none of that name.
std::unique_ptr<ServiceSet> createServiceSet(std::string_view name, const GameConfig& options,
                                             const FontFiles& fonts);

// The headless set, with its recording services open to the scenario runner's commands.
class HeadlessServiceSet : public ServiceSet {
 public:
  struct Options {
    SimulatedAds::Options ads;
  };
  HeadlessServiceSet(const GameConfig& options, const FontFiles& fonts, Options own);
  Services services() override;
  const SimulatedAds* drawnAds() const override { return &ads; }
  void drawWith(SDL_Renderer* renderer) override { capture.drawWith(renderer); }

  EventLog log;
  HeadlessAudio audio{log};
  HeadlessOpener opener{log};
  HeadlessDevice device;
  SimulatedAds ads;
  SimulatedWebViews web{log, true};
  SimulatedShare share{log, true};
  SimulatedText text{true};
  StageCapture capture;
};

}  // namespace pomrin
