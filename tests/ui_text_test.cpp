// The UI texts outside the story are read from assets/config/strings.json by typed key,
// and a broken table stops the start naming the file and the entry.
#include "shell/ui_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "test_support.h"

namespace pomrin {
namespace {

// Loads the game's own strings table, then small tables written to a temporary folder and checked
// against a two-key list. UiText::load either returns a table indexed by key or throws
// std::runtime_error, whose text the second test compares with each case.
TEST(UiText, TheGamesTableHoldsEveryKeyTheCodeUses) {
  const UiText t = UiText::load(build::kSourceAssetsDir);
  for (const TextKey& k : text::kAll) EXPECT_FALSE(t[k].empty()) << k.name;
  EXPECT_EQ(t[text::appTitle], "育成！ポムリン２");
}

TEST(UiText, ABrokenTableIsRejectedNamingTheFileAndEntry) {
  static constexpr TextKey kTitle{"app.title"}, kNote{"ads.note"};
  static constexpr TextKey kKeys[] = {kTitle, kNote};
  struct Case {
    const char* file;
    const char* message;  // "" when accepted
  };
  // The extra page.tapHint in the first table is accepted while the extra ads.nots is refused, so
  // not every entry outside kKeys is an error.
  const Case cases[] = {
      {R"({"strings": {"app.title": "題", "ads.note": "注", "page.tapHint": "押して"}})", ""},
      {R"({"strings": {"app.title": "題"}})", "strings.json: 'strings.ads.note' is missing"},
      {R"({"strings": {"app.title": "題", "ads.note": "注", "ads.nots": "注"}})",
       "strings.json: 'strings.ads.nots' is no key the game uses"},
      {R"({"strings": {"app.title": "", "ads.note": "注"}})",
       "'strings.app.title' must be a text, not empty"},
      {R"({"strings": {"app.title": 3, "ads.note": "注"}})", "'strings.app.title' must be a text"},
      {R"({"texts": {}})", "strings.json: needs an object 'strings'"},
      {"{", "strings.json: not valid JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    test::TempDir dir;
    std::filesystem::create_directories(dir.path() / "config");
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before load reads it.
    std::ofstream(dir.path() / "config" / "strings.json") << c.file;
    try {
      const UiText t = UiText::load(dir.str(), kKeys);
      EXPECT_STREQ(c.message, "") << "accepted";
      EXPECT_EQ(t[kNote], "注");
    } catch (const std::runtime_error& e) {
      // Needed besides the search below, because find("") succeeds in any string and would let an
      // unexpected error pass.
      EXPECT_STRNE(c.message, "") << e.what();
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace pomrin
