// A broken contract stops the program in every build the tests run in (Release-like
// builds included: the assert does not depend on NDEBUG).
#include <gtest/gtest.h>

#include "engine/stage.h"
#include "shell/save_record.h"

namespace pomrin {
namespace {

TEST(ContractDeathTest, BrokenContractsAbortWithTheirMessage) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(albumFlag(26), "assertion failed: album flags are m2..m25");
  EXPECT_DEATH(albumFlag(1), "album flags are m2..m25");
  SymbolLibrary lib;
  lib.loadLayoutText(R"({"symbols": {"root": {"frames": 2, "labels": {"a": 2}}}})", "c.json");
  Stage stage(lib, 30, 1);
  Clip& root = stage.createRoot("root");
  EXPECT_DEATH(root.gotoAndStop("nope"), "unknown frame label");
  EXPECT_DEATH(root.gotoAndStop(3), "frame within 1..frames");
  EXPECT_DEATH(stage.create("missing"), "unknown symbol");
}

}  // namespace
}  // namespace pomrin
