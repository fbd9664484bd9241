// Line breaking with the Japanese rules, as one table of (text, width) -> lines.
#include "engine/text_layout.h"

#include <gtest/gtest.h>

namespace pomrin {
namespace {

// Every character is 1 unit wide, so the width is a character count.
double oneEach(std::u32string_view s) { return static_cast<double>(s.size()); }

TEST(TextLayout, BreaksByTheRulesWithJapaneseTailoring) {
  struct Case {
    std::string text;
    double width;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"", 10, {""}},
      {"「こんにちは」", 20, {"「こんにちは」"}},
      // Ideographs and kana break anywhere...
      {"あいうえおかきくけこ", 5, {"あいうえお", "かきくけこ"}},
      // ...but no line starts with 、 。 」 ！ ？ ー or a small kana: the character before goes
      // along.
      {"あいうえ、かきく", 4, {"あいう", "え、かき", "く"}},
      {"あいうえ。かきく", 4, {"あいう", "え。かき", "く"}},
      {"「あいう」かき", 4, {"「あい", "う」かき"}},
      {"あいうえ！？かき", 4, {"あいう", "え！？か", "き"}},
      {"あいうケーキ", 4, {"あいう", "ケーキ"}},
      {"あいうきっと", 4, {"あいう", "きっと"}},
      {"あいうじゃん", 4, {"あいう", "じゃん"}},
      // ...and no line ends with 「.
      {"あいう「かき」", 4, {"あいう", "「かき」"}},
      // The wave dash may not start a line, in either of its spellings (〜 and the
      // full-width tilde ～, which ICU alone would let start one).
      {"あいうね〜かき", 4, {"あいう", "ね〜かき"}},
      {"あいうね～かき", 4, {"あいう", "ね～かき"}},
      // …… and ・ stay with the text before them.
      {"あいうえ……か", 4, {"あいう", "え……か"}},
      {"あいうケ・キ", 4, {"あいう", "ケ・キ"}},
      // Latin words stay whole; spaces hang at the end of a line.
      {"hello world", 7, {"hello", "world"}},
      {"MAX", 10, {"MAX"}},
      // A newline always breaks.
      {"あい\nう", 10, {"あい", "う"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " @" + std::to_string(c.width));
    std::vector<std::string> got;
    for (const auto& line : breakLines(toU32(c.text), c.width, oneEach))
      got.push_back(toUtf8(line));
    EXPECT_EQ(got, c.lines);
    for (const std::string& line : got) {
      std::u32string l = toU32(line);
      if (l.empty()) continue;
      EXPECT_FALSE(noLineStart(l.front()) && got.size() > 1 && line != got.front()) << line;
      EXPECT_FALSE(noLineEnd(l.back()) && line != got.back()) << line;
    }
  }
}

// ICU counts in UTF-16 units; the positions it gives must come back per character, also
// for characters beyond the basic plane and for values that are no character at all.
TEST(TextLayout, BreakPositionsArePerCharacter) {
  using B = LineBreak;
  struct Case {
    std::u32string text;
    std::vector<LineBreak> breaks;
  };
  const std::vector<Case> cases = {
      {U"\U00020BB7野 \U0001F600 x",
       {B::Allowed, B::None, B::Allowed, B::None, B::Allowed, B::Allowed}},
      {U"あい\nう", {B::Allowed, B::None, B::Mandatory, B::Allowed}},
      {{U'a', char32_t{0x110000}, U'b'}, {B::None, B::None, B::Allowed}},
      {U"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(c.text));
    EXPECT_EQ(lineBreaks(c.text), c.breaks);
  }
}

TEST(TextLayout, CountsCharactersNotBytes) {
  EXPECT_EQ(charCount("「やあ」"), 4u);
  EXPECT_EQ(firstChars("「やあ」", 2), "「や");
  EXPECT_EQ(firstChars("abc", 10), "abc");
  EXPECT_EQ(toUtf8(toU32("ポムリン２ ok")), "ポムリン２ ok");
}

}  // namespace
}  // namespace pomrin
