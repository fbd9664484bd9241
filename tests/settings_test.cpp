// The settings screen: the music switch and its saved value, the links, the way back.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "test_support.h"

namespace pomrin {
namespace {

using nlohmann::json;

struct Settings {
  test::TempDir dir;
  std::unique_ptr<ScenarioRunner> runner;
  Settings() {
    runner = std::make_unique<ScenarioRunner>(test::runnerOptions(dir.str()));
    test::ok(*runner, "set ft true");
    test::ok(*runner, "tick 20");
    test::closePromotion(*runner);
    EXPECT_EQ(runner->exec("tap game/setupBtn"), "ok");
    test::ok(*runner, "tick 1");
    test::query(*runner, "events");
  }
  int switchFrame() { return test::query(*runner, "tree myuBtn")["frame"]; }
  std::vector<json> take(const std::string& type) {
    std::vector<json> out;
    for (const json& e : test::query(*runner, "events")) {
      if (e["type"] == type) out.push_back(e);
    }
    return out;
  }
};

TEST(SettingsScreen, MusicSwitchFlipsSaveAndVolumeAtOnce) {
  Settings s;
  EXPECT_EQ(test::query(*s.runner, "state")["screen"], "setup");
  EXPECT_EQ(s.switchFrame(), 1);  // no soundd: sound on
  test::ok(*s.runner, "tap myuBtn");
  EXPECT_EQ(s.switchFrame(), 2);
  EXPECT_EQ(test::query(*s.runner, "state")["save"]["soundd"], true);
  EXPECT_DOUBLE_EQ(s.runner->audio().volume(), 0.0);
  test::ok(*s.runner, "tap myuBtn");
  EXPECT_EQ(s.switchFrame(), 1);
  EXPECT_EQ(test::query(*s.runner, "state")["save"]["soundd"], false);
  EXPECT_DOUBLE_EQ(s.runner->audio().volume(), 0.4);
  EXPECT_EQ(s.take("effect").size(), 2u);  // a click each press
  // The switch shows the saved value on the next visit.
  test::ok(*s.runner, "tap myuBtn");
  test::ok(*s.runner, "tap backBtn");
  test::ok(*s.runner, "tick 2");
  EXPECT_EQ(test::query(*s.runner, "state")["screen"], "game");
  test::ok(*s.runner, "tap game/setupBtn");
  test::ok(*s.runner, "tick 1");
  EXPECT_EQ(s.switchFrame(), 2);
}

TEST(SettingsScreen, LinksOpenTheAddressesOfTheRunningSystem) {
  Settings s;
  test::ok(*s.runner, "tap link_btn1");
  test::ok(*s.runner, "tick 1");
  test::ok(*s.runner, "tap link_btn1");
  auto opened = s.take("open");
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_NE(opened[0]["address"], opened[1]["address"]);  // a fresh address each time
  const std::string site = opened[0]["address"];
  EXPECT_NE(site.find("?"), std::string::npos);
  test::ok(*s.runner, "tap reBtn");
  test::ok(*s.runner, "device iOS");
  test::ok(*s.runner, "tap reBtn");
  opened = s.take("open");
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_NE(opened[0]["address"], opened[1]["address"]);
  EXPECT_EQ(test::query(*s.runner, "state")["screen"], "setup");  // the screen stays
}

}  // namespace
}  // namespace pomrin
