// Start-up: the root clip's screens and flags, the `ct` default and the routing by `ft`.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/probe.h"
#include "app/scenario_runner.h"
#include "shell/game.h"
#include "shell/main_timeline.h"
#include "test_support.h"

namespace pomrin {
namespace {

using nlohmann::json;

// The browser loads the game in small steps between its turns; the game that comes out
// is the one the constructor loads at once (its record too, read or kept aside), and a
// broken file stops it with the same message.
TEST(Startup, AGameLoadedInStepsIsTheGameLoadedAtOnce) {
  using Damage = std::function<void(const std::filesystem::path&)>;
  // What the data folder holds before the start.
  const std::vector<std::pair<const char*, Damage>> records = {
      {"no record", [](const std::filesystem::path&) {}},
      {"a record with progress",
       [](const std::filesystem::path& d) {
         SaveRecord so(SaveStore::open(d.string()));
         so.setFlag(key::ft, true);
         so.setInt(key::lev, 3);
         so.setTime(key::ct, 5000);
         so.flush();
       }},
      {"a damaged record",
       [](const std::filesystem::path& d) { std::ofstream(d / "save.sqlite3") << "not a record"; }},
  };
  const std::vector<std::pair<const char*, Damage>> cases = {
      {"the game's own files", [](const std::filesystem::path&) {}},
      {"a layout file gone",
       [](const std::filesystem::path& a) { std::filesystem::remove(a / "layout/links.json"); }},
      {"a layout file broken",
       [](const std::filesystem::path& a) { std::ofstream(a / "layout/shell.json") << "{"; }},
      {"the phrases broken",
       [](const std::filesystem::path& a) { std::ofstream(a / "text/phrases.json") << "[1]"; }},
  };
  for (const auto& [name, damage] : cases) {
    for (const auto& [recordName, record] : records) {
      if (std::string(name) != "the game's own files" && std::string(recordName) != "no record")
        continue;
      SCOPED_TRACE(std::string(name) + ", " + recordName);
      test::TempDir dir;
      const auto assets = test::copyOfAssets(dir);
      damage(assets);
      VirtualClock clock(1'700'000'000'000);
      auto run = [&](bool inSteps, const std::string& data) -> std::string {
        std::filesystem::create_directories(data);
        record(data);
        GameConfig o = test::runnerOptions(data);
        o.assetsDir = assets.string();
        std::unique_ptr<Game> game;
        try {
          if (inSteps) {
            game = std::make_unique<Game>(o, Services{}, clock, Game::InSteps{});
            while (!game->loadStep()) {
            }
          } else {
            game = std::make_unique<Game>(o, Services{}, clock);
          }
        } catch (const std::runtime_error& e) {
          return std::string("stopped: ") + e.what();
        }
        game->start();
        for (int i = 0; i < 90; ++i) game->step();
        const bool keptAside = !game->save().store().movedAside().empty();
        return stateAnswer(*game) + treeAnswer(*game, "") + (keptAside ? " kept aside" : "");
      };
      const std::string atOnce = run(false, (dir.path() / "a").string());
      EXPECT_EQ(run(true, (dir.path() / "b").string()), atOnce);
      EXPECT_EQ(atOnce.rfind("stopped: ", 0) == 0, std::string(name) != "the game's own files")
          << atOnce.substr(0, 300);
      // The record was opened, not replaced by a fresh one.
      const std::string r = recordName;
      EXPECT_EQ(atOnce.find(" kept aside") != std::string::npos, r == "a damaged record");
      EXPECT_EQ(atOnce.find("\"lev\":3") != std::string::npos, r == "a record with progress")
          << atOnce.substr(0, 300);
    }
  }
}

TEST(Startup, RoutesByFtAndRepairsCt) {
  struct Case {
    const char* name;
    bool hasFt, ft;
    std::optional<double> ct;
    const char* screen;
    double ctAfter;
  };
  const std::vector<Case> cases = {
      {"fresh install", false, false, std::nullopt, "op", 1800},
      {"first run not over", true, false, 5000, "op", 5000},
      {"ft set", true, true, std::nullopt, "game", 1800},
      {"ct zero", true, true, 0, "game", 1800},
      {"ct negative", true, true, -5, "game", 1800},
      {"ct kept", true, true, 5000, "game", 5000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    {
      SaveRecord so(SaveStore::open(dir.str()));
      if (c.hasFt) so.setFlag(key::ft, c.ft);
      if (c.ct) so.setTime(key::ct, *c.ct);
      so.flush();
    }
    ScenarioRunner runner(test::runnerOptions(dir.str()));
    json before = test::query(runner, "state");
    EXPECT_EQ(before["screen"], "");
    EXPECT_EQ(before["frame"], 1);
    EXPECT_EQ(runner.exec("tick 30"), "ok");
    json s = test::query(runner, "state");
    EXPECT_EQ(s["screen"], c.screen);
    EXPECT_EQ(s["save"]["ct"], c.ctAfter);
    // The promotion window of the first growth screen takes the launch's opf.
    EXPECT_EQ(s["flags"]["opf"], std::string(c.screen) == "op");
    // The default is flushed at once: it is there after a kill.
    EXPECT_EQ(SaveRecord(SaveStore::open(dir.str())).getTime(key::ct), c.ctAfter);
  }
}

TEST(Startup, StartupClipTakesItsFifteenFramesThenSetsTheAudioMode) {
  test::TempDir dir;
  ScenarioRunner runner(test::runnerOptions(dir.str()));
  test::ok(runner, "tick 13");
  EXPECT_EQ(test::query(runner, "state")["frame"], 1);
  // Nothing but the saved volume, applied at launch before anything can play.
  EXPECT_EQ(runner.exec("events"), R"([{"type":"volume","value":0.4}])");
  test::ok(runner, "tick 1");
  EXPECT_EQ(test::query(runner, "state")["screen"], "op");
  // The ambient mode comes before anything plays.
  json events = test::query(runner, "events");
  ASSERT_GE(events.size(), 1u);
  EXPECT_EQ(events[0]["type"], "audio_mode");
  for (size_t i = 1; i < events.size(); ++i) EXPECT_NE(events[i]["type"], "audio_mode");
}

TEST(Startup, RootClipHasThirtyOneScreensOnItsScriptedFrames) {
  test::TempDir dir;
  ScenarioRunner runner(test::runnerOptions(dir.str()));
  const SymbolDef& root = runner.stage().rootClip()->def();
  std::vector<int> frames;
  for (const auto& [label, frame] : root.labels) frames.push_back(frame);
  std::sort(frames.begin(), frames.end());
  std::vector<int> expected = {6, 11, 21, 31};
  for (int f = 41; f <= 166; f += 5) expected.push_back(f);
  expected.push_back(172);
  EXPECT_EQ(frames, expected);
  // Every screen frame stops the root clip.
  auto& main = static_cast<MainTimeline&>(*runner.stage().rootClip());
  for (const char* screen : {"album", "end9", "ending2"}) {
    main.gotoAndPlay(screen);
    EXPECT_FALSE(main.playing()) << screen;
  }
}

TEST(Runner, CommandsAnswerOneLineAndReportErrors) {
  test::TempDir dir;
  ScenarioRunner runner(test::runnerOptions(dir.str()));
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"tick 2", "ok"},
      {"wait 100", "ok"},
      {"clock -30", "ok"},
      {"tick -1", "error: tick takes a count of 0 or more"},
      {"frobnicate", "error: unknown command 'frobnicate'"},
      {"tap nowhere", "error: no visible node 'nowhere'"},
      {"swipe up", "error: swipe takes left, right or none"},
      {"set nokey 1", "error: no save key 'nokey'"},
      {"set ft maybe", "error: a flag is true or false"},
      {"drag 1 2 3", "error: drag takes X1 Y1 X2 Y2 [STEPS]"},
      {"device iOS", "ok"},
  };
  for (const auto& [cmd, answer] : cases) EXPECT_EQ(runner.exec(cmd), answer) << cmd;
  json s = test::query(runner, "state");
  EXPECT_EQ(s["tick"], 5);  // 2 + the three ticks of 100 ms
  // 5 ticks of 1000/30 ms, minus 30 s away.
  EXPECT_EQ(s["clock"], 1'700'000'000'000 + 166 - 30'000);
  EXPECT_EQ(runner.device().manufacturer(), "iOS");
}

// A host that has none of the services (no audio, links, ads, web views, share sheet,
// capture) still runs the game: the game fills each with a silent stand-in, so no game
// code meets a missing service.
TEST(Startup, AHostWithNoServicesRunsTheGameOnSilentStandIns) {
  struct FixedClock : WallClock {
    int64_t nowMs() const override { return 1'700'000'000'000; }
  } clock;
  test::TempDir dir;
  Game game(test::runnerOptions(dir.str()), Services{}, clock);
  const Services& sv = game.services();
  for (const void* s : {static_cast<const void*>(sv.audio), static_cast<const void*>(sv.links),
                        static_cast<const void*>(sv.device), static_cast<const void*>(sv.ads),
                        static_cast<const void*>(sv.capture), static_cast<const void*>(sv.web),
                        static_cast<const void*>(sv.share)})
    EXPECT_NE(s, nullptr);
  EXPECT_FALSE(sv.ads->supported());
  game.start();
  game.save().setFlag(key::ft, true);
  // Through the opening's start, then onto the growth screen with its ads and windows.
  for (int i = 0; i < 300; ++i) game.step();
  auto& root = dynamic_cast<MainTimeline&>(*game.stage().rootClip());
  root.gotoScreen("game");
  for (int i = 0; i < 300; ++i) game.step();
  EXPECT_EQ(root.currentLabel(), "game");
}

}  // namespace
}  // namespace pomrin
