#include "shell/game.h"

#include <filesystem>

#include "collection/ending_scene.h"
#include "engine/check.h"
#include "outside/link_settings.h"
#include "shell/clip_classes.h"
#include "story/story_lines.h"

namespace pomrin {

Game::Game(GameConfig config, Services services, const WallClock& clock)
    : config_(std::move(config)),
      services_(silent_.fill(services)),
      settings_(loadAppSettings(config_.assetsDir)) {
  library_.loadPictures((std::filesystem::path(config_.artDir) / "pictures.json").string());
  library_.loadLayoutDir((std::filesystem::path(config_.assetsDir) / "layout").string());
  library_.validate();
  library_.useClasses(gameClipClasses());
  library_.validateClipClasses();
  if (!library_.find(kRootSymbol))
    throw LayoutError("layout: no root symbol '" + std::string(kRootSymbol) + "'");
  checkStoryLines(*this);
  checkEndingLines(*this);
  linkSettingsOf(config_.assetsDir);  // links.json is checked at load
  save_ = std::make_unique<SaveRecord>(SaveStore::open(config_.dataDir));
  stage_ = std::make_unique<Stage>(library_, config_.tickRate, config_.seed);
  stage_->setWallClock(&clock);
  stage_->setContext(this);
}

Game::~Game() { stage_.reset(); }

void Game::start() { stage_->createRoot(kRootSymbol); }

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
