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
  for (const auto& [text, phrases] : j["phrases"].items()) {
    std::vector<std::u32string> parts;
    std::string joined;
    if (phrases.is_array()) {
      for (const auto& p : phrases) {
        if (!p.is_string()) break;
        joined += p.get<std::string>();
        parts.push_back(toU32(p.get<std::string>()));
      }
    }
    if (joined != text)
      throw std::runtime_error(path + ": the phrases of '" + text + "' do not give its text");
    add(parts);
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
