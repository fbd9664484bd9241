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
    runner->exec("set ft true");
    runner->exec("tick 20");
    test::closePromotion(*runner);
    EXPECT_EQ(runner->exec("tap game/setupBtn"), "ok");
    runner->exec("tick 1");
    runner->exec("events");
  }
  int switchFrame() { return json::parse(runner->exec("tree myuBtn"))["frame"]; }
  std::vector<json> take(const std::string& type) {
    std::vector<json> out;
    for (const json& e : json::parse(runner->exec("events"))) {
      if (e["type"] == type) out.push_back(e);
    }
    return out;
  }
};

TEST(SettingsScreen, MusicSwitchFlipsSaveAndVolumeAtOnce) {
  Settings s;
  EXPECT_EQ(json::parse(s.runner->exec("state"))["screen"], "setup");
  EXPECT_EQ(s.switchFrame(), 1);  // no soundd: sound on
  s.runner->exec("tap myuBtn");
  EXPECT_EQ(s.switchFrame(), 2);
  EXPECT_EQ(json::parse(s.runner->exec("state"))["save"]["soundd"], true);
  EXPECT_DOUBLE_EQ(s.runner->audio().volume(), 0.0);
  s.runner->exec("tap myuBtn");
  EXPECT_EQ(s.switchFrame(), 1);
  EXPECT_EQ(json::parse(s.runner->exec("state"))["save"]["soundd"], false);
  EXPECT_DOUBLE_EQ(s.runner->audio().volume(), 0.4);
  EXPECT_EQ(s.take("effect").size(), 2u);  // a click each press
  // The switch shows the saved value on the next visit.
  s.runner->exec("tap myuBtn");
  s.runner->exec("tap backBtn");
  s.runner->exec("tick 2");
  EXPECT_EQ(json::parse(s.runner->exec("state"))["screen"], "game");
  s.runner->exec("tap game/setupBtn");
  s.runner->exec("tick 1");
  EXPECT_EQ(s.switchFrame(), 2);
}

TEST(SettingsScreen, LinksOpenTheAddressesOfTheRunningSystem) {
  Settings s;
  s.runner->exec("tap link_btn1");
  s.runner->exec("tick 1");
  s.runner->exec("tap link_btn1");
  auto opened = s.take("open");
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_NE(opened[0]["address"], opened[1]["address"]);  // a fresh address each time
  const std::string site = opened[0]["address"];
  EXPECT_NE(site.find("?"), std::string::npos);
  s.runner->exec("tap reBtn");
  s.runner->exec("device iOS");
  s.runner->exec("tap reBtn");
  opened = s.take("open");
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_NE(opened[0]["address"], opened[1]["address"]);
  EXPECT_EQ(json::parse(s.runner->exec("state"))["screen"], "setup");  // the screen stays
}

}  // namespace
}  // namespace pomrin
