// What the hosts share: the catch-up of ticks, the letterbox, and the tables that choose a
// host and a service set by name.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/hosts.h"
#include "app/service_sets.h"
#include "platform/sdl/host_frame.h"
#include "test_support.h"

namespace pomrin {
namespace {

TEST(Host, TheTickPacerRunsTheTicksDueAndCatchesUpAtMostFourAfterAStall) {
  // 30 ticks a second from t = 0: a tick falls due every 33.3 ms.
  struct Case {
    const char* what;
    std::vector<double> calls;  // host clock at each frame, ms
    std::vector<int> due;       // ticks run at each
  };
  const Case cases[] = {
      {"the first frame runs one tick", {0}, {1}},
      {"a frame before the next tick runs none", {0, 10, 33}, {1, 0, 0}},
      {"frames at the tick rate run one each", {0, 33.4, 66.7, 100}, {1, 1, 1, 1}},
      {"a 60 Hz display alternates", {0, 16.7, 33.4, 50.1, 66.8}, {1, 0, 1, 0, 1}},
      {"a short stall is caught up", {0, 100}, {1, 3}},
      {"a long stall runs four, then goes on from now", {0, 5000, 5010, 5034}, {1, 4, 0, 1}},
  };
  for (const Case& c : cases) {
    TickPacer pacer(30, 0);
    std::vector<int> got;
    for (double t : c.calls) got.push_back(pacer.due(t));
    EXPECT_EQ(got, c.due) << c.what;
  }
  TickPacer pacer(30, 0);
  pacer.due(0);
  EXPECT_NEAR(pacer.msUntilNext(10), 1000.0 / 30 - 10, 1e-9);
  EXPECT_EQ(pacer.msUntilNext(50), 0);
  pacer.restart(1000);  // back from the background: no catch-up of the time away
  EXPECT_EQ(pacer.due(1000), 1);
  EXPECT_EQ(pacer.due(1001), 0);
}

TEST(Host, TheLetterboxFitsTheStageCentredAndMapsItsCornersBack) {
  struct Case {
    double w, h;
    Letterbox expected;
    Insets safe = {};
  };
  const Case cases[] = {
      {640, 960, {0, 0, 640, 960}},
      {1280, 960, {320, 0, 640, 960}},   // wide: margins left and right
      {390, 844, {0, 129.5, 390, 585}},  // a tall phone: margins above and below
      {320, 480, {0, 0, 320, 480}},      // the smallest window
      // A notch of 47 and a home bar of 34: the stage is centred in what is left.
      {390, 844, {0, 136, 390, 585}, {47, 0, 34, 0}},
      // Turned on its side, the notch on the left: the stage keeps clear of it.
      {844, 390, {322.5, 0, 246, 369}, {0, 0, 21, 47}},
  };
  for (const Case& c : cases) {
    const Letterbox lb = letterbox(c.w, c.h, c.safe);
    EXPECT_DOUBLE_EQ(lb.x, c.expected.x) << c.w << "x" << c.h;
    EXPECT_DOUBLE_EQ(lb.y, c.expected.y) << c.w << "x" << c.h;
    EXPECT_DOUBLE_EQ(lb.w, c.expected.w) << c.w << "x" << c.h;
    EXPECT_DOUBLE_EQ(lb.h, c.expected.h) << c.w << "x" << c.h;
    const Point topLeft = lb.toStage(lb.x, lb.y),
                bottomRight = lb.toStage(lb.x + lb.w, lb.y + lb.h);
    EXPECT_NEAR(topLeft.x, 0, 1e-9);
    EXPECT_NEAR(topLeft.y, 0, 1e-9);
    EXPECT_NEAR(bottomRight.x, 640, 1e-9);
    EXPECT_NEAR(bottomRight.y, 960, 1e-9);
  }
}

TEST(Host, EveryServiceSetOfTheTableFillsEveryServiceAndAnUnknownNameListsThem) {
  const GameConfig options = test::runnerOptions("");
  const FontFiles fonts = loadFontFiles(options.assetsDir);
  std::set<std::string> names;
  for (const ServiceSetEntry& e : serviceSets()) {
    names.insert(e.name);
    auto set = createServiceSet(e.name, options, fonts);
    const Services s = set->services();
    for (const void* p : {static_cast<const void*>(s.audio), static_cast<const void*>(s.links),
                          static_cast<const void*>(s.device), static_cast<const void*>(s.ads),
                          static_cast<const void*>(s.capture), static_cast<const void*>(s.web),
                          static_cast<const void*>(s.share)})
      EXPECT_NE(p, nullptr) << e.name;
    EXPECT_EQ(s.eventSources.size(), 3u) << e.name;
  }
  EXPECT_EQ(names, (std::set<std::string>{"desktop", "headless", "simulated"}));
  // The first entry is the host's usual set.
  EXPECT_NE(dynamic_cast<HeadlessServiceSet*>(createServiceSet("headless", options, fonts).get()),
            nullptr);
  try {
    createServiceSet("phone", options, fonts);
    ADD_FAILURE() << "an unknown service set was made";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "no service set 'phone' (there are desktop, headless, simulated)");
  }
}

TEST(Host, AnUnknownHostIsRefusedNamingTheHostsThereAre) {
  std::set<std::string> names;
  for (const HostEntry& h : hosts()) names.insert(h.name);
  EXPECT_EQ(names, (std::set<std::string>{"desktop", "headless"}));
  testing::internal::CaptureStderr();
  EXPECT_EQ(runHost("phone", HostOptions{}), 2);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "pomrin2: no host 'phone' (there are desktop, headless)\n");
}

TEST(Host, TheHeadlessHostRunsOnlyOnTheHeadlessServices) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(runHeadless(HostOptions{.services = "desktop"}), 2);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("headless services"), std::string::npos);
}

}  // namespace
}  // namespace pomrin
