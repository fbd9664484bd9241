// The address and id forms, held to the regular expressions that state them: every
// example below, and every string one edit away from it (a character dropped, doubled,
// or replaced by one of the characters the forms treat specially), is accepted by a
// form exactly when its expression matches the whole string.

#include "engine/address_forms.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace pomrin {
namespace {

// One form under test: the function and the expression that have to agree, and the strings the
// variants are made from. An example need not match its expression.
struct Form {
  const char* name;
  std::function<bool(std::string_view)> form;
  std::regex expression;
  std::vector<std::string> examples;
};

std::vector<Form> forms() {
  return {
      {"secure web",
       isSecureWebAddress,
       std::regex(
           R"(https://[A-Za-z0-9-]+(\.[A-Za-z0-9-]+)*\.[A-Za-z]{2,}(:[0-9]{1,5})?(/[^\s]*)?)"),
       {"https://www.example.jp/app/one", "https://www.example.jp", "https://a-b.c9.example.jp",
        "https://www.example.jp:8443/a?b=c#d", "https://example.co:1/", "https://x.yz/ä",
        "https://localhost/", "https:///etc/passwd", "https://exa mple.com/x",
        "https://www.example.j2/", "http://www.example.jp/", "https://www..example.jp"}},
      {"bare",
       isBareAddress,
       std::regex(R"([A-Za-z0-9-]+(\.[A-Za-z0-9-]+)*\.[A-Za-z]{2,}(/[^\s?#]*)?)"),
       {"www.example.jp/app/", "example.jp", "a.b.cd/x/y.html", "www.example.jp/?from=app",
        "https://www.example.jp/apps/pomrin2/", "www.example.jp:80/"}},
      {"iOS review",
       isIosReviewAddress,
       std::regex(
           R"(https://apps\.apple\.com/([a-z]{2}/)?app/([^/\s?#]+/)?id[0-9]{6,12}\?action=write-review)"),
       {"https://apps.apple.com/app/id123456?action=write-review",
        "https://apps.apple.com/jp/app/id123456789012?action=write-review",
        "https://apps.apple.com/jp/app/pomrin-2/id1234567?action=write-review",
        "https://apps.apple.com/app/ap/id1234567?action=write-review",
        "https://apps.apple.com/ap/app/id1234567/id1234567?action=write-review",
        "https://apps.apple.com/app/id1?action=write-review",
        "https://apps.apple.com/app/id0000000000"}},
      {"store page",
       isStorePageAddress,
       std::regex(
           R"(https://play\.google\.com/store/apps/details\?id=[A-Za-z][A-Za-z0-9_]*(\.[A-Za-z][A-Za-z0-9_]*)+)"),
       {"https://play.google.com/store/apps/details?id=jp.example.pomrin2",
        "https://play.google.com/store/apps/details?id=a.b_c.D9",
        "https://play.google.com/store/apps/details?id=jp",
        "https://play.google.com/store/apps/details?id=jp.9x"}},
      {"scheme",
       isSchemeName,
       std::regex("[a-z][a-z0-9+.-]*"),
       {"market", "itms-apps", "a+b.c-9", "Market", "9p", ""}},
      {"ad app id",
       [](std::string_view s) { return isAdId(s, '~'); },
       std::regex(R"(ca-app-pub-[0-9]{16}~[0-9]{10})"),
       {"ca-app-pub-3940256099942544~3347511713", "ca-app-pub-3940256099942544/3347511713"}},
      {"ad unit id",
       [](std::string_view s) { return isAdId(s, '/'); },
       std::regex(R"(ca-app-pub-[0-9]{16}/[0-9]{10})"),
       {"ca-app-pub-3940256099942544/6300978111", "ca-app-pub-3940256099942544~6300978111"}},
      {"openable web",
       isOpenableWebAddress,
       std::regex(R"(https?://[^\s/?#]+[^\s]*)", std::regex::icase),
       {"https://www.example.jp/a?b#c", "HTTP://x", "Https://x y", "http:///x", "https://?q",
        "https://#f", "https://", "ftp://x", "http://x\ty"}},
  };
}

// The example and every string one edit away from it.
std::set<std::string> nearby(const std::string& s) {
  // Holds letters and digits, the marks that separate parts of an address, blanks, and the single
  // byte 0xC3, which begins a two-byte UTF-8 character. The edits work on bytes, so some results
  // are not valid UTF-8.
  static const std::string kSpecial = "aZ09-_.:/?#~+ \t\n\xc3";
  std::set<std::string> out{s};
  // Runs one past the last character, because an insertion can also go at the end; the other edits
  // need a character at `i` and are guarded. The empty example therefore gives itself and 17
  // one-character strings.
  for (size_t i = 0; i <= s.size(); ++i) {
    if (i < s.size()) {
      // At i = 0, `9p` gives `p` here and `99p` from the line below.
      out.insert(s.substr(0, i) + s.substr(i + 1));
      out.insert(s.substr(0, i + 1) + s.substr(i));
    }
    for (char c : kSpecial) {
      if (i < s.size()) out.insert(s.substr(0, i) + c + s.substr(i + 1));
      out.insert(s.substr(0, i) + c + s.substr(i));
    }
  }
  return out;
}

TEST(AddressForms, EachFormAcceptsExactlyWhatItsExpressionMatches) {
  for (const Form& f : forms()) {
    // Counted by what the expression says, so a pair that agreed by refusing every string would
    // still fail below.
    int accepted = 0, refused = 0;
    for (const std::string& example : f.examples) {
      for (const std::string& s : nearby(example)) {
        // regex_match has to cover the whole string; a search would also accept an address with
        // text before or after it.
        const bool expected = std::regex_match(s, f.expression);
        EXPECT_EQ(f.form(s), expected) << f.name << ": '" << s << "'";
        ++(expected ? accepted : refused);
      }
    }
    // The examples reach both sides of each form.
    EXPECT_GT(accepted, 0) << f.name;
    EXPECT_GT(refused, 0) << f.name;
  }
}

}  // namespace
}  // namespace pomrin
