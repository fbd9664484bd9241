#include "engine/text_layout.h"

#include <linebreak.h>

#include <mutex>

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

bool noLineStart(char32_t c) {
  static const std::u32string set =
      U"、。，．,.:;：；」』）］｝〕〉》】〙〗)]}!?！？‼⁇⁈⁉ー〜～・…‥ゝゞヽヾ々"
      U"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶㇰㇱㇲㇳㇴㇵㇶㇷㇸㇹㇺㇻㇼㇽㇾㇿ";
  return set.find(c) != std::u32string::npos;
}

bool noLineEnd(char32_t c) {
  static const std::u32string set = U"「『（［｛〔〈《【〘〖([{";
  return set.find(c) != std::u32string::npos;
}

namespace {

std::vector<char> breakOpportunities(std::u32string_view text) {
  static std::once_flag once;
  std::call_once(once, [] { init_linebreak(); });
  std::vector<char> brks(text.size());
  if (text.empty()) return brks;
  std::vector<utf32_t> buf(text.begin(), text.end());
  set_linebreaks_utf32(buf.data(), buf.size(), "ja", brks.data());
  // Japanese tailoring on top of the Unicode rules.
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (brks[i] == LINEBREAK_ALLOWBREAK && (noLineStart(text[i + 1]) || noLineEnd(text[i]))) {
      brks[i] = LINEBREAK_NOBREAK;
    }
  }
  return brks;
}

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
  std::vector<char> brks = breakOpportunities(text);
  std::u32string line;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const bool last = i + 1 == text.size();
    if (!(last || brks[i] == LINEBREAK_ALLOWBREAK || brks[i] == LINEBREAK_MUSTBREAK)) continue;
    std::u32string_view seg = text.substr(start, i + 1 - start);
    const bool mandatory = brks[i] == LINEBREAK_MUSTBREAK && !last;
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
