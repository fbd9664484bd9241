#pragma once
// Line breaking of the game's texts: Unicode line-break rules (libunibreak) with
// Japanese tailoring, so that no line starts with closing punctuation, a prolonged
// sound mark or a small kana, and none ends with an opening bracket. Texts are counted
// by characters (code points), as the dialogue box types them.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pomrin {

std::u32string toU32(std::string_view utf8);
std::string toUtf8(std::u32string_view text);
// Number of characters (code points) of a UTF-8 text.
size_t charCount(std::string_view utf8);
// The first n characters of a UTF-8 text.
std::string firstChars(std::string_view utf8, size_t n);

// True for characters that may not start a line (、。」！？ー, small kana, ...).
bool noLineStart(char32_t c);
// True for characters that may not end a line (「『（ ...).
bool noLineEnd(char32_t c);

// Width of a run of text in stage units.
using MeasureFn = std::function<double(std::u32string_view)>;

// Breaks a text into lines no wider than maxWidth where the rules allow; a run that
// cannot be broken is split between characters, still keeping the Japanese rules.
// "\n" always breaks.
std::vector<std::u32string> breakLines(std::u32string_view text, double maxWidth,
                                       const MeasureFn& measure);

}  // namespace pomrin
