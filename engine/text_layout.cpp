#include "engine/text_layout.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <memory>
#include <stdexcept>

namespace pomrin {

std::u32string toU32(std::string_view s) {
  std::u32string out;
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    char32_t cp;
    int extra;
    if (c < 0x80) {
      cp = c;
      extra = 0;
    } else if ((c >> 5) == 0x6) {
      cp = c & 0x1f;
      extra = 1;
    } else if ((c >> 4) == 0xe) {
      cp = c & 0x0f;
      extra = 2;
    } else if ((c >> 3) == 0x1e) {
      cp = c & 0x07;
      extra = 3;
    } else {
      out.push_back(0xfffd);
      ++i;
      continue;
    }
    bool bad = false;
    for (int k = 1; k <= extra; ++k) {
      if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) >> 6) != 0x2) {
        bad = true;
        break;
      }
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
    }
    if (bad) {
      out.push_back(0xfffd);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += 1 + extra;
  }
  return out;
}

std::string toUtf8(std::u32string_view t) {
  std::string out;
  for (char32_t c : t) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xc0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xe0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
    } else {
      out.push_back(static_cast<char>(0xf0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3f)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
    }
  }
  return out;
}

size_t charCount(std::string_view utf8) { return toU32(utf8).size(); }

std::string firstChars(std::string_view utf8, size_t n) {
  std::u32string t = toU32(utf8);
  if (n < t.size()) t.resize(n);
  return toUtf8(t);
}

namespace {

UChar32 lineClassOf(char32_t c) {
  return u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_LINE_BREAK);
}

// The breaker: ICU's line rules with the Japanese strict tailoring (small kana and ー
// never start a line). One per thread, cloned from one made at first use.
icu::BreakIterator& lineIterator() {
  static const std::unique_ptr<icu::BreakIterator> prototype = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> bi(
        icu::BreakIterator::createLineInstance(icu::Locale("ja@lb=strict"), status));
    if (U_FAILURE(status) || !bi) {
      throw std::runtime_error(std::string("ICU line breaker (ja@lb=strict) not available: ") +
                               u_errorName(status));
    }
    return bi;
  }();
  thread_local const std::unique_ptr<icu::BreakIterator> mine(prototype->clone());
  return *mine;
}

// ICU's strict Japanese rules count U+FF5E FULLWIDTH TILDE as an ideograph, while the game
// writes it for the wave dash 〜, which may not start a line: the one rule we add.
constexpr char32_t kFullwidthTilde = U'\uFF5E';

}  // namespace

bool noLineStart(char32_t c) {
  if (c == kFullwidthTilde) return true;
  switch (lineClassOf(c)) {
    case U_LB_CLOSE_PUNCTUATION:
    case U_LB_CLOSE_PARENTHESIS:
    case U_LB_EXCLAMATION:
    case U_LB_INFIX_NUMERIC:
    case U_LB_NONSTARTER:
    case U_LB_CONDITIONAL_JAPANESE_STARTER:
    case U_LB_INSEPARABLE:
      return true;
    default:
      return false;
  }
}

bool noLineEnd(char32_t c) { return lineClassOf(c) == U_LB_OPEN_PUNCTUATION; }

std::vector<LineBreak> lineBreaks(std::u32string_view text) {
  std::vector<LineBreak> brks(text.size(), LineBreak::None);
  if (text.empty()) return brks;
  // ICU works in UTF-16; map its offsets back to character positions.
  icu::UnicodeString utf16;
  std::vector<size_t> charEndingAt;  // UTF-16 offset - 1 -> index of the character
  charEndingAt.reserve(text.size() * 2);
  for (size_t i = 0; i < text.size(); ++i) {
    // A value beyond Unicode counts as U+FFFD, as a broken UTF-8 sequence does.
    utf16.append(text[i] <= 0x10FFFF ? static_cast<UChar32>(text[i]) : 0xFFFD);
    while (charEndingAt.size() < static_cast<size_t>(utf16.length())) charEndingAt.push_back(i);
  }
  icu::BreakIterator& bi = lineIterator();
  bi.setText(utf16);  // kept by reference until the next call sets another text
  for (int32_t b = bi.next(); b != icu::BreakIterator::DONE; b = bi.next()) {
    const int32_t status = bi.getRuleStatus();
    brks[charEndingAt[static_cast<size_t>(b) - 1]] =
        status >= UBRK_LINE_HARD && status < UBRK_LINE_HARD_LIMIT ? LineBreak::Mandatory
                                                                  : LineBreak::Allowed;
  }
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (brks[i] == LineBreak::Allowed && text[i + 1] == kFullwidthTilde) brks[i] = LineBreak::None;
  }
  return brks;
}

namespace {

// Splits a run too wide for one line between characters, keeping the rules where the
// run allows: a character that may not start a line is pulled back onto the line
// before together with its predecessor.
void splitRun(std::u32string_view run, double maxWidth, const MeasureFn& measure,
              std::vector<std::u32string>& lines, std::u32string& line) {
  for (size_t i = 0; i < run.size(); ++i) {
    std::u32string next = line + run[i];
    if (!line.empty() && measure(next) > maxWidth) {
      // Move the break earlier while it would put a forbidden character at a line
      // start or leave one at a line end.
      size_t keep = line.size();
      std::u32string carry;
      while (keep > 1 &&
             (noLineStart(carry.empty() ? run[i] : carry.front()) || noLineEnd(line[keep - 1]))) {
        carry.insert(carry.begin(), line[keep - 1]);
        --keep;
      }
      if (keep == 1 &&
          (noLineStart(carry.empty() ? run[i] : carry.front()) || noLineEnd(line[0]))) {
        // Nothing to move: let the forbidden character hang at the end instead.
        line = next;
        continue;
      }
      lines.push_back(line.substr(0, keep));
      line = carry + run[i];
    } else {
      line = next;
    }
  }
}

}  // namespace

std::vector<std::u32string> breakLines(std::u32string_view text, double maxWidth,
                                       const MeasureFn& measure) {
  std::vector<std::u32string> lines;
  const std::vector<LineBreak> brks = lineBreaks(text);
  std::u32string line;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const bool last = i + 1 == text.size();
    if (!last && brks[i] == LineBreak::None) continue;
    std::u32string_view seg = text.substr(start, i + 1 - start);
    const bool mandatory = brks[i] == LineBreak::Mandatory && !last;
    const bool newlineEnd = !seg.empty() && (seg.back() == U'\n' || seg.back() == U'\r');
    if (newlineEnd) seg.remove_suffix(1);
    // Trailing spaces may hang past the width.
    std::u32string_view fit = seg;
    while (!fit.empty() && fit.back() == U' ') fit.remove_suffix(1);
    if (measure(line + std::u32string(fit)) <= maxWidth || line.empty()) {
      if (measure(std::u32string(fit)) > maxWidth && line.empty()) {
        splitRun(seg, maxWidth, measure, lines, line);
      } else {
        line += seg;
      }
    } else {
      while (!line.empty() && line.back() == U' ') line.pop_back();
      lines.push_back(line);
      line.clear();
      if (measure(std::u32string(fit)) > maxWidth) {
        splitRun(seg, maxWidth, measure, lines, line);
      } else {
        line = seg;
      }
    }
    if (mandatory || newlineEnd) {
      lines.push_back(line);
      line.clear();
    }
    start = i + 1;
  }
  while (!line.empty() && line.back() == U' ') line.pop_back();
  if (!line.empty() || lines.empty()) lines.push_back(line);
  return lines;
}

}  // namespace pomrin
