#pragma once
// The texts the app shows outside the story and the layouts (window title, the simulated
// ads' notes, the browser page's messages), read from assets/config/strings.json:
//   { "strings": { "<key>": "<text>", ... } }
// Keys are dotted words grouped by where the text shows ("ads.bannerNote"). Code names a
// text by its typed key below, never by a string; keys beginning with "page." belong to
// the browser page, which the page build fills in (platform/web/tools/make_page.py), and
// "{0}" in a text is where a detail goes.
//
// To add a text: put its key and text in strings.json and its key in namespace `text`
// and in text::kAll. The file is checked when loaded: every key of kAll must be there
// with a text that is not empty, and every key the file holds (but the page's) must be
// one of kAll, so a misspelt key stops the start naming the file and the entry.

#include <map>
#include <span>
#include <string>
#include <string_view>

namespace pomrin {

// A key of the UI text table.
struct TextKey {
  std::string_view name;
};

namespace text {
inline constexpr TextKey appTitle{"app.title"};
inline constexpr TextKey adBannerNote{"ads.bannerNote"};
inline constexpr TextKey adVideoNote{"ads.videoNote"};
inline constexpr TextKey adFullScreenNote{"ads.fullScreenNote"};

inline constexpr TextKey kAll[] = {appTitle, adBannerNote, adVideoNote, adFullScreenNote};
}  // namespace text

class UiText {
 public:
  UiText() = default;
  // The text of a key; every key of text::kAll is there once loaded.
  const std::string& operator[](TextKey key) const;

  // Reads <assetsDir>/config/strings.json; throws std::runtime_error naming the file and
  // the bad entry. `keys` are the keys the code uses (text::kAll).
  static UiText load(const std::string& assetsDir, std::span<const TextKey> keys = text::kAll);

 private:
  std::map<std::string, std::string, std::less<>> texts_;
};

}  // namespace pomrin
