// The album's share button, the cross-promotion window over the growth screen and the
// reachability probe, on the simulated share sheet and web views.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "growth/growth_screen.h"
#include "outside/cross_promotion.h"
#include "outside/link_settings.h"
#include "outside/reachability_probe.h"
#include "outside/share_button.h"
#include "platform/sdl/screenshot.h"
#include "shell/app_settings.h"
#include "shell/main_timeline.h"
#include "test_support.h"

namespace pomrin {
namespace {

using nlohmann::json;

// Drives whole launches of the game through a ScenarioRunner and checks what the share button, the
// promotion window and the reachability probe do to the stage and what events they emit. Launch
// builds a runner on a data folder, applies commands, ticks, and offers shortcuts to the clips
// under the root; AlbumRun carries on from there to the album screen. Simulated answers from the
// share sheet or a web view arrive on a later tick, so the tests look at the state before and
// after a single tick. Events pile up in the runner until they are taken, so what a check sees
// depends on when the queue was last emptied.
struct Launch {
  test::TempDir ownDir;
  // Declared after ownDir because its initialiser may read ownDir.str(). Members are destroyed in
  // reverse order, so the runner also goes before the temporary folder it works in.
  std::string dir;
  std::unique_ptr<ScenarioRunner> runner;
  // A launch on a data folder (its own unless given); `before` are runner commands
  // given before the first tick.
  explicit Launch(const std::vector<std::string>& before = {"set ft true"}, int ticks = 20,
                  std::string dataDir = "")
      : dir(dataDir.empty() ? ownDir.str() : dataDir) {
    runner = std::make_unique<ScenarioRunner>(test::runnerOptions(dir));
    // Commands run before any tick, so the switches for failing or missing services are already in
    // place when the first frames ask for them.
    for (const std::string& c : before) EXPECT_EQ(runner->exec(c), "ok") << c;
    test::ok(*runner, "tick " + std::to_string(ticks));
  }
  MainTimeline& root() { return static_cast<MainTimeline&>(*runner->stage().rootClip()); }
  CrossPromotion* cm() { return root().childAs<CrossPromotion>("cm"); }
  GrowthScreen* game() { return root().childAs<GrowthScreen>("game"); }
  ReachabilityProbe& probe() { return *root().childAs<ReachabilityProbe>("probe"); }
  std::string screen() { return root().currentLabel(); }
  // True only when both controls are visible, so a false result alone does not show that both are
  // hidden.
  bool controlsShown() {
    return game()->child("albumBtn")->visible && game()->child("movead")->visible;
  }
  const LinkSettings& links() { return linkSettingsOf(test::runnerOptions(dir).assetsDir); }
  // Empties the whole queue even when a type is given: events of other types are dropped, not kept
  // for a later call. A test that needs two types from the same stretch has to take everything
  // once and filter it itself.
  std::vector<json> take(const std::string& type = "") {
    std::vector<json> out;
    for (json& e : runner->events().take()) {
      if (type.empty() || e["type"] == type) out.push_back(std::move(e));
    }
    return out;
  }
  // The web views made for the promotion window's rectangle, among some events.
  static std::vector<json> promoViews(const std::vector<json>& all) {
    std::vector<json> out;
    for (const json& e : all) {
      // The exact rectangle is what tells the promotion view from the probe's view, which is
      // created in the same launch with another rectangle.
      if (e["type"] == "web_create" && e["rect"] == json::array({52.0, 320.0, 540.0, 450.0}))
        out.push_back(e);
    }
    return out;
  }
  void release() {
    test::ok(*runner, "down 20 320");
    test::ok(*runner, "up 20 320");
  }
};

// [SECTION] Share

struct AlbumRun : Launch {
  // The argument is taken by value so that "set ft true" can be put in front of it before the base
  // is built. A test therefore passes only its own extra commands, and they run after that one.
  explicit AlbumRun(std::vector<std::string> before = {})
      : Launch([&] {
          before.insert(before.begin(), "set ft true");
          return before;
        }()) {
    // The promotion window opens in such a launch and hides the album button, so it has to be
    // closed before the button can be tapped.
    test::ok(*runner, "tap cm/cmwind_btn");
    EXPECT_EQ(runner->exec("tap game/albumBtn"), "ok");
    test::ok(*runner, "tick 1");
    EXPECT_EQ(screen(), "album");
    // The cast gives null when the path is missing or names another kind of node. EXPECT_NE does
    // not stop the constructor, which is why a test may check the pointer again before using it.
    button = dynamic_cast<ShareButton*>(runner->find("alb/shareBtn"));
    EXPECT_NE(button, nullptr);
    // Throws away the events of the launch and the walk to the album, so a test's first take()
    // holds only what its own press caused.
    take();
  }
  // Sends only the pointer down at the button's centre. Sharing starts on the press, and keeping
  // the release apart lets the tests look at the pressed look and the open sheet in between.
  void press() {
    const Rect r = button->stageBounds();
    runner->stage().pointerDown(r.x + r.w / 2, r.y + r.h / 2);
  }
  void releaseOnButton() {
    const Rect r = button->stageBounds();
    runner->stage().pointerUp(r.x + r.w / 2, r.y + r.h / 2);
  }
  ShareButton* button = nullptr;
};

std::string expectedShareText(const std::string& appPage) {
  return "ボーイッシュな女の子を可愛らしく成長させよう！アプリ「育成！ポムリン２」→ " + appPage +
         " #ポムリン２";
}

TEST(Share, SendsTheAlbumPictureAndTheFixedTextAndEveryEndLetsGo) {
  // Each way the sheet can end gets a fresh launch, since the outcome is set by a command before
  // the first tick.
  for (const char* end : {"completed", "closed", "cancelled", "failed"}) {
    SCOPED_TRACE(end);
    AlbumRun a({std::string("share ") + end});
    ASSERT_NE(a.button, nullptr);
    EXPECT_EQ(a.button->currentLabel(), "off");
    a.press();
    EXPECT_EQ(a.button->currentLabel(), "on");
    const std::vector<json> asked = a.take();
    // Exactly two events in this order: the click sound, then the share request. The comparisons
    // below index into the list, hence the ASSERT.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], (json{{"type", "effect"}, {"sound", "ClickSE"}}));
    const std::string text = expectedShareText(a.links().appPage);
    EXPECT_EQ(asked[1]["type"], "share");
    EXPECT_EQ(asked[1]["text"], text);
    EXPECT_EQ(asked[1]["link"], text);
    EXPECT_EQ(asked[1]["image"], json::array({640, 820}));
    // The picture held while the sheet is open is the album on white: not a blank page.
    ASSERT_EQ(a.button->bmd.width, 640);
    ASSERT_EQ(a.button->bmd.height, 820);
    // Counts pixels with at least one colour channel below 255, leaving alpha out. The picture has
    // 640 * 820 = 524800 pixels, so more than 262400 of them must differ from white.
    size_t coloured = 0;
    for (size_t i = 0; i + 3 < a.button->bmd.rgba.size(); i += 4) {
      if (a.button->bmd.rgba[i] != 255 || a.button->bmd.rgba[i + 1] != 255 ||
          a.button->bmd.rgba[i + 2] != 255)
        ++coloured;
    }
    EXPECT_GT(coloured, 640u * 820u / 2);
    // A non-zero value marks a sheet still open; it goes back to 0 together with the release of
    // the picture when the sheet ends.
    EXPECT_NE(a.button->sharing, 0);

    test::ok(*a.runner, "tick 1");  // the sheet's end
    EXPECT_TRUE(a.button->bmd.empty());
    EXPECT_EQ(a.button->sharing, 0);
    EXPECT_EQ(a.screen(), "album");

    // Release: the resting look, and the next press shares again.
    a.releaseOnButton();
    EXPECT_EQ(a.button->currentLabel(), "off");
    a.press();
    EXPECT_EQ(a.take("share").size(), 1u);
    test::ok(*a.runner, "tick 1");
    EXPECT_EQ(a.button->sharing, 0);
  }
}

// The shared picture holds no half buttons: the controls its lower edge would cut (the
// album's back and share buttons, the viewer's back button) are left out of it, and are
// back on the screen after the capture. With a picture shown and without.
TEST(Share, ThePictureHoldsNoHalfButtons) {
  for (bool viewing : {false, true}) {
    SCOPED_TRACE(viewing ? "a picture shown" : "the pages");
    AlbumRun a({"share completed"});
    if (viewing) {
      test::ok(*a.runner, "tap alb/level1/em1");
      test::ok(*a.runner, "tick 10");
      // The viewer has to be open before the press, or the second pass would only repeat the first
      // one.
      ASSERT_GT(a.runner->find("alb/plf")->visible ? 1 : 0, 0);
    }
    a.press();
    ASSERT_EQ(a.button->bmd.height, 820);
    // A copy of its own, so the comparison does not depend on how long the button keeps its
    // picture.
    const Image shared = a.button->bmd;
    std::vector<std::string> cut = {"alb/backBtn", "alb/shareBtn"};
    if (viewing) cut.push_back("alb/plf/backMc");
    // The same capture with those controls taken away by hand is the same picture.
    for (const std::string& path : cut) {
      Node* n = a.runner->find(path);
      ASSERT_NE(n, nullptr) << path;
      // Checked before the node is hidden by hand, as this is the only point where the button's
      // own restoring of its controls can be seen.
      EXPECT_TRUE(n->visible) << path << " is back after the capture";
      n->visible = false;
    }
    StageCapture capture(build::kBuiltArtDir, loadFontFiles(build::kSourceAssetsDir));
    // Captured at the size of the shared picture with no tick in between, so the two byte arrays
    // can be compared pixel for pixel.
    const Image without = capture.capture(*a.runner->find("alb"), 640, 820);
    EXPECT_TRUE(shared.rgba == without.rgba);
    for (const std::string& path : cut) a.runner->find(path)->visible = true;
  }
}

// The share text is data (settings.json's share.text), checked at load.
TEST(Share, TheTextComesFromTheSettingsWithTheAppPagePutIn) {
  const AppSettings game = loadAppSettings(build::kSourceAssetsDir);
  EXPECT_EQ(game.shareTextWith("www.example.jp/apps/pomrin2/"),
            expectedShareText("www.example.jp/apps/pomrin2/"));
  // The placeholder must occur exactly once: a text with none or with two is refused when the
  // settings load.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"Grow her! {app_page} #tag", true},
      {"{app_page}", true},
      {"no page here", false},
      {"{app_page} twice {app_page}", false},
  };
  for (const auto& [text, good] : cases) {
    SCOPED_TRACE(text);
    test::TempDir dir;
    std::filesystem::create_directories(dir.path() / "config");
    std::ifstream in(std::string(build::kSourceAssetsDir) + "/config/settings.json");
    // Starts from the real settings and changes only share.text, so a refusal can come from
    // nothing but that value.
    json j = json::parse(in);
    j["share"]["text"] = text;
    std::ofstream(dir.path() / "config" / "settings.json") << j.dump();
    if (good) {
      std::string expected = text;
      // 10 is the length of "{app_page}", so "Grow her! {app_page} #tag" becomes "Grow her! P
      // #tag".
      expected.replace(expected.find("{app_page}"), 10, "P");
      EXPECT_EQ(loadAppSettings(dir.str()).shareTextWith("P"), expected);
    } else {
      try {
        loadAppSettings(dir.str());
        ADD_FAILURE() << "accepted";
      } catch (const std::runtime_error& e) {
        // The message must name both the file and the key, so whoever edits the settings can find
        // the bad value.
        EXPECT_NE(std::string(e.what()).find("settings.json: 'share.text'"), std::string::npos)
            << e.what();
      }
    }
  }
}

TEST(Share, ChangesNoSaveKey) {
  AlbumRun a;
  const json before = test::query(*a.runner, "state")["save"];
  a.press();
  // Long enough for the sheet to open and end, so the comparison covers the whole share and not
  // just the press.
  test::ok(*a.runner, "tick 3");
  EXPECT_EQ(test::query(*a.runner, "state")["save"], before);
}

TEST(Share, WithoutAShareSheetOnlyTheClickAndThePressedLook) {
  AlbumRun a({"share supported off"});
  a.press();
  EXPECT_EQ(a.button->currentLabel(), "on");
  // Compares the complete list, so an attempted share request would fail here as well as a missing
  // click.
  EXPECT_EQ(a.take(), (std::vector<json>{{{"type", "effect"}, {"sound", "ClickSE"}}}));
  EXPECT_TRUE(a.button->bmd.empty());
  EXPECT_EQ(a.button->sharing, 0);
  // A roll-out gives the resting look back.
  a.runner->stage().pointerMove(10, 10);
  EXPECT_EQ(a.button->currentLabel(), "off");
}

// [SECTION] Cross-promotion window

TEST(Promotion, OpensOncePerLaunchOnTheFirstGrowthScreen) {
  Launch a;
  ASSERT_NE(a.cm(), nullptr);
  // Frame 3 is the open window and frame 1 its resting state; the tests below use the same two
  // numbers.
  EXPECT_EQ(a.cm()->currentFrame(), 3);
  EXPECT_TRUE(a.root().cmw);
  EXPECT_FALSE(a.root().opf);
  EXPECT_FALSE(a.controlsShown());
  const std::vector<json> all = a.take();
  const std::vector<json> views = Launch::promoViews(all);
  ASSERT_EQ(views.size(), 1u);
  const int view = views[0]["view"];
  EXPECT_EQ(a.cm()->webView, view);
  // The promotion page of the running system, with the time it opened.
  const std::string page = a.links().promotion.other + "?";
  bool loaded = false;
  for (const json& e : all) {
    if (e["type"] == "web_load" && e["view"] == view) {
      const std::string address = e["address"];
      // ASSERT guards the parse that follows: what is left after the page and its "?" must start
      // with a number, or std::stoll throws.
      ASSERT_EQ(address.substr(0, page.size()), page);
      const int64_t at = std::stoll(address.substr(page.size()));
      EXPECT_GT(at, 1'700'000'000'000);
      // The upper bound is the runner's own clock, read after the window opened, so the stamp
      // cannot lie ahead of it.
      EXPECT_LE(at, test::query(*a.runner, "state")["clock"].get<int64_t>());
      loaded = true;
    }
  }
  EXPECT_TRUE(loaded);

  // Closed by its button: controls back, view gone, rest.
  ASSERT_EQ(a.runner->exec("tap cm/cmwind_btn"), "ok");
  EXPECT_EQ(a.cm()->currentFrame(), 1);
  EXPECT_FALSE(a.root().cmw);
  EXPECT_TRUE(a.controlsShown());
  EXPECT_EQ(a.take("web_dispose"), (std::vector<json>{{{"type", "web_dispose"}, {"view", view}}}));
  EXPECT_EQ(a.runner->web().openViews(), 0u);

  // Leaving the growth screen and coming back in the same launch: not again.
  ASSERT_EQ(a.runner->exec("tap game/albumBtn"), "ok");
  test::ok(*a.runner, "tick 1");
  ASSERT_EQ(a.screen(), "album");
  a.root().gotoScreen("game");
  // More ticks than the 20 in which the window opened at launch, so a second opening would have
  // had time to show.
  test::ok(*a.runner, "tick 30");
  EXPECT_EQ(a.cm()->currentFrame(), 1);
  EXPECT_TRUE(Launch::promoViews(a.take()).empty());
  EXPECT_TRUE(a.controlsShown());
}

TEST(Promotion, NotInALaunchThatPlayedTheOpeningButInTheNextLaunch) {
  test::TempDir dir;
  {
    // Without "set ft true" this launch starts on the opening. The inner scope ends the launch
    // before the next one opens the same folder.
    Launch a({"set lev 0"}, 20, dir.str());
    ASSERT_EQ(a.screen(), "op");
    test::ok(*a.runner, "tick 60");
    // The limit of 100 presses turns an opening that never ends into a failed assertion below
    // instead of an endless loop.
    for (int i = 0; i < 100 && a.screen() == "op"; ++i) a.release();
    ASSERT_EQ(a.screen(), "game");
    test::ok(*a.runner, "tick 30");
    EXPECT_EQ(a.cm()->currentFrame(), 1);
    EXPECT_TRUE(Launch::promoViews(a.take()).empty());
    ASSERT_EQ(a.runner->exec("tap game/tyu1/cmwind_btn"),
              "ok");  // the first-run hint ends the first run
  }
  // No commands this time: what differs from the first launch comes only from what that one saved
  // in the folder.
  Launch next({}, 20, dir.str());
  ASSERT_EQ(next.screen(), "game");
  EXPECT_EQ(next.cm()->currentFrame(), 3);
  EXPECT_EQ(Launch::promoViews(next.take()).size(), 1u);
}

TEST(Promotion, EveryWayItClosesAndWhatItGivesBack) {
  struct Case {
    const char* name;
    std::vector<std::string> before;
    // Also decides how many web_dispose events are expected: one for a view that was made, none
    // otherwise.
    bool webView;        // a view was made
    bool controlsAfter;  // the growth controls shown again
  };
  const std::vector<Case> cases = {
      {"close button", {"set ft true"}, true, true},
      {"page fails to load", {"set ft true", "web fail"}, true, true},
      {"Reset", {"set ft true"}, true, false},
      {"no web views, close button", {"set ft true", "web supported off"}, false, true},
      {"no web views, Reset", {"set ft true", "web supported off"}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Stops at 15 ticks, when the window is open but its page has not answered yet. In the failing
    // case the answer comes with the single tick further down.
    Launch a(c.before, 15);  // the window has just opened
    ASSERT_EQ(a.cm()->currentFrame(), 3);
    EXPECT_FALSE(a.controlsShown());
    EXPECT_TRUE(a.root().cmw);
    EXPECT_EQ(Launch::promoViews(a.take()).size(), c.webView ? 1u : 0u);
    EXPECT_NE(a.runner->find("cm/cmwind_btn"), nullptr);
    // The case name picks the action by substring. "page fails to load" matches neither branch, so
    // there the tick alone has to close the window.
    const std::string name = c.name;
    if (name.find("close button") != std::string::npos) {
      ASSERT_EQ(a.runner->exec("tap cm/cmwind_btn"), "ok");
    } else if (name.find("Reset") != std::string::npos) {
      a.cm()->Reset();
    }
    test::ok(*a.runner, "tick 1");
    EXPECT_EQ(a.cm()->currentFrame(), 1);
    EXPECT_FALSE(a.root().cmw);
    // Closing by the button or by a failed load gives the controls back, whereas Reset() closes
    // the window and leaves them hidden.
    EXPECT_EQ(a.controlsShown(), c.controlsAfter);
    EXPECT_EQ(a.take("web_dispose").size(), c.webView ? 1u : 0u);
    EXPECT_EQ(a.runner->web().openViews(), 0u);
    EXPECT_EQ(a.runner->find("cm/cmwind_btn"), nullptr);
    // Nothing reopens it in this launch.
    test::ok(*a.runner, "tick 30");
    EXPECT_EQ(a.cm()->currentFrame(), 1);
  }
}

TEST(Promotion, ALevelUpWhileItIsOpenClosesItAndLeavesTheControlsHidden) {
  // These values put the game just short of a level-up, which then happens by itself while the
  // window is still open.
  Launch a({"set ft true", "set lev 0", "set mod 1", "set gen 1", "set expp 40"}, 15);
  ASSERT_EQ(a.cm()->currentFrame(), 3);
  a.take();
  bool closed = false;
  for (int i = 0; i < 400 && a.screen() == "game"; ++i) {
    test::ok(*a.runner, "tick 1");
    // Looks at the first tick on which the window is back at rest, because the controls and the
    // dispose event must be right at that moment and not only when the screen changes. The flag
    // keeps the check from running again.
    if (!closed && a.cm()->currentFrame() == 1) {
      closed = true;
      EXPECT_FALSE(a.controlsShown());
      EXPECT_EQ(a.take("web_dispose").size(), 1u);
    }
  }
  EXPECT_TRUE(closed);
  EXPECT_EQ(a.screen(), "def");
}

TEST(Promotion, LinksTappedAfterTheLoadOpenInTheSystemRedirectsBeforeStayInside) {
  // 15 ticks again leave the page still loading, which the redirect below depends on.
  Launch a({"set ft true"}, 15);
  ASSERT_EQ(a.cm()->currentFrame(), 3);
  a.take();
  // Before its load completes: the page's own redirect stays in the view.
  test::ok(*a.runner, "web navigate https://www.example.jp/promo/redirected.html");
  std::vector<json> inside = a.take();
  ASSERT_EQ(inside.size(), 1u);
  EXPECT_EQ(inside[0]["type"], "web_navigate_inside");
  test::ok(*a.runner, "tick 1");  // loaded
  // From this event on, navigation is taken out of the view and handed to the system, as the next
  // loop shows.
  EXPECT_EQ(a.take("web_intercept").size(), 1u);
  for (const char* address :
       {"https://www.example.jp/app/one", "market://details?id=jp.example.two"}) {
    SCOPED_TRACE(address);
    test::ok(*a.runner, std::string("web navigate ") + address);
    test::ok(*a.runner, "tick 1");
    const std::vector<json> after = a.take();
    // The whole list is compared, so the tap must cause one open event and no navigation inside
    // the view.
    EXPECT_EQ(after, (std::vector<json>{{{"type", "open"}, {"address", address}}}));
    EXPECT_EQ(a.cm()->currentFrame(), 3);  // the page stays as it was
    EXPECT_EQ(a.runner->web().openViews(), 1u);
  }
  // What the settings do not allow is not opened, and the page stays.
  for (const char* address : {"file:///data/local/tmp/x.html", "intent://scan/#Intent;end",
                              "http://www.example.jp/app/plain", "javascript:alert(1)"}) {
    SCOPED_TRACE(address);
    test::ok(*a.runner, std::string("web navigate ") + address);
    test::ok(*a.runner, "tick 1");
    EXPECT_TRUE(a.take("open").empty());
    EXPECT_EQ(a.cm()->currentFrame(), 3);
  }
  // Once closed, nothing more is opened.
  test::ok(*a.runner, "tap cm/cmwind_btn");
  // Clears the events of closing the window, so the last check sees only what the late navigation
  // causes.
  a.take();
  test::ok(*a.runner, "web navigate https://www.example.jp/app/three");
  test::ok(*a.runner, "tick 1");
  EXPECT_TRUE(a.take("open").empty());
}

// [SECTION] Reachability probe

TEST(Probe, TheAnswerOfTheProbePageSetsAdCheck) {
  struct Case {
    const char* name;
    const char* web;
    bool adCheck;
    // Whether a view is made at all. It also decides the probe's final frame and the number of
    // disposals expected.
    bool view;
  };
  const std::vector<Case> cases = {
      {"the page loads", "web ok", true, true},
      {"the page fails", "web fail", false, true},
      {"no web views", "web supported off", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Started on the opening, where no promotion window makes views of its own.
    Launch a({"set lev 0", c.web}, 14);
    ASSERT_EQ(a.screen(), "op");
    EXPECT_FALSE(a.root().adCheck);  // not answered yet
    EXPECT_FALSE(a.probe().visible);
    std::vector<json> asked = a.take();
    std::vector<json> web;
    for (const json& e : asked) {
      // rfind with position 0 is a prefix test; it keeps the web events and drops others, such as
      // sounds of the opening.
      if (std::string(e["type"]).rfind("web_", 0) == 0) web.push_back(e);
    }
    if (c.view) {
      // Exactly one creation followed by one load, so a view made by anything else on this screen
      // would be noticed.
      ASSERT_EQ(web.size(), 2u);
      EXPECT_EQ(web[0]["type"], "web_create");
      EXPECT_EQ(web[0]["rect"], json::array({1000.0, -500.0, 10.0, 10.0}));
      EXPECT_EQ(
          web[1],
          (json{{"type", "web_load"}, {"view", web[0]["view"]}, {"address", a.links().probe}}));
    } else {
      EXPECT_TRUE(web.empty());
    }
    test::ok(*a.runner, "tick 1");
    EXPECT_EQ(a.root().adCheck, c.adCheck);
    // Frame 2 is reached whether the page loaded or failed, so the frame shows only that an answer
    // came; adCheck carries the result. Without web views the probe stays on frame 1.
    EXPECT_EQ(a.probe().currentFrame(), c.view ? 2 : 1);
    EXPECT_EQ(a.probe().webView, 0);
    EXPECT_EQ(a.take("web_dispose").size(), c.view ? 1u : 0u);
    EXPECT_EQ(a.runner->web().openViews(), 0u);
    test::ok(*a.runner, "tick 30");
    // Thirty more ticks must not change the result, so the answer holds once given.
    EXPECT_EQ(a.root().adCheck, c.adCheck);
  }
}

}  // namespace
}  // namespace pomrin
