// Setting texts in lines by phrase: the setter's rules on small fixtures, the phrase file
// against the game's texts, and every text of the game set without an avoidable break
// inside a phrase or an orphan last line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "build_config.h"
#include "engine/phrases.h"
#include "engine/text_layout.h"
#include "test_support.h"
#include "tools/line_breaks/setting_check.h"

namespace pomrin {
namespace {

// Every character is 1 unit wide, so the width is a character count.
double oneEach(std::u32string_view s) { return static_cast<double>(s.size()); }

std::vector<std::string> utf8Lines(const std::vector<std::u32string>& lines) {
  std::vector<std::string> out;
  for (const auto& l : lines) out.push_back(toUtf8(l));
  return out;
}

std::filesystem::path phraseFile() {
  return std::filesystem::path(build::kSourceAssetsDir) / "text" / "phrases.json";
}

TEST(PhraseSetting, BreaksBetweenPhrasesWhereTheRulesAllowAndKeepsLastLinesCompany) {
  struct Case {
    std::vector<std::string> phrases;  // empty: the text has no marked phrases
    std::string text;                  // when phrases is empty
    double width;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      // The rules alone would break after あ; the phrase goes down whole.
      {{"きょうは", "いっしょに", "あそぼう。"}, "", 10, {"きょうはいっしょに", "あそぼう。"}},
      // A boundary the rules forbid (before 。) is no place to break: the pieces around it
      // are one, and wider than the line, so the rules alone break it.
      {{"あいうえ", "。かき"}, "", 4, {"あいう", "え。かき"}},
      // A phrase wider than a line breaks by the rules, and its two-character end takes
      // a character from the line before.
      {{"あの", "ぽかぽかぽかする"}, "", 4, {"あのぽか", "ぽかぽ", "かする"}},
      // "よ。" alone: the last line takes the phrase before it.
      {{"ありがとう", "みんな", "よ。"}, "", 8, {"ありがとう", "みんなよ。"}},
      // Without phrases the rules give the breaks, and the last line still gets three
      // characters, not two.
      {{}, "あいうえ、かきく", 4, {"あいう", "え、", "かきく"}},
      // Each paragraph keeps its own last line company.
      {{}, "あいうえお\nかきくけこさ", 5, {"あいうえお", "かきく", "けこさ"}},
      // A text of two characters may stand two lines of one.
      {{}, "あい", 1, {"あ", "い"}},
      // Spaces hang at a line end; a newline always breaks, an empty paragraph is a line.
      {{"hello ", "world"}, "", 7, {"hello", "world"}},
      {{}, "あい\n\nう", 10, {"あい", "", "う"}},
      {{}, "", 10, {""}},
  };
  for (const Case& c : cases) {
    PhraseBook book;
    std::u32string text;
    if (c.phrases.empty()) {
      text = toU32(c.text);
    } else {
      std::vector<std::u32string> parts;
      for (const std::string& p : c.phrases) parts.push_back(toU32(p));
      book.add(parts);
      for (const auto& p : parts) text += p;
    }
    SCOPED_TRACE(toUtf8(text) + " @" + std::to_string(c.width));
    EXPECT_EQ(utf8Lines(setLines(text, c.width, oneEach, book.phraseEnds(text))), c.lines);
  }
}

TEST(PhraseSetting, ATextBeingTypedKeepsEveryCharacterOnItsLine) {
  PhraseBook book;
  book.load(phraseFile().string());
  const std::u32string whole = toU32("「みんなー！今日は来てくれて、ありがとー！」");
  ASSERT_NE(book.phraseEnds(whole), nullptr);
  const auto lines = setLines(whole, 28, halfWidths, book.phraseEnds(whole));
  ASSERT_GE(lines.size(), 2u);
  for (size_t shown = 0; shown <= whole.size(); ++shown) {
    SCOPED_TRACE(shown);
    const auto typed = typedLines(lines, whole, shown);
    std::u32string joined;
    for (size_t n = 0; n < typed.size(); ++n) {
      // Line n shows the start of the whole text's line n.
      EXPECT_EQ(lines[n].compare(0, typed[n].size(), typed[n]), 0) << toUtf8(typed[n]);
      joined += typed[n];
    }
    EXPECT_EQ(joined, whole.substr(0, shown));
  }
}

// Every text of the assets: a string beyond ASCII in a JSON file.
void collectTexts(const nlohmann::json& j, std::set<std::string>& out) {
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    for (unsigned char c : s) {
      if (c >= 0x80) {
        out.insert(s);
        break;
      }
    }
  } else if (j.is_structured()) {
    for (const auto& v : j) collectTexts(v, out);
  }
}

TEST(PhraseSetting, EveryTextOfTheGameHasItsPhrasesAndSetsWithoutFaults) {
  PhraseBook book;
  book.load(phraseFile().string());
  std::set<std::string> texts;
  for (const auto& e : std::filesystem::recursive_directory_iterator(build::kSourceAssetsDir)) {
    if (e.path().extension() != ".json" || e.path() == phraseFile()) continue;
    std::ifstream in(e.path());
    collectTexts(nlohmann::json::parse(in), texts);
  }
  ASSERT_GT(texts.size(), 100u);
  EXPECT_EQ(book.size(), texts.size()) << "phrases.json holds texts the assets no longer have: "
                                          "run node tools/phrases/mark_phrases.mjs";
  SettingFaults faults;
  for (const std::string& t : texts) {
    const std::u32string text = toU32(t);
    const std::vector<bool>* ends = book.phraseEnds(text);
    EXPECT_NE(ends, nullptr) << t << ": no phrases; run node tools/phrases/mark_phrases.mjs";
    for (double width : kSetWidths)
      countSettingFaults(text, width, halfWidths, ends, setLines(text, width, halfWidths, ends),
                         faults);
  }
  EXPECT_EQ(faults.breaksInsidePhrase, 0);
  EXPECT_EQ(faults.orphans, 0);
  for (const std::string& e : faults.examples) ADD_FAILURE() << e;
}

TEST(PhraseSetting, APhraseFileThatDoesNotGiveItsTextBackNamesFileAndEntry) {
  test::TempDir dir;
  const std::string file = (dir.path() / "phrases.json").string();
  // Phrases that differ, stop short, run past the text, hold a non-string, or are no list.
  for (const char* entry :
       {R"("「あいう」": ["「あい", "え」"])", R"("「あいう」": ["「あい"])",
        R"("「あいう」": ["「あいう」", "え"])", R"("「あいう」": ["「あい", 3, "う」"])",
        R"("「あいう」": "「あいう」")"}) {
    std::ofstream(file) << R"({"phrases": {)" << entry << "}}";
    PhraseBook book;
    try {
      book.load(file);
      ADD_FAILURE() << "loaded " << entry;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("「あいう」"), std::string::npos) << e.what();
    }
  }
}

// The ends read from a file are counted in characters, not bytes, whatever the
// characters' lengths, and empty phrases mark nothing: as when the same phrases are added.
TEST(PhraseSetting, APhraseFileMarksTheEndsInCharacters) {
  test::TempDir dir;
  const std::string file = (dir.path() / "phrases.json").string();
  const struct {
    std::vector<std::string> phrases;
    std::vector<bool> ends;
  } cases[] = {{{"「あい", "う」"}, {false, false, true, false, true}},
               {{"ab", "", "c"}, {false, true, true}},
               {{"é", "😀x", "日本"}, {true, false, true, false, true}},
               {{"", "一"}, {true}},
               {{"one"}, {false, false, true}}};
  for (const auto& c : cases) {
    std::string text;
    std::vector<std::u32string> parts;
    for (const std::string& p : c.phrases) text += p, parts.push_back(toU32(p));
    std::ofstream(file) << nlohmann::json{{"phrases", {{text, c.phrases}}}}.dump();
    PhraseBook loaded, added;
    loaded.load(file);
    added.add(parts);
    const std::vector<bool>* got = loaded.phraseEnds(toU32(text));
    ASSERT_NE(got, nullptr) << text;
    EXPECT_EQ(*got, c.ends) << text;
    EXPECT_EQ(*got, *added.phraseEnds(toU32(text))) << text;
  }
}

}  // namespace
}  // namespace pomrin
