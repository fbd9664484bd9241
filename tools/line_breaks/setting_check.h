#pragma once
// Counts the faults of a text set in lines by phrase (setLines): line breaks inside a
// phrase that could have been avoided (the phrase fits on a line of its own), and orphans
// (a last line of two characters or fewer in a paragraph longer than that). Shared by the
// line-break tool and the tests, so that both builds and the tests count alike.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/text_layout.h"

namespace pomrin {

// Stage units as the game's fonts roughly have them: full-width 2, half-width 1.
inline double halfWidths(std::u32string_view run) {
  double w = 0;
  for (char32_t c : run) w += c < 0x1100 ? 1 : 2;
  return w;
}

// Widths (in half-width units) at which the checks set the texts: the game's text fields
// hold 10 to 24 full-width characters a line.
inline constexpr double kSetWidths[] = {20, 24, 26, 28, 30, 32, 34, 36, 38, 40, 44, 48};

struct SettingFaults {
  int breaksInsidePhrase = 0;  // avoidable ones
  int orphans = 0;
  std::vector<std::string> examples;  // "text @width: lines" of each fault, for the report
};

inline void countSettingFaults(std::u32string_view text, double width, const MeasureFn& measure,
                               const std::vector<bool>* phraseEnds,
                               const std::vector<std::u32string>& lines, SettingFaults& out) {
  const std::vector<LineBreak> rules = lineBreaks(text);
  auto trimmedWidth = [&](size_t b, size_t e) {
    std::u32string_view s = text.substr(b, e - b);
    while (!s.empty() && (s.back() == U' ' || s.back() == U'\n' || s.back() == U'\r'))
      s.remove_suffix(1);
    return measure(s);
  };
  bool fault = false;
  // Where each line starts in the text (lines are pieces of it, in order).
  std::vector<size_t> begins;
  size_t at = 0;
  for (const std::u32string& line : lines) {
    const size_t b = text.find(line, at);
    if (b == std::u32string_view::npos) return;  // not a piece of the text: nothing to count
    begins.push_back(b);
    at = b + line.size();
  }
  // A phrase boundary counts where the rules allow a break; the phrases between two such
  // boundaries are the pieces the setter keeps together.
  auto boundary = [&](size_t i) { return (*phraseEnds)[i] && rules[i] != LineBreak::None; };
  for (size_t n = 0; n < lines.size(); ++n) {
    const size_t b = begins[n];
    const bool paragraphStart = b == 0 || rules[b - 1] == LineBreak::Mandatory;
    if (!paragraphStart && phraseEnds && !boundary(b - 1)) {
      size_t ps = b, pe = b;
      while (ps > 0 && !boundary(ps - 1)) --ps;
      while (pe < text.size() && !boundary(pe)) ++pe;
      if (trimmedWidth(ps, pe + 1) <= width) {
        ++out.breaksInsidePhrase;
        fault = true;
      }
    }
    const bool paragraphEnd = n + 1 == lines.size() || begins[n + 1] == 0 ||
                              rules[begins[n + 1] - 1] == LineBreak::Mandatory;
    if (paragraphEnd && !paragraphStart && lines[n].size() <= 2) {
      size_t pb = b;
      while (pb > 0 && rules[pb - 1] != LineBreak::Mandatory) --pb;
      if (b + lines[n].size() - pb > 2) {
        ++out.orphans;
        fault = true;
      }
    }
  }
  if (fault) {
    std::string shown = toUtf8(text) + " @" + std::to_string(static_cast<int>(width)) + ":";
    for (const std::u32string& line : lines) shown += " [" + toUtf8(line) + "]";
    out.examples.push_back(shown);
  }
}

}  // namespace pomrin
