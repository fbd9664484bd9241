// A screen whose pictures have not arrived yet (the browser streams them in packs): the
// root clip's move waits, nothing of the game moves meanwhile, and once the pictures are
// here the game goes on exactly as if they had always been.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>

#include "shell/main_timeline.h"
#include "test_support.h"

namespace pomrin {
namespace {

using nlohmann::json;

// The screens named in `missing` are not here until arrive() is called.
class StreamedContent : public ContentService {
 public:
  explicit StreamedContent(std::set<std::string> missing) : missing_(std::move(missing)) {}
  bool ready(const std::string& screen) override { return !missing_.contains(screen); }
  void want(const std::string& screen) override { wanted.push_back(screen); }
  void arrive(const std::string& screen) { missing_.erase(screen); }
  std::vector<std::string> wanted;

 private:
  std::set<std::string> missing_;
};

MainTimeline& mainOf(ScenarioRunner& r) {
  return static_cast<MainTimeline&>(*r.stage().rootClip());
}

// The state without the wall clock, which runs on while the game waits.
json gameState(ScenarioRunner& r) {
  json s = test::query(r, "state");
  s.erase("clock");
  return s;
}

TEST(ContentWait, TheOpeningWaitsForItsPicturesThenPlaysAsIfTheyHadBeenThere) {
  // The same seed, once with everything there and once with the opening streamed in late.
  test::TempDir readyDir, lateDir;
  ScenarioRunner ready(test::runnerOptions(readyDir.str()));
  StreamedContent content({"op"});
  ScenarioRunner streamed(test::runnerOptions(lateDir.str()), nullptr, &content);

  test::ok(streamed, "tick 60");
  json waiting = gameState(streamed);
  EXPECT_EQ(waiting["screen"], "");  // still the start-up's title
  EXPECT_EQ(content.wanted, std::vector<std::string>{"op"});
  EXPECT_EQ(mainOf(streamed).waitingFor(), "op");
  // Nothing moves while it waits: no tick, no write, a tap changes nothing.
  test::ok(streamed, "tick 30");
  test::ok(streamed, "tap startup/title");
  test::ok(streamed, "tick 30");
  EXPECT_EQ(gameState(streamed), waiting);

  content.arrive("op");
  const int64_t waitedAt = waiting["tick"];
  test::ok(ready, "tick " + std::to_string(waitedAt + 90));
  test::ok(streamed, "tick 90");
  EXPECT_EQ(mainOf(streamed).waitingFor(), "");
  EXPECT_EQ(gameState(streamed), gameState(ready));
  EXPECT_EQ(test::query(streamed, "tree op"), test::query(ready, "tree op"));
}

TEST(ContentWait, TheGrowthScreenStaysAsItIsUntilTheAlbumIsHere) {
  test::TempDir dir;
  StreamedContent content({"album"});
  ScenarioRunner r(test::runnerOptions(dir.str()), nullptr, &content);
  test::ok(r, "set ft true");
  test::ok(r, "tick 16");
  test::closePromotion(r);
  test::ok(r, "tick 200");  // items have appeared and wander
  ASSERT_EQ(gameState(r)["screen"], "game");

  test::ok(r, "tap game/albumBtn");
  test::ok(r, "tick 1");
  const json before = gameState(r);
  const json items = test::query(r, "tree game");
  test::ok(r, "tick 120");
  EXPECT_EQ(gameState(r), before);
  EXPECT_EQ(test::query(r, "tree game"), items);  // the items stand still, none appears
  EXPECT_EQ(content.wanted, std::vector<std::string>{"album"});

  content.arrive("album");
  test::ok(r, "tick 2");
  EXPECT_EQ(gameState(r)["screen"], "album");
  // Leaving the album needs nothing that is missing: no second wait.
  EXPECT_EQ(content.wanted.size(), 1u);
}

}  // namespace
}  // namespace pomrin
