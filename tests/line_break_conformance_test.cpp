// The game's line breaker against Unicode's own conformance cases (LineBreakTest.txt of
// Unicode 15.0, from Debian's unicode-data). Every case must pass except the ones listed
// below, each a known difference of ICU's rules from the file's default rules.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "engine/text_layout.h"

#ifndef POMRIN_LINE_BREAK_TEST_FILE
#define POMRIN_LINE_BREAK_TEST_FILE "/usr/share/unicode/auxiliary/LineBreakTest.txt"
#endif

namespace pomrin {
namespace {

struct ConformanceCase {
  int line = 0;
  std::string codes;  // "0023 0020 0023", as the file writes them
  std::u32string text;
  std::vector<bool> breakAfter;  // per character: ÷ after it
};

// Parses "× 0023 × 0020 ÷ 0023 ÷  # comment" lines.
std::vector<ConformanceCase> readCases(const std::string& path) {
  std::ifstream in(path);
  std::vector<ConformanceCase> cases;
  if (!in) return cases;
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    ++lineNo;
    const std::string body = raw.substr(0, raw.find('#'));
    std::istringstream words(body);
    ConformanceCase c;
    c.line = lineNo;
    std::string w;
    while (words >> w) {
      if (w == "\xC3\xB7" || w == "\xC3\x97") {  // ÷ or ×
        if (!c.text.empty()) c.breakAfter.push_back(w == "\xC3\xB7");
      } else {
        c.text.push_back(static_cast<char32_t>(std::stoul(w, nullptr, 16)));
        c.codes += (c.codes.empty() ? "" : " ") + w;
      }
    }
    if (!c.text.empty()) cases.push_back(std::move(c));
  }
  return cases;
}

// Cases where ICU 72.1's rules (root and ja@lb=strict alike) differ from the file's, all
// around numbers: ICU reads a hyphen or comma as a possible start of a number and keeps it
// with what follows, and keeps "." with a following digit ("a.2", " .35"), as the
// number rule's regular expression in the rule notes does.
const std::set<std::string> kKnownDifferences = {
    "002D 0023",                                                                        // line 2265
    "002D 0308 0023",                                                                   // line 2267
    "002D 00A7",                                                                        // line 2421
    "002D 0308 00A7",                                                                   // line 2423
    "002D 50005",                                                                       // line 2425
    "002D 0308 50005",                                                                  // line 2427
    "002D 0E01",                                                                        // line 2429
    "002D 0308 0E01",                                                                   // line 2431
    "002C 0030",                                                                        // line 2873
    "002C 0308 0030",                                                                   // line 2875
    "0065 0071 0075 0061 006C 0073 0020 002E 0033 0035 0020 0063 0065 006E 0074 0073",  // line 7477
    "0061 002E 0032 0020",                                                              // line 7576
    "0061 002E 0032 0020 0915",                                                         // line 7577
    "0061 002E 0032 0020 672C",                                                         // line 7578
    "0061 002E 0032 3000 672C",                                                         // line 7579
    "0061 002E 0032 3000 307E",                                                         // line 7580
    "0061 002E 0032 3000 0033",                                                         // line 7581
    "0041 002E 0031 0020 BABB",                                                         // line 7583
    "BD24 C5B4 002E 0020 0041 002E 0032 0020 BCFC",                                     // line 7584
    "BD10 C694 002E 0020 0041 002E 0033 0020 BABB",                                     // line 7585
    "C694 002E 0020 0041 002E 0034 0020 BABB",                                          // line 7586
    "0061 002E 0032 3000 300C",                                                         // line 7587
};

TEST(LineBreakConformance, UnicodeCasesBreakAsTheFileSays) {
  const std::vector<ConformanceCase> cases = readCases(POMRIN_LINE_BREAK_TEST_FILE);
  ASSERT_GT(cases.size(), 7000u) << "LineBreakTest.txt missing or short: "
                                 << POMRIN_LINE_BREAK_TEST_FILE;
  size_t passed = 0;
  std::set<std::string> failedKnown;
  for (const ConformanceCase& c : cases) {
    const std::vector<LineBreak> got = lineBreaks(c.text);
    std::vector<bool> breakAfter;
    for (LineBreak b : got) breakAfter.push_back(b != LineBreak::None);
    if (breakAfter == c.breakAfter) {
      ++passed;
      EXPECT_FALSE(kKnownDifferences.count(c.codes))
          << "listed as a known difference but passes now (line " << c.line << "): " << c.codes;
      continue;
    }
    if (kKnownDifferences.count(c.codes)) {
      failedKnown.insert(c.codes);
      continue;
    }
    std::string want, have;
    for (size_t i = 0; i < c.text.size(); ++i) {
      want += (i ? " " : "") + std::string(c.breakAfter[i] ? "/" : "x");
      have += (i ? " " : "") + std::string(breakAfter[i] ? "/" : "x");
    }
    ADD_FAILURE() << "line " << c.line << ": " << c.codes << "\n  file: " << want
                  << "\n  ours: " << have;
  }
  const double rate = static_cast<double>(passed) / static_cast<double>(cases.size());
  std::cout << "LineBreakTest.txt: " << passed << " of " << cases.size() << " cases pass ("
            << rate * 100 << " %)\n";
  EXPECT_GE(rate, 0.995);
}

}  // namespace
}  // namespace pomrin
