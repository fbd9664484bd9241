#include "engine/phrases.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/file_text.h"
#include "engine/text_layout.h"

namespace pomrin {

void PhraseBook::load(const std::string& path) {
  const std::optional<std::string> file = readFileText(path);
  if (!file) throw std::runtime_error(path + ": cannot be read");
  const auto j = nlohmann::json::parse(*file, nullptr, false);
  if (!j.is_object() || !j.contains("phrases") || !j["phrases"].is_object())
    throw std::runtime_error(path + ": must hold 'phrases' (text: [phrase, ...])");
  // The ends are counted in characters straight from each phrase's UTF-8 (the parser let
  // only valid UTF-8 through, so a character is a byte that does not continue another):
  // no phrase is converted on its own, the text once.
  for (const auto& [text, phrases] : j["phrases"].items()) {
    std::vector<bool> ends;
    size_t at = 0, chars = 0;  // bytes of the text and characters matched so far
    bool joins = true;
    for (size_t i = 0; joins && phrases.is_array() && i < phrases.size(); ++i) {
      const auto& p = phrases[i];
      if (!p.is_string()) break;
      const std::string& part = p.get_ref<const std::string&>();
      joins = text.compare(at, part.size(), part) == 0;
      if (!joins || part.empty()) continue;
      at += part.size();
      for (const char c : part) chars += (static_cast<unsigned char>(c) & 0xc0) != 0x80;
      ends.resize(chars, false);
      ends.back() = true;
    }
    if (!joins || at != text.size())
      throw std::runtime_error(path + ": the phrases of '" + text + "' do not give its text");
    ends_[toU32(text)] = std::move(ends);
  }
}

void PhraseBook::add(const std::vector<std::u32string>& phrases) {
  std::u32string text;
  std::vector<bool> ends;
  for (const std::u32string& p : phrases) {
    if (p.empty()) continue;
    text += p;
    ends.resize(text.size(), false);
    ends.back() = true;
  }
  ends_[std::move(text)] = std::move(ends);
}

const std::vector<bool>* PhraseBook::phraseEnds(std::u32string_view text) const {
  auto it = ends_.find(text);
  return it == ends_.end() ? nullptr : &it->second;
}

}  // namespace pomrin
