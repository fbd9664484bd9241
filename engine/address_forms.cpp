#include "engine/address_forms.h"

#include <cstddef>

namespace pomrin {

namespace {

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLower(char c) { return c >= 'a' && c <= 'z'; }
bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isLabelChar(char c) { return isLetter(c) || isDigit(c) || c == '-'; }

bool startsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

// Takes `prefix` off the front of `s`; false (and `s` unchanged) when it is not there.
bool take(std::string_view& s, std::string_view prefix) {
  if (!startsWith(s, prefix)) return false;
  s.remove_prefix(prefix.size());
  return true;
}

// Takes `min` to `max` digits off the front of `s` (as many as there are, up to `max`).
bool takeDigits(std::string_view& s, size_t min, size_t max) {
  size_t n = 0;
  while (n < s.size() && n < max && isDigit(s[n])) ++n;
  if (n < min) return false;
  s.remove_prefix(n);
  return true;
}

bool noneOf(std::string_view s, bool (*bad)(char)) {
  for (char c : s) {
    if (bad(c)) return false;
  }
  return true;
}

// Takes a host name off the front of `s`: the longest run of label characters and dots,
// which must be two or more non-empty labels, the last of two or more letters.
bool takeHost(std::string_view& s) {
  size_t end = 0;
  while (end < s.size() && (isLabelChar(s[end]) || s[end] == '.')) ++end;
  const std::string_view host = s.substr(0, end);
  const size_t lastDot = host.rfind('.');
  if (lastDot == std::string_view::npos) return false;
  const std::string_view last = host.substr(lastDot + 1);
  if (last.size() < 2 || !noneOf(last, [](char c) { return !isLetter(c); })) return false;
  size_t start = 0;
  for (;;) {
    const size_t dot = host.find('.', start);
    if (dot == start) return false;  // an empty label
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  s.remove_prefix(end);
  return true;
}

// Dot-separated parts, two or more, each a letter and then letters, digits and '_'.
bool isPackageId(std::string_view s) {
  size_t parts = 0;
  size_t start = 0;
  for (;;) {
    size_t end = start;
    if (end >= s.size() || !isLetter(s[end])) return false;
    ++end;
    while (end < s.size() && (isLetter(s[end]) || isDigit(s[end]) || s[end] == '_')) ++end;
    ++parts;
    if (end == s.size()) return parts >= 2;
    if (s[end] != '.') return false;
    start = end + 1;
  }
}

// "id" + 6 to 12 digits + "?action=write-review", and nothing after.
bool isReviewTail(std::string_view s) {
  return take(s, "id") && takeDigits(s, 6, 12) && s == "?action=write-review";
}

// After "app/": an optional name segment and "/", then the review tail.
bool isAppPath(std::string_view s) {
  if (isReviewTail(s)) return true;
  size_t n = 0;
  while (n < s.size() && s[n] != '/' && !isSpace(s[n]) && s[n] != '?' && s[n] != '#') ++n;
  return n > 0 && n < s.size() && s[n] == '/' && isReviewTail(s.substr(n + 1));
}

}  // namespace

bool isSecureWebAddress(std::string_view s) {
  if (!take(s, "https://") || !takeHost(s)) return false;
  if (take(s, ":") && !takeDigits(s, 1, 5)) return false;
  return s.empty() || (s[0] == '/' && noneOf(s, isSpace));
}

bool isBareAddress(std::string_view s) {
  if (!takeHost(s)) return false;
  return s.empty() ||
         (s[0] == '/' && noneOf(s, [](char c) { return isSpace(c) || c == '?' || c == '#'; }));
}

bool isIosReviewAddress(std::string_view s) {
  if (!take(s, "https://apps.apple.com/")) return false;
  if (s.size() >= 3 && isLower(s[0]) && isLower(s[1]) && s[2] == '/') {
    std::string_view country = s.substr(3);
    if (take(country, "app/") && isAppPath(country)) return true;
  }
  return take(s, "app/") && isAppPath(s);
}

bool isStorePageAddress(std::string_view s) {
  return take(s, "https://play.google.com/store/apps/details?id=") && isPackageId(s);
}

bool isSchemeName(std::string_view s) {
  if (s.empty() || !isLower(s[0])) return false;
  return noneOf(s.substr(1), [](char c) {
    return !(isLower(c) || isDigit(c) || c == '+' || c == '.' || c == '-');
  });
}

bool isAdId(std::string_view s, char separator) {
  return take(s, "ca-app-pub-") && takeDigits(s, 16, 16) &&
         take(s, std::string_view(&separator, 1)) && takeDigits(s, 10, 10) && s.empty();
}

bool isOpenableWebAddress(std::string_view s) {
  auto takeNoCase = [&s](std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
      const char c = s[i];
      const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
      if (lower != prefix[i]) return false;
    }
    s.remove_prefix(prefix.size());
    return true;
  };
  if (!takeNoCase("https://") && !takeNoCase("http://")) return false;
  return !s.empty() && s[0] != '/' && s[0] != '?' && s[0] != '#' && noneOf(s, isSpace);
}

}  // namespace pomrin
