// Prints how the game's line breaker breaks texts, so that two builds of it (the desktop's
// and the browser's) can be compared line for line.
//
//   line_breaks [--phrases FILE] < texts.txt
//                                      one text a line ("\n" written as backslash-n);
//                                      prints its break positions, its lines at a few
//                                      widths by the rules alone and as the game sets them
//                                      by phrase (FILE: assets/text/phrases.json), and the
//                                      count of avoidable breaks inside a phrase and of
//                                      orphan last lines
//   line_breaks --conformance FILE     runs Unicode's LineBreakTest.txt; prints each case
//                                      that differs and the pass count
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/phrases.h"
#include "engine/text_layout.h"
#include "tools/line_breaks/setting_check.h"

namespace {

using pomrin::halfWidths;
using pomrin::kSetWidths;
using pomrin::LineBreak;

std::string unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
      out.push_back('\n');
      ++i;
    } else {
      out.push_back(s[i]);
    }
  }
  return out;
}

int breakTexts(const pomrin::PhraseBook& phrases) {
  pomrin::SettingFaults faults;
  int texts = 0;
  std::string raw;
  while (std::getline(std::cin, raw)) {
    const std::u32string text = pomrin::toU32(unescape(raw));
    std::cout << raw << "\n  breaks:";
    const std::vector<LineBreak> brks = pomrin::lineBreaks(text);
    for (size_t i = 0; i < brks.size(); ++i) {
      if (brks[i] != LineBreak::None) {
        std::cout << ' ' << i + 1 << (brks[i] == LineBreak::Mandatory ? "!" : "");
      }
    }
    std::cout << '\n';
    for (double width : {16.0, 28.0, 40.0}) {
      std::cout << "  @" << width << ':';
      for (const std::u32string& line : pomrin::breakLines(text, width, halfWidths)) {
        std::cout << " [" << pomrin::toUtf8(line) << ']';
      }
      std::cout << '\n';
    }
    const std::vector<bool>* ends = phrases.phraseEnds(text);
    for (double width : kSetWidths) {
      const std::vector<std::u32string> lines = pomrin::setLines(text, width, halfWidths, ends);
      std::cout << "  set@" << width << ':';
      for (const std::u32string& line : lines) std::cout << " [" << pomrin::toUtf8(line) << ']';
      std::cout << '\n';
      pomrin::countSettingFaults(text, width, halfWidths, ends, lines, faults);
    }
    ++texts;
  }
  for (const std::string& e : faults.examples) std::cout << "fault: " << e << '\n';
  std::cout << "set by phrase: " << texts << " texts, " << faults.breaksInsidePhrase
            << " avoidable breaks inside a phrase, " << faults.orphans << " orphan last lines\n";
  return 0;
}

int conformance(const char* path) {
  std::ifstream in(path);
  if (!in) {
    std::cerr << "cannot read " << path << '\n';
    return 2;
  }
  std::string raw;
  int lineNo = 0, total = 0, passed = 0;
  while (std::getline(in, raw)) {
    ++lineNo;
    std::istringstream words(raw.substr(0, raw.find('#')));
    std::u32string text;
    std::vector<bool> want;
    std::string w;
    while (words >> w) {
      if (w == "\xC3\xB7" || w == "\xC3\x97") {  // ÷ or ×
        if (!text.empty()) want.push_back(w == "\xC3\xB7");
      } else {
        text.push_back(static_cast<char32_t>(std::stoul(w, nullptr, 16)));
      }
    }
    if (text.empty()) continue;
    ++total;
    std::vector<bool> got;
    for (LineBreak b : pomrin::lineBreaks(text)) got.push_back(b != LineBreak::None);
    if (got == want) {
      ++passed;
    } else {
      std::cout << "differs: line " << lineNo << '\n';
    }
  }
  std::cout << "LineBreakTest.txt: " << passed << " of " << total << " cases pass\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--conformance") return conformance(argv[2]);
  if (argc == 1) return breakTexts(pomrin::PhraseBook());
  if (argc == 3 && std::string(argv[1]) == "--phrases") {
    pomrin::PhraseBook phrases;
    try {
      phrases.load(argv[2]);
    } catch (const std::exception& e) {
      std::cerr << e.what() << '\n';
      return 2;
    }
    return breakTexts(phrases);
  }
  std::cerr << "usage: line_breaks [--conformance LineBreakTest.txt | --phrases FILE] < texts\n";
  return 2;
}
