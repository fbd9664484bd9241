#pragma once
// The phrase boundaries (文節) of the game's texts, marked at build time by
// tools/phrases/mark_phrases.mjs into assets/text/phrases.json. The line setter
// (setLines in engine/text_layout.h) breaks a known text only between two of its phrases.

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace pomrin {

class PhraseBook {
 public:
  // Loads a phrase file ({"phrases": {text: [phrase, ...]}}); throws std::runtime_error
  // naming the file and the entry when an entry's phrases do not join to its text.
  void load(const std::string& path);
  // Adds one text split into its phrases (joined, they must give the text).
  void add(const std::vector<std::u32string>& phrases);
  // Entry i is true when a phrase of the text ends after text[i]; nullptr for a text the
  // book does not hold.
  const std::vector<bool>* phraseEnds(std::u32string_view text) const;
  size_t size() const { return ends_.size(); }

 private:
  std::map<std::u32string, std::vector<bool>, std::less<>> ends_;
};

}  // namespace pomrin
