// Determinism: a fixed seed and a scripted session end in the same `state` and `tree`
// on every run, and the hash of both matches the golden value of this build of the
// game. A change that alters the game's content or rules on purpose changes the hash:
// the failure prints the new value to put in kGolden.
#include <gtest/gtest.h>

#include <cstdio>

#include "growth/growth_screen.h"
#include "growth/item.h"
#include "story/event_scene.h"
#include "test_support.h"

namespace pomrin {
namespace {

constexpr uint64_t kGolden = 0x75ba018aed3236d6;

// 64-bit FNV-1a.
uint64_t hashOf(const std::string& text) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return h;
}

std::string screenOf(ScenarioRunner& r) { return test::query(r, "state")["screen"]; }

// One release away from every button, then a few ticks.
void release(ScenarioRunner& r) {
  test::ok(r, "down 320 120");
  test::ok(r, "up 320 120");
  test::ok(r, "tick 3");
}

// A fresh install: the opening released through, the growth screen with swipes across
// its items up to the first level-up, that level's scene played through, the album and the settings
// screen opened and left, the app sent to the background and back. Returns the final state and
// tree.
std::string session(uint64_t seed) {
  test::TempDir dir;
  ScenarioRunner r(test::runnerOptions(dir.str(), seed));
  test::ok(r, "tick 30");
  for (int i = 0; i < 400 && screenOf(r) == "op"; ++i) release(r);
  test::ok(r, "tick 60");
  test::closePromotion(r);
  test::ok(r, "tap game/tyu1/cmwind_btn");  // the first run's hint
  for (int i = 0; i < 30; ++i) {
    auto* screen = dynamic_cast<GrowthScreen*>(r.find("game"));
    if (!screen || !screen->visible || screen->items().empty()) break;
    const Item& item = *screen->items()[static_cast<size_t>(i) % screen->items().size()];
    const int x = static_cast<int>(item.x), y = static_cast<int>(item.y);
    test::ok(r, "drag " + std::to_string(x - 50) + " " + std::to_string(y) + " " +
                    std::to_string(x + 50) + " " + std::to_string(y) + " 20");
    test::ok(r, "tick 40");
  }
  // The level-up's scene: released through to its choice, cute chosen, released back.
  EXPECT_EQ(screenOf(r), "def");
  auto* scene = dynamic_cast<EventScene*>(r.find("def"));
  if (!scene) return "";
  for (int i = 0; i < 200 && scene->currentFrame() != scene->choiceFrame(); ++i) release(r);
  test::ok(r, "tap def/tyu2/cmwind_btn");
  test::ok(r, "tap def/cubtn");
  for (int i = 0; i < 200 && screenOf(r) == "def"; ++i) release(r);
  test::ok(r, "tick 30");
  test::ok(r, "tap game/albumBtn");
  test::ok(r, "tick 60");
  test::ok(r, "tap alb/backBtn");
  test::ok(r, "tick 60");
  test::ok(r, "tap game/setupBtn");
  test::ok(r, "tick 60");
  test::ok(r, "deactivate");
  test::ok(r, "clock 1700000600");
  test::ok(r, "activate");
  test::ok(r, "tick 90");
  EXPECT_EQ(screenOf(r), "setup");
  return test::query(r, "state").dump() + "\n" + test::query(r, "tree").dump();
}

TEST(Determinism, ASeededSessionEndsInTheSameStateAndTreeEveryRun) {
  const std::string first = session(7);
  const std::string second = session(7);
  ASSERT_EQ(first, second);
  // The seed matters: another one places other items.
  EXPECT_NE(hashOf(session(8)), hashOf(first));
  char hex[32];
  std::snprintf(hex, sizeof hex, "0x%016llx", static_cast<unsigned long long>(hashOf(first)));
  EXPECT_EQ(hashOf(first), kGolden) << "this build's hash is " << hex;
}

}  // namespace
}  // namespace pomrin
