#include "shell/game.h"

#include <algorithm>
#include <filesystem>

#include "collection/ending_scene.h"
#include "engine/check.h"
#include "outside/link_settings.h"
#include "shell/clip_classes.h"
#include "shell/main_timeline.h"
#include "story/story_lines.h"

namespace pomrin {

namespace {

// The game's layout files. Each must be there: a missing file would otherwise show up
// as a symbol missing from some other file.
constexpr const char* kLayoutFiles[] = {
    "album.json", "ending_screen.json", "endings.json",  "epilogue.json", "growth.json",
    "links.json", "opening.json",       "outside.json",  "scenes.json",   "settings.json",
    "shell.json", "sound.json",         "story_box.json"};

void checkLayoutFiles(const std::filesystem::path& dir) {
  for (const char* name : kLayoutFiles) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(dir / name, ec))
      throw LayoutError((dir / name).string() + ": missing (a layout file of the game)");
  }
}

// Every screen the root clip can go to (each label) shows a clip that a layout file
// places on the root for that screen's frames, named as the screen (the album's is
// `alb`, the settings' `setupScreen`), with something in it.
void checkScreens(const SymbolLibrary& library) {
  const SymbolDef* root = library.find(kRootSymbol);
  for (const auto& [label, frame] : root->labels) {
    const std::string name = label == "album" ? "alb" : label == "setup" ? "setupScreen" : label;
    const Placement* screen = nullptr;
    for (const Placement& p : root->children) {
      if (p.name == name && p.kind == Placement::Kind::Symbol && p.first == frame) screen = &p;
    }
    const std::string where = root->file + ": " + kRootSymbol + ": screen '" + label + "' (frame " +
                              std::to_string(frame) + ")";
    if (!screen) {
      throw LayoutError(where + ": no clip '" + name +
                        "' starts there; the screen's layout file must place it with 'extend'");
    }
    const SymbolDef* def = library.find(screen->ref);
    if (!def || def->children.empty())
      throw LayoutError(where + ": its clip '" + screen->ref + "' has nothing in it");
  }
  // The clips on the root that play the music, run the ads and the promotion window.
  for (const char* name : {"startup", "bgmc", "bgmc3", "probe", "adMc", "instMc", "cm"}) {
    if (std::none_of(root->children.begin(), root->children.end(),
                     [&](const Placement& p) { return p.name == name; })) {
      throw LayoutError(root->file + ": " + kRootSymbol + ": no clip '" + name +
                        "'; a layout file must place it with 'extend'");
    }
  }
}

}  // namespace

Game::Game(GameConfig config, Services services, const WallClock& clock)
    : Game(std::move(config), services, clock, InSteps{}) {
  while (!loadStep()) {
  }
}

Game::Game(GameConfig config, Services services, const WallClock& clock, InSteps)
    : config_(std::move(config)),
      services_(silent_.fill(services)),
      settings_(loadAppSettings(config_.assetsDir)),
      uiText_(UiText::load(config_.assetsDir)),
      clock_(&clock) {}

// The steps: the picture list, the layout folder's list, each layout file, the checks of the
// library, the phrases, the clip classes and screens with the scene table and the links, the parts
// of the save record's opening, the stage. Each is a few tens of ms at most on a slow phone.
bool Game::loadStep() {
  enum Step { kPictures, kLayouts, kChecks, kPhrases, kClasses, kSave, kStage, kDone };
  const std::filesystem::path layoutDir = std::filesystem::path(config_.assetsDir) / "layout";
  switch (loadStep_) {
    case kPictures:
      library_.loadPictures((std::filesystem::path(config_.artDir) / "pictures.json").string());
      break;
    case kLayouts:
      // The folder is listed in a turn of its own, then each file is read in one.
      if (!listedLayouts_) {
        checkLayoutFiles(layoutDir);
        layoutFiles_ = SymbolLibrary::layoutFiles(layoutDir.string());
        listedLayouts_ = true;
        return false;
      }
      if (nextLayout_ < layoutFiles_.size()) {
        library_.loadLayoutFile(layoutFiles_[nextLayout_++]);
        return false;
      }
      library_.applyExtensions();
      break;
    case kChecks:
      library_.validate();
      break;
    case kPhrases:
      // The phrases of the texts; an asset folder without them (a test's) sets by the rules
      // alone.
      if (const auto phrases = std::filesystem::path(config_.assetsDir) / "text" / "phrases.json";
          std::filesystem::exists(phrases))
        library_.phrases().load(phrases.string());
      break;
    case kClasses:
      library_.useClasses(gameClipClasses());
      library_.validateClipClasses();
      if (!library_.find(kRootSymbol))
        throw LayoutError("layout: no root symbol '" + std::string(kRootSymbol) + "'");
      checkScreens(library_);
      scenes_ = loadSceneTable(config_.assetsDir, library_);
      if (config_.checkAllStoryAtStart) {
        checkStoryLines(*this);
        checkEndingLines(*this);
      }
      linkSettingsOf(config_.assetsDir);  // links.json is checked at load
      break;
    case kSave:
      // The record's file opens in a few steps of its own (its connection, its schema, its
      // durability, its table, its check, its values).
      if (!saveOpening_) saveOpening_ = SaveStore::beginOpen(config_.dataDir);
      if (!saveOpening_->openStep()) return false;
      save_ = std::make_unique<SaveRecord>(std::move(saveOpening_));
      break;
    case kStage:
      stage_ = std::make_unique<Stage>(library_, config_.tickRate, config_.seed);
      stage_->setWallClock(clock_);
      stage_->setContext(this);
      break;
    default:
      return true;
  }
  return ++loadStep_ == kDone;
}

Game::~Game() { stage_.reset(); }

void Game::start() {
  services_.audio->setVolume(volumeOf(save_->getFlag(key::soundd)));
  stage_->createRoot(kRootSymbol);
}

void Game::onMusicFinished(const Node& owner, std::string key, std::function<void(int)> fn) {
  if (owner.alive()) musicFinished_.add(owner.id(), std::move(key), std::move(fn));
}

void Game::offMusicFinished(const Node& owner, const std::string& key) {
  musicFinished_.remove(owner.id(), key);
}

void Game::onServiceEvent(const Node& owner, std::string key,
                          std::function<void(const ServiceEvent&)> fn) {
  if (owner.alive()) serviceEvent_.add(owner.id(), std::move(key), std::move(fn));
}

void Game::offServiceEvent(const Node& owner, const std::string& key) {
  serviceEvent_.remove(owner.id(), key);
}

void Game::deliverServiceEvents() {
  Stage::Scope scope(*stage_);
  for (int playback : services_.audio->takeFinished()) musicFinished_.emit(*stage_, playback);
  for (ServiceEventSource* source : services_.eventSources) {
    for (const ServiceEvent& e : source->takeEvents(stage_->wallClockMs()))
      serviceEvent_.emit(*stage_, e);
  }
}

void Game::step(const std::function<void()>& beforeTick) {
  // A screen whose pictures are not here yet: nothing moves, no report is handed over, so
  // the screen that is left, its input and the save record stay exactly as they were.
  if (auto* root = dynamic_cast<MainTimeline*>(stage_->rootClip()); root && root->stillWaiting())
    return;
  deliverServiceEvents();
  if (beforeTick) beforeTick();
  stage_->tick();
}

SaveRecord& Game::openSave(const std::string& appId) {
  POMRIN_ASSERT(appId == config_.appId, "the save record is opened by the application identifier");
  (void)appId;
  return *save_;
}

}  // namespace pomrin
