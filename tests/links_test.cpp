// Outside links: the address each link takes on iOS and on other systems, fresh
// addresses, the load-time check of links.json, and the two self-opening link buttons.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "outside/link_settings.h"
#include "shell/main_timeline.h"
#include "test_support.h"

namespace pomrin {
namespace {

using nlohmann::json;

// Reads the source tree's own config at run time, so expected addresses follow edits to it. If the
// file can't be opened or isn't JSON, the parse throws and the calling test fails.
json configuredLinks() {
  std::ifstream in(std::string(build::kSourceAssetsDir) + "/config/links.json");
  return json::parse(in);
}

// Takes the whole event log and keeps only the "open" events, in the order they happened. The log
// is emptied, so a second call sees only what came after the first, and events of other types are
// lost with it. A test that needs those must call take() itself.
std::vector<std::string> openedAddresses(ScenarioRunner& runner) {
  std::vector<std::string> out;
  for (const json& e : runner.events().take()) {
    if (e["type"] == "open") out.push_back(e["address"]);
  }
  return out;
}

// For each device and link, compares three things: the address worked out here from the JSON, the
// one linkAddress returns, and the one openLink really sends out.
TEST(Links, EachLinkTakesTheValueOfTheRunningSystem) {
  const json cfg = configuredLinks();
  struct Device {
    const char* manufacturer;
    bool ios;
  };
  // The system is recognised by the exact letters "iOS" anywhere in the manufacturer string:
  // "Apple iOS 17.4" counts, while "ios" and "IOS" take the "other" value.
  const std::vector<Device> devices = {{"iOS", true},      {"Apple iOS 17.4", true},
                                       {"Android", false}, {"Linux", false},
                                       {"ios", false},     {"IOS", false}};
  struct Entry {
    Link link;
    const char* key;
    // perSystem means the JSON entry is an object with "ios" and "other" values instead of one
    // string; fresh means the wall clock is appended on opening.
    bool perSystem, fresh;
  };
  const std::vector<Entry> entries = {
      {Link::Review, "review", true, false},     {Link::MakerPage, "maker_page", true, true},
      {Link::Privacy, "privacy", true, false},   {Link::Promotion, "promotion", true, true},
      {Link::Account, "account", false, false},  {Link::Probe, "probe", false, false},
      {Link::AppPage, "app_page", false, false},
  };
  test::TempDir dir;
  ScenarioRunner runner(test::runnerOptions(dir.str()));
  test::ok(runner, "tick 20");
  const Node& from = *runner.stage().rootClip();
  for (const Device& d : devices) {
    SCOPED_TRACE(d.manufacturer);
    runner.device().setManufacturer(d.manufacturer);
    for (const Entry& e : entries) {
      SCOPED_TRACE(e.key);
      std::string expected = e.perSystem ? cfg[e.key][d.ios ? "ios" : "other"] : cfg[e.key];
      // A fresh link with the clock at 1500 is expected to end in "?1500". No tick runs between
      // this reading and the two calls below, so all three must see the same millisecond.
      if (e.fresh) (expected += "?") += std::to_string(runner.stage().wallClockMs());
      EXPECT_EQ(linkAddress(from, e.link), expected);
      // Drops whatever was logged before, so the check after openLink sees that single opening.
      runner.events().take();
      openLink(from, e.link);
      EXPECT_EQ(openedAddresses(runner), std::vector<std::string>{expected});
    }
  }
  // The two values of every per-system link differ, so the choice is visible.
  for (const char* key : {"review", "maker_page", "privacy", "promotion"})
    EXPECT_NE(cfg[key]["ios"], cfg[key]["other"]) << key;
}

TEST(Links, FreshAddressesDifferOnEveryOpening) {
  const json cfg = configuredLinks();
  test::TempDir dir;
  ScenarioRunner runner(test::runnerOptions(dir.str()));
  test::ok(runner, "tick 20");
  const Node& from = *runner.stage().rootClip();
  for (auto [link, key] :
       {std::pair{Link::MakerPage, "maker_page"}, std::pair{Link::Promotion, "promotion"}}) {
    SCOPED_TRACE(key);
    // The clock is read just before each opening, because the opening stamps the address with that
    // same value.
    const int64_t t0 = runner.stage().wallClockMs();
    openLink(from, link);
    // The tick moves the clock on. Without it both openings would carry the same stamp and the
    // inequality below would fail.
    test::ok(runner, "tick 1");
    const int64_t t1 = runner.stage().wallClockMs();
    openLink(from, link);
    // One take collects both openings, oldest first, so index 0 belongs to t0 and index 1 to t1.
    const std::vector<std::string> opened = openedAddresses(runner);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_NE(opened[0], opened[1]);
    // "?" and the wall clock of the opening, in ms.
    const std::string base = cfg[key]["other"].get<std::string>() + "?";
    EXPECT_EQ(opened[0], base + std::to_string(t0));
    EXPECT_EQ(opened[1], base + std::to_string(t1));
  }
  // The others are opened exactly as configured, every time.
  openLink(from, Link::Privacy);
  openLink(from, Link::Privacy);
  // No manufacturer is set in this test, so the runner's default device has to select the "other"
  // values, here and in the loop above.
  const std::vector<std::string> opened = openedAddresses(runner);
  EXPECT_EQ(opened, (std::vector<std::string>{cfg["privacy"]["other"], cfg["privacy"]["other"]}));
}

// A copy of the game's assets whose links.json is replaced.
class BrokenAssets {
 public:
  explicit BrokenAssets(const std::string& links) {
    // The stream is a temporary, closed at the end of this statement, so the replaced file is
    // complete on disk before anyone loads it. Opening it for writing discards the copied content.
    std::ofstream(test::copyOfAssets(dir_) / "config" / "links.json") << links;
  }
  std::string assets() const { return (dir_.path() / "assets").string(); }

 private:
  // Owns the copied tree; the path from assets() is of use only while this object lives.
  test::TempDir dir_;
};

// Each case spoils one thing in an otherwise good configuration, so the reported message can only
// come from that change. Both the loader alone and a full game start must refuse it.
TEST(Links, MissingOrMalformedEntriesStopTheGameAtStart) {
  json good = configuredLinks();
  // Changes a copy and returns its text, leaving the good configuration untouched for the next
  // case.
  auto with = [&](const std::function<void(json&)>& change) {
    json j = good;
    change(j);
    return j.dump();
  };
  // Each pair is the file's text and a fragment the error must contain. A nested value is named
  // with a dot, and replacing the whole "review" object by a string is reported as 'review.ios'
  // missing. A '?' is refused in "maker_page" because that link gets its own "?" and clock value
  // when opened.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"{", "links.json: not valid JSON"},
      {with([](json& j) { j.erase("account"); }), "links.json: missing entry 'account'"},
      {with([](json& j) { j["privacy"].erase("ios"); }), "links.json: missing entry 'privacy.ios'"},
      {with([](json& j) { j["review"] = "https://apps.apple.com/app/id1?action=write-review"; }),
       "links.json: missing entry 'review.ios'"},
      {with([](json& j) { j["probe"] = 5; }), "links.json: entry 'probe' must be a string"},
      {with([](json& j) { j["probe"] = "http://www.example.com/"; }),
       "entry 'probe' is 'http://www.example.com/', not a secure"},
      {with([](json& j) { j["review"]["ios"] = "https://apps.apple.com/app/id0000000000"; }),
       "entry 'review.ios'"},
      {with([](json& j) { j["review"]["other"] = "https://www.example.jp/app"; }),
       "entry 'review.other'"},
      {with([](json& j) { j["maker_page"]["other"] = "https://www.example.jp/?from=app"; }),
       "entry 'maker_page.other' must hold no '?'"},
      {with([](json& j) { j["promotion"]["ios"] = "www.example.jp/promo"; }),
       "entry 'promotion.ios'"},
      {with([](json& j) { j["account"] = "https://exa mple.com/x"; }), "entry 'account'"},
      {with([](json& j) { j["app_page"] = "https://www.example.jp/apps/pomrin2/"; }),
       "entry 'app_page'"},
      {with([](json& j) { j["account"] = "http://msg.example.com/R/pomrin2"; }),
       "entry 'account' is 'http://msg.example.com/R/pomrin2', not a secure"},
      {with([](json& j) { j["privacy"]["other"] = "http://www.example.jp/privacy/"; }),
       "entry 'privacy.other'"},
      {with([](json& j) { j["page_schemes"] = "market"; }), "entry 'page_schemes' must be a list"},
      {with([](json& j) { j["page_schemes"] = json::array({"Market"}); }),
       "entry 'page_schemes' holds '\"Market\"'"},
      {with([](json& j) { j["page_schemes"] = json::array({"file"}); }),
       "entry 'page_schemes' may not list 'file'"},
      {with([](json& j) { j["page_schemes"] = json::array({"intent"}); }),
       "entry 'page_schemes' may not list 'intent'"},
  };
  for (const auto& [text, message] : cases) {
    SCOPED_TRACE(message);
    BrokenAssets assets(text);
    EXPECT_THROW(loadLinkSettings(assets.assets()), std::runtime_error);
    // Saved data goes to its own empty directory; only the assets are the broken ones.
    test::TempDir data;
    GameConfig o = test::runnerOptions(data.str());
    o.assetsDir = assets.assets();
    try {
      ScenarioRunner runner(o);
      // Reached only when the constructor did not throw. An exception of another type is not
      // caught below and fails the test as well.
      ADD_FAILURE() << "the game started";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
      // The message must also name the assets directory in use, so that the faulty file can be
      // found.
      EXPECT_NE(std::string(e.what()).find(assets.assets()), std::string::npos) << e.what();
    }
  }
  // The game's own file is accepted.
  EXPECT_NO_THROW(loadLinkSettings(build::kSourceAssetsDir));
}

// Addresses from a web page reach the system only when they are https:// with a host
// name, or of a scheme the settings list (the game's own list: market, itms-apps).
TEST(Links, AddressesFromAWebPageOpenOnlyWhenSecureOrOfAListedScheme) {
  const LinkSettings& s = linkSettingsOf(build::kSourceAssetsDir);
  // The scheme is compared without regard to case, and a port, query or fragment is fine. A host
  // is required and "localhost" does not count as one. A leading space or an embedded newline
  // refuses the whole address, and a listed scheme with nothing after its colon is refused too.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"https://www.example.jp/app/one", true},
      {"https://www.example.jp", true},
      {"HTTPS://www.example.jp/app/", true},
      {"https://www.example.jp:8443/a?b=c#d", true},
      {"market://details?id=jp.example.two", true},
      {"itms-apps://apps.apple.com/app/id0000000000", true},
      {"http://www.example.jp/app/one", false},
      {"file:///etc/passwd", false},
      {"FILE:///sdcard/x.html", false},
      {"intent://scan/#Intent;scheme=zxing;package=com.example;end", false},
      {"javascript:alert(1)", false},
      {"data:text/html,<b>x</b>", false},
      {"content://com.example.provider/x", false},
      {"tel:0000000000", false},
      {"https://", false},
      {"https:///etc/passwd", false},
      {"https://localhost/", false},
      {" https://www.example.jp/", false},
      {"https://www.example.jp/\nfile:///x", false},
      {"market:", false},
      {"//www.example.jp/", false},
      {"", false},
  };
  for (const auto& [address, allowed] : cases) {
    EXPECT_EQ(pageAddressAllowed(s, address), allowed) << address;
  }
  // Works on a copy, since s refers to settings held elsewhere. With the list emptied, "market" is
  // refused but https still passes: https is a built-in rule and does not depend on the list.
  LinkSettings none = s;
  none.pageSchemes.clear();
  EXPECT_FALSE(pageAddressAllowed(none, "market://details?id=jp.example.two"));
  EXPECT_TRUE(pageAddressAllowed(none, "https://www.example.jp/"));
}

TEST(Links, LinkButtonsOpenOnPressAndShowThePressedLookUntilReleaseOrRollOut) {
  const json cfg = configuredLinks();
  struct Case {
    const char* symbol;
    const char* device;
    std::string address;
  };
  // The first symbol opens the account link, which has one address for all systems; the second
  // opens the privacy link, whose address must change with the device.
  const std::vector<Case> cases = {
      {"シンボル1553コピー_18", "Android", cfg["account"]},
      {"シンボル1553コピー_18", "iOS", cfg["account"]},
      {"シンボル157_218", "Android", cfg["privacy"]["other"]},
      {"シンボル157_218", "iOS 17", cfg["privacy"]["ios"]},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.symbol) + " on " + c.device);
    test::TempDir dir;
    // A new game for each case, so no pressed state or logged event carries over from the last
    // one.
    ScenarioRunner runner(test::runnerOptions(dir.str()));
    test::ok(runner, "tick 20");
    test::ok(runner, std::string("device ") + c.device);
    Stage& stage = runner.stage();
    // The cast is unchecked: it relies on both symbols being created as clips.
    auto* button = static_cast<Clip*>(stage.rootClip()->addChild(stage.create(c.symbol)));
    button->x = 320;
    button->y = 300;
    // Clears events from start-up and placement, so that the count after the press is exact.
    runner.events().take();
    EXPECT_EQ(button->currentLabel(), "off");

    // Press: opens once, shows "on"; no click sound; a release elsewhere does not count.
    stage.pointerDown(320, 300);
    EXPECT_EQ(button->currentLabel(), "on");
    // Takes events of every type, not just openings, so a click sound would make the count two and
    // fail.
    std::vector<json> events = runner.events().take();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], (json{{"type", "open"}, {"address", c.address}}));
    // The pointer stays down for five ticks, showing that the pressed look is held and does not
    // time out.
    test::ok(runner, "tick 5");
    EXPECT_EQ(button->currentLabel(), "on");
    // Release on the button: back to "off".
    stage.pointerUp(320, 300);
    EXPECT_EQ(button->currentLabel(), "off");
    EXPECT_TRUE(runner.events().take().empty());

    // Press again, then the pointer leaves the button: roll-out returns it to "off".
    stage.pointerDown(320, 300);
    EXPECT_EQ(button->currentLabel(), "on");
    // 300 units below the button's position, far enough to be off it while the pointer is still
    // down.
    stage.pointerMove(320, 600);
    EXPECT_EQ(button->currentLabel(), "off");
    stage.pointerUp(320, 600);
    // Covers the press, the roll-out and the release away from the button: one opening in all,
    // made by the press.
    EXPECT_EQ(openedAddresses(runner), std::vector<std::string>{c.address});

    // While "on", a second press is not accepted: only the press after the release opens.
    stage.pointerDown(320, 300);
    stage.pointerDown(320, 300);
    // This also empties the log, so the final count of one belongs to the later press alone and
    // not to a running total.
    EXPECT_EQ(openedAddresses(runner).size(), 1u);
    stage.pointerUp(320, 300);
    stage.pointerDown(320, 300);
    stage.pointerUp(320, 300);
    EXPECT_EQ(openedAddresses(runner).size(), 1u);
  }
}

}  // namespace
}  // namespace pomrin
