#pragma once
// The forms of the addresses and ids the game's settings and the web host check, matched
// by plain character code (the browser build carries no regular expression engine). Each
// says which whole strings it accepts; a character class "space" is the C locale's
// (space, \t, \n, \v, \f, \r).

#include <string_view>

namespace pomrin {

// "https://" + host + optional ":" and 1 to 5 digits + optional "/" and a path without
// spaces. A host is two or more dot-separated labels of letters, digits and '-', the last
// of two or more letters only (www.example.jp).
bool isSecureWebAddress(std::string_view s);

// A host (as above) and an optional "/" and path without spaces, '?' or '#', with no scheme
// (www.example.jp/app/).
bool isBareAddress(std::string_view s);

// The iOS app store's page of an app opening its write-a-review action:
// "https://apps.apple.com/" + optional 2 lower-case letters and "/" + "app/" + optional
// name segment (no '/', space, '?' or '#') and "/" + "id" + 6 to 12 digits +
// "?action=write-review".
bool isIosReviewAddress(std::string_view s);

// The other system's store page of an app by package id:
// "https://play.google.com/store/apps/details?id=" + two or more dot-separated parts, each
// a letter followed by letters, digits and '_'.
bool isStorePageAddress(std::string_view s);

// A scheme name in lower case: a letter, then letters, digits, '+', '.' and '-'.
bool isSchemeName(std::string_view s);

// An ad id: "ca-app-pub-" + 16 digits + `separator` + 10 digits ('~' for an app id, '/' for
// a unit id).
bool isAdId(std::string_view s, char separator);

// What the browser opens in a new tab: "http://" or "https://" in any case, then one or
// more characters of which the first is no '/', '?' or '#', and none is a space.
bool isOpenableWebAddress(std::string_view s);

}  // namespace pomrin
