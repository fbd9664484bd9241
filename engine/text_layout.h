#pragma once
// Line breaking of the game's texts: ICU's line break iterator with the Japanese strict
// rules (ja@lb=strict), so that no line starts with closing punctuation, a prolonged
// sound mark, a small kana or 〜, and none ends with an opening bracket. The same ICU
// version and rules on every build, so a line breaks the same everywhere. Texts are
// counted by characters (code points), as the dialogue box types them.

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

// True for characters that may not start a line (、。」！？ー〜, small kana, ...): the
// line-break classes that the strict rules never break before.
bool noLineStart(char32_t c);
// True for characters that may not end a line (「『（ ...): opening punctuation.
bool noLineEnd(char32_t c);

enum class LineBreak : unsigned char { None, Allowed, Mandatory };

// The break opportunities of a text: entry i tells whether a line may (or must) end after
// text[i]. The end of the text is always a break.
std::vector<LineBreak> lineBreaks(std::u32string_view text);

// Width of a run of text in stage units.
using MeasureFn = std::function<double(std::u32string_view)>;

// Breaks a text into lines no wider than maxWidth where the rules allow; a run that
// cannot be broken is split between characters, still keeping the Japanese rules.
// "\n" always breaks.
std::vector<std::u32string> breakLines(std::u32string_view text, double maxWidth,
                                       const MeasureFn& measure);

// Sets a text in lines as the game shows it, no wider than maxWidth where it can be:
// - a line ends only between two phrases (phraseEnds, as PhraseBook gives it; null for a
//   text without marked phrases: then every break the rules allow counts) where the
//   rules above also allow a break;
// - a phrase wider than a line breaks where the rules alone allow, then between
//   characters as breakLines does;
// - a last line (of the text or before a newline) of two characters or fewer takes the
//   end of the line before it, at a phrase boundary if one fits, else at a break of the
//   rules, unless the paragraph is that short itself.
// "\n" always breaks.
std::vector<std::u32string> setLines(std::u32string_view text, double maxWidth,
                                     const MeasureFn& measure, const std::vector<bool>* phraseEnds);

// The lines of a whole text (as setLines gives them) cut to its first `shown` characters,
// as a typewriter shows them: every character stays on the line it has in the whole text.
std::vector<std::u32string> typedLines(const std::vector<std::u32string>& lines,
                                       std::u32string_view whole, size_t shown);

}  // namespace pomrin
