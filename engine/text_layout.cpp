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

// [SECTION] Setting by phrase

namespace {

// One paragraph's lines as [begin, end) character ranges of the text.
struct Range {
  size_t begin, end;
};

class LineSetter {
 public:
  LineSetter(std::u32string_view text, double maxWidth, const MeasureFn& measure,
             const std::vector<LineBreak>& rules, const std::vector<bool>* phraseEnds)
      : text_(text), maxWidth_(maxWidth), measure_(measure), rules_(rules), phrases_(phraseEnds) {}

  // A break after text[i] that the rules allow and, where phrases are marked, between two
  // phrases.
  bool phraseBreak(size_t i) const {
    return rules_[i] != LineBreak::None && (!phrases_ || (*phrases_)[i]);
  }
  bool ruleBreak(size_t i) const { return rules_[i] != LineBreak::None; }

  // The lines of text[begin, end), a paragraph with no forced break inside.
  std::vector<Range> paragraph(size_t begin, size_t end) {
    lines_.clear();
    lineBegin_ = cur_ = begin;
    forEachPiece(begin, end, &LineSetter::phraseBreak, [&](size_t ps, size_t pe) {
      if (place(ps, pe)) return;
      // A phrase wider than a line: the rules alone inside it.
      forEachPiece(ps, pe, &LineSetter::ruleBreak, [&](size_t qs, size_t qe) {
        if (!place(qs, qe)) splitChars(qs, qe);
      });
    });
    lines_.push_back({lineBegin_, cur_});
    keepLastLineCompany(begin, end);
    return lines_;
  }

  std::u32string_view trimmed(size_t b, size_t e) const {
    std::u32string_view s = text_.substr(b, e - b);
    while (!s.empty() && s.back() == U' ') s.remove_suffix(1);
    return s;
  }

 private:
  bool fits(size_t b, size_t e) const { return measure_(trimmed(b, e)) <= maxWidth_; }

  template <class Fn>
  void forEachPiece(size_t b, size_t e, bool (LineSetter::*isBreak)(size_t) const, Fn fn) {
    size_t s = b;
    for (size_t i = b; i < e; ++i) {
      if (i + 1 == e || (this->*isBreak)(i)) {
        fn(s, i + 1);
        s = i + 1;
      }
    }
  }

  // Adds text[ps, pe) to the current line, or starts a new line with it; false when it
  // is wider than a whole line.
  bool place(size_t ps, size_t pe) {
    if (fits(lineBegin_, pe)) {
      cur_ = pe;
      return true;
    }
    if (!fits(ps, pe)) return false;
    if (cur_ > lineBegin_) lines_.push_back({lineBegin_, cur_});
    lineBegin_ = ps;
    cur_ = pe;
    return true;
  }

  // Splits a run with no allowed break between characters, keeping a character that may
  // not start a line with the one before it (as breakLines does).
  void splitChars(size_t qs, size_t qe) {
    for (size_t c = qs; c < qe; ++c) {
      if (cur_ == lineBegin_ || fits(lineBegin_, c + 1)) {
        cur_ = c + 1;
        continue;
      }
      size_t k = c;
      while (k > lineBegin_ + 1 && (noLineStart(text_[k]) || noLineEnd(text_[k - 1]))) --k;
      if (noLineStart(text_[k]) || noLineEnd(text_[k - 1])) {
        cur_ = c + 1;  // nothing to move: the character hangs at the end
        continue;
      }
      lines_.push_back({lineBegin_, k});
      lineBegin_ = k;
      cur_ = c + 1;
    }
  }

  // A last line of two characters or fewer takes the end of the line before it.
  void keepLastLineCompany(size_t begin, size_t end) {
    if (lines_.size() < 2 || trimmed(begin, end).size() <= 2) return;
    Range& prev = lines_[lines_.size() - 2];
    Range& last = lines_.back();
    if (trimmed(last.begin, last.end).size() > 2) return;
    for (auto isBreak : {&LineSetter::phraseBreak, &LineSetter::ruleBreak}) {
      for (size_t k = last.begin - 1; k > prev.begin; --k) {
        if (!(this->*isBreak)(k - 1) || trimmed(k, last.end).size() <= 2) continue;
        if (!fits(k, last.end)) break;  // an earlier break only makes the line longer
        prev.end = k;
        last.begin = k;
        return;
      }
    }
  }

  std::u32string_view text_;
  double maxWidth_;
  const MeasureFn& measure_;
  const std::vector<LineBreak>& rules_;
  const std::vector<bool>* phrases_;
  std::vector<Range> lines_;
  size_t lineBegin_ = 0, cur_ = 0;
};

}  // namespace

std::vector<std::u32string> setLines(std::u32string_view text, double maxWidth,
                                     const MeasureFn& measure,
                                     const std::vector<bool>* phraseEnds) {
  if (phraseEnds && phraseEnds->size() != text.size()) phraseEnds = nullptr;
  const std::vector<LineBreak> rules = lineBreaks(text);
  LineSetter setter(text, maxWidth, measure, rules, phraseEnds);
  std::vector<std::u32string> lines;
  size_t begin = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const bool last = i + 1 == text.size();
    if (!last && rules[i] != LineBreak::Mandatory) continue;
    size_t end = i + 1;
    while (end > begin && (text[end - 1] == U'\n' || text[end - 1] == U'\r')) --end;
    if (end == begin) {
      if (!last) lines.emplace_back();  // an empty paragraph; a final newline adds none
    } else {
      for (const Range& r : setter.paragraph(begin, end))
        lines.emplace_back(setter.trimmed(r.begin, r.end));
    }
    begin = i + 1;
  }
  if (lines.empty()) lines.emplace_back();
  return lines;
}

std::vector<std::u32string> typedLines(const std::vector<std::u32string>& lines,
                                       std::u32string_view whole, size_t shown) {
  // Each line is a piece of the whole text, in order: keep what falls before the cut.
  std::vector<std::u32string> cut;
  size_t at = 0;
  for (const std::u32string& line : lines) {
    const size_t begin = whole.find(line, at);
    if (begin == std::u32string_view::npos || begin >= shown) break;
    cut.push_back(line.substr(0, shown - begin));
    at = begin + line.size();
  }
  if (cut.empty()) cut.emplace_back();
  return cut;
}

}  // namespace pomrin
