// The settings screen: the music switch and its saved value, the links, the way back.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "settings/transfer_panel.h"
#include "shell/save_record.h"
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

// [SECTION] The transfer code window

std::string textOf(ScenarioRunner& r, const std::string& name) {
  return test::query(r, "tree " + name)["text"].get<std::string>();
}

std::string fileBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(SettingsScreen, TransferCodeIsShownCopiedAndReplacesAnotherRecordOnlyAfterConfirming) {
  const TransferTexts texts = loadTransferTexts(build::kSourceAssetsDir);
  // The first device: a record with some progress, its code shown and copied.
  Settings from;
  for (const char* c :
       {"set lev 3", "set m17 true", "set m18 true", "set count 40", "set soundd true"})
    test::ok(*from.runner, c);
  const std::string code = from.runner->exec("transfer export");
  test::ok(*from.runner, "tap codeBtn");
  EXPECT_EQ(textOf(*from.runner, "codeText"), code);
  test::ok(*from.runner, "tap copyBtn");
  EXPECT_EQ(test::query(*from.runner, "text clipboard"), code);
  EXPECT_EQ(textOf(*from.runner, "msgText"), texts.lines.at("copied"));
  // The window covers the screen: the sound switch under it takes no tap.
  test::ok(*from.runner, "tap myuBtn");
  EXPECT_EQ(test::query(*from.runner, "state")["save"]["soundd"], true);
  test::ok(*from.runner, "tap closeBtn");
  EXPECT_EQ(test::query(*from.runner, "tree transferMc")["frame"], 1);

  // The second device: lev 1, one ending. A mistyped code is refused and changes nothing.
  Settings to;
  test::ok(*to.runner, "set lev 1");
  test::ok(*to.runner, "set m20 true");
  const auto file = to.dir.path() / "save.sqlite3";
  const std::string before = fileBytes(file) + fileBytes(file.string() + "-wal");
  const std::string saveBefore = test::query(*to.runner, "state")["save"].dump();
  test::ok(*to.runner, "tap inputBtn");
  EXPECT_EQ(textOf(*to.runner, "codeText"), texts.lines.at("placeholder"));
  std::string typo = code;
  typo[6] = typo[6] == 'A' ? 'B' : 'A';
  test::ok(*to.runner, "text type " + typo.substr(0, 10));
  test::ok(*to.runner, "tick 1");
  EXPECT_EQ(textOf(*to.runner, "codeText"), typo.substr(0, 10));
  test::ok(*to.runner, "text type " + typo.substr(10));
  test::ok(*to.runner, "tap okBtn");
  EXPECT_EQ(textOf(*to.runner, "msgText"), texts.errors.at("wrongChecksum"));
  EXPECT_EQ(test::query(*to.runner, "state")["save"].dump(), saveBefore);
  EXPECT_EQ(fileBytes(file) + fileBytes(file.string() + "-wal"), before);

  // Typed again right: the confirmation names both records' level and endings; "no"
  // goes back to the entry and changes nothing either.
  test::ok(*to.runner, "text erase " + std::to_string(code.size()));
  test::ok(*to.runner, "text type " + code.substr(0, 9) + " " + code.substr(10));
  test::ok(*to.runner, "tap okBtn");
  EXPECT_EQ(test::query(*to.runner, "tree transferMc")["label"], "confirm");
  std::string confirm = texts.lines.at("confirm");
  for (auto [field, value] : {std::pair{"{level}", "1"}, std::pair{"{endings}", "1"},
                              std::pair{"{newLevel}", "3"}, std::pair{"{newEndings}", "2"}})
    confirm.replace(confirm.find(field), std::string(field).size(), value);
  EXPECT_EQ(textOf(*to.runner, "msgText"), confirm);
  test::ok(*to.runner, "tap noBtn");
  EXPECT_EQ(test::query(*to.runner, "tree transferMc")["label"], "enter");
  EXPECT_EQ(test::query(*to.runner, "state")["save"].dump(), saveBefore);
  test::ok(*to.runner, "tap okBtn");
  test::ok(*to.runner, "tap yesBtn");
  EXPECT_EQ(textOf(*to.runner, "msgText"), texts.lines.at("done"));
  EXPECT_EQ(to.runner->exec("transfer export"), code);
  EXPECT_EQ(to.switchFrame(), 2);  // the code's record is muted: the switch and the volume follow
  EXPECT_DOUBLE_EQ(to.runner->audio().volume(), 0.0);
  // On disk, as a fresh start reads it.
  test::ok(*to.runner, "tap closeBtn");
  SaveRecord back(SaveStore::open(to.dir.str()));
  EXPECT_EQ(back.getInt(key::lev), 3);
  EXPECT_TRUE(back.getFlag("m18"));
  EXPECT_FALSE(back.getFlag("m20"));
}

// "Copied" is said only once the system has said so: a clipboard that answers later (the
// browser's) leaves the hint up until then, a refusal says the copy failed, and an answer
// that comes after the window was closed says nothing.
TEST(SettingsScreen, TheCopyIsReportedOnlyAsTheClipboardAnswers) {
  const TransferTexts texts = loadTransferTexts(build::kSourceAssetsDir);
  struct Case {
    const char* copies;
    const char* answer;  // nullptr: no answer is given
    bool closeFirst;     // the window is closed before the answer
    const char* line;    // the line shown at the end
    bool onClipboard;
  } cases[] = {
      {"now", nullptr, false, "copied", true},
      {"refused", nullptr, false, "copyFailed", false},
      {"later", nullptr, false, "showHint", false},
      {"later", "copied", false, "copied", true},
      {"later", "refused", false, "copyFailed", false},
      {"later", "copied", true, "showHint", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.copies) + " " + (c.answer ? c.answer : "-") +
                 (c.closeFirst ? " after closing" : ""));
    Settings s;
    test::ok(*s.runner, std::string("text copies ") + c.copies);
    test::ok(*s.runner, "tap codeBtn");
    const std::string code = textOf(*s.runner, "codeText");
    test::ok(*s.runner, "tap copyBtn");
    test::ok(*s.runner, "tick 30");
    if (c.closeFirst) test::ok(*s.runner, "tap closeBtn");
    if (c.answer) test::ok(*s.runner, std::string("text answer ") + c.answer);
    test::ok(*s.runner, "tick 2");
    if (c.closeFirst) test::ok(*s.runner, "tap codeBtn");
    EXPECT_EQ(textOf(*s.runner, "msgText"), texts.lines.at(c.line));
    EXPECT_EQ(test::query(*s.runner, "text clipboard"), c.onClipboard ? code : "");
  }
  // Only a waiting copy takes an answer.
  Settings s;
  EXPECT_EQ(s.runner->exec("text answer copied"), "error: no copy waits for its answer");
}

TEST(SettingsScreen, WithoutAClipboardTheCodeIsOnlyShown) {
  Settings s;
  test::ok(*s.runner, "text clipboard off");
  test::ok(*s.runner, "tap codeBtn");
  EXPECT_EQ(s.runner->exec("tap copyBtn").rfind("error: ", 0), 0u);  // not shown
  test::ok(*s.runner, "tap closeBtn");
  test::ok(*s.runner, "tap inputBtn");
  EXPECT_EQ(s.runner->exec("tap pasteBtn").rfind("error: ", 0), 0u);
}

TEST(SettingsScreen, TransferLinesMissingFromTheirFileStopWithFileAndEntry) {
  test::TempDir dir;
  const auto assets = test::copyOfAssets(dir);
  const auto file = assets / "config" / "transfer.json";
  auto j = nlohmann::json::parse(std::ifstream(file));
  j["errors"].erase("damaged");
  std::ofstream(file) << j.dump();
  try {
    loadTransferTexts(assets.string());
    FAIL() << "a missing line was not noticed";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("errors.damaged"), std::string::npos) << e.what();
  }
}

// The screen's rows, top to bottom, as the player sees them: every button's hit area inside
// the cream panel (y 170..830) and clear of the banner strip, no two overlapping, and the
// same gap between each row and the next (the two transfer buttons share one row).
TEST(SettingsScreen, RowsStandInAnEvenRhythmInsideThePanel) {
  Settings s;
  const std::vector<std::vector<std::string>> rows = {
      {"myuBtn"}, {"reBtn"}, {"link_btn1"}, {"pBtn"}, {"codeBtn", "inputBtn"}, {"backBtn"}};
  std::vector<Rect> boxes;  // the first button of each row
  for (const auto& row : rows) {
    for (size_t k = 0; k < row.size(); ++k) {
      Node* n = s.runner->find(row[k]);
      ASSERT_NE(n, nullptr) << row[k];
      const Rect b = n->stageBounds();
      EXPECT_GE(b.y, 170) << row[k];
      EXPECT_LE(b.y + b.h, 830) << row[k];
      if (k == 0) {
        boxes.push_back(b);
      } else {  // side by side: the same height and line, apart
        const Rect& left = boxes.back();
        EXPECT_DOUBLE_EQ(b.y, left.y) << row[k];
        EXPECT_DOUBLE_EQ(b.h, left.h) << row[k];
        EXPECT_GT(b.x, left.x + left.w) << row[k];
      }
    }
  }
  const double gap = boxes[1].y - (boxes[0].y + boxes[0].h);
  EXPECT_GT(gap, 0);
  for (size_t i = 1; i < boxes.size(); ++i) {
    EXPECT_NEAR(boxes[i].y - (boxes[i - 1].y + boxes[i - 1].h), gap, 1.0)
        << rows[i - 1][0] << " to " << rows[i][0];
  }
  // The column sits in the middle of the panel.
  EXPECT_NEAR(boxes.front().y - 170, 830 - (boxes.back().y + boxes.back().h), 2.0);
}

}  // namespace
}  // namespace pomrin
