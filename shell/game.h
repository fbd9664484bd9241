#pragma once
// The game as a whole: the symbol library loaded from assets/, the stage, the shared
// save record and the platform services. Clips reach it through their stage
// (gameOf(node)) and open the save record by the application identifier.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "build_config.h"
#include "engine/stage.h"
#include "platform/services.h"
#include "platform/silent_services.h"
#include "shell/app_settings.h"
#include "shell/save_record.h"
#include "shell/ui_text.h"
#include "story/scene_table.h"

namespace pomrin {

// The one set of options of a game and of the host that runs it, with the build's
// defaults: fill in what differs with designated initialisers
// (`GameConfig{.dataDir = dir, .seed = 7}`). The game reads the first six; the hosts the
// rest.
struct GameConfig {
  std::string assetsDir = build::kSourceAssetsDir;  // layouts, story lines, settings
  std::string artDir = build::kBuiltArtDir;         // rendered pictures and their manifest
  std::string dataDir{};                            // where the save record lives ("" = in memory)
  std::string appId = build::kAppId;
  int tickRate = build::kTickRate;               // stage ticks per second
  uint64_t seed = 1;                             // of the game's random generator
  std::string soundDir = build::kBuiltSoundDir;  // rendered music and effects (sounding hosts)
  // Headless: the virtual wall clock at start, ms since 1970; none = the real time.
  std::optional<int64_t> clockMs{};
  // Headless: the most ticks one runner command may run (`tick`, `wait`); a larger count
  // is an error, so that no command line runs for minutes.
  int64_t maxTicks = 1'000'000;
  // Every story scene's lines are read and checked when the scene starts; this reads and
  // checks all of them at start too, so that a bad file stops the game before play. The
  // browser build skips it: its files are the same ones, checked at every desktop and
  // headless start and by the tests, and reading them all is a fifth of its start-up.
  bool checkAllStoryAtStart = true;
};

class Game : public StageContext {
 public:
  // Loads and checks every layout file; throws LayoutError naming the bad file and entry.
  Game(GameConfig config, Services services, const WallClock& clock);
  // The same game, loaded afterwards by loadStep() in small steps: a host whose thread
  // must not be held for long (the browser's) runs one step at a time between its turns.
  // Until the loading is done, nothing but loadStep() may be called.
  struct InSteps {};
  Game(GameConfig config, Services services, const WallClock& clock, InSteps);
  ~Game() override;

  // Runs the next step of the loading, in the order the first constructor runs them all:
  // true once the game is loaded (start() comes next). Throws as that constructor does.
  bool loadStep();

  // Creates the root clip: the game starts. The saved volume is applied first, so that
  // nothing plays louder than the player set it (the audio back ends start silent).
  void start();

  Stage& stage() { return *stage_; }
  const SymbolLibrary& library() const { return library_; }
  const GameConfig& config() const { return config_; }
  // Every service is present: a host's empty one is filled with a silent stand-in.
  const Services& services() const { return services_; }
  const AppSettings& settings() const { return settings_; }
  // The texts shown outside the story and the layouts (assets/config/strings.json).
  const UiText& uiText() const { return uiText_; }
  // The story graph, the endings and the transitions' sounds (assets/config/scenes.json).
  const SceneTable& scenes() const { return scenes_; }
  // Opens the save record by the application identifier; every opening yields the
  // same shared record.
  SaveRecord& openSave(const std::string& appId);
  SaveRecord& save() { return *save_; }

  // Music playbacks that ended by themselves are reported to these listeners, with the
  // playback id, when the host delivers the services' events between ticks.
  void onMusicFinished(const Node& owner, std::string key, std::function<void(int)> fn);
  void offMusicFinished(const Node& owner, const std::string& key);
  // Reports of the ad SDK, web views and share sheet go to these listeners, which pick
  // the reports of their own ids.
  void onServiceEvent(const Node& owner, std::string key,
                      std::function<void(const ServiceEvent&)> fn);
  void offServiceEvent(const Node& owner, const std::string& key);
  // Hands the services' pending events to the game (between ticks).
  void deliverServiceEvents();
  // One step of a host, the same in every host (desktop window, scenario runner): the
  // services' pending events are delivered, `beforeTick` runs (a virtual clock moves by
  // one tick there), then the stage runs one tick. The host draws afterwards.
  void step(const std::function<void()>& beforeTick = nullptr);

 private:
  GameConfig config_;
  SilentServices silent_;
  Services services_;
  AppSettings settings_;
  UiText uiText_;
  SceneTable scenes_;
  SymbolLibrary library_;
  std::unique_ptr<SaveRecord> save_;
  std::unique_ptr<Stage> stage_;
  Signal<int> musicFinished_;
  Signal<const ServiceEvent&> serviceEvent_;
  // The loading: the next step, and the layout files still to read.
  const WallClock* clock_;
  int loadStep_ = 0;
  bool listedLayouts_ = false;
  std::vector<std::string> layoutFiles_;
  size_t nextLayout_ = 0;
  std::unique_ptr<SaveStore> saveOpening_;  // the record's file while it opens
};

// The one volume of the game's sound: 0 when the player switched the sound off (the
// save record's soundd), else 0.4.
inline double volumeOf(bool soundOff) { return soundOff ? 0.0 : 0.4; }

inline Game& gameOf(const Node& node) { return node.stage().context<Game>(); }

// The name of the root clip's symbol.
inline constexpr const char* kRootSymbol = "MainTimeline";

}  // namespace pomrin
