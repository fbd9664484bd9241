#include "shell/ui_text.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/check.h"

namespace pomrin {

namespace {
constexpr std::string_view kPagePrefix = "page.";
}  // namespace

const std::string& UiText::operator[](TextKey key) const {
  auto it = texts_.find(key.name);
  POMRIN_ASSERT(it != texts_.end(), "a text key of text::kAll, read at load");
  return it->second;
}

UiText UiText::load(const std::string& assetsDir, std::span<const TextKey> keys) {
  const std::string file = (std::filesystem::path(assetsDir) / "config" / "strings.json").string();
  std::ifstream in(file);
  if (!in) throw std::runtime_error(file + ": cannot be read");
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(in);
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error(file + ": not valid JSON: " + e.what());
  }
  if (!j.is_object() || !j.contains("strings") || !j["strings"].is_object())
    throw std::runtime_error(file + ": needs an object 'strings' of key and text");
  UiText t;
  for (const auto& entry : j["strings"].items()) {
    const std::string& key = entry.key();
    const nlohmann::json& value = entry.value();
    if (!value.is_string() || value.get<std::string>().empty())
      throw std::runtime_error(file + ": 'strings." + key + "' must be a text, not empty");
    const bool used =
        std::any_of(keys.begin(), keys.end(), [&](const TextKey& k) { return k.name == key; });
    if (!used && !std::string_view(key).starts_with(kPagePrefix))
      throw std::runtime_error(file + ": 'strings." + key + "' is no key the game uses");
    t.texts_[key] = value.get<std::string>();
  }
  for (const TextKey& k : keys) {
    if (!t.texts_.count(k.name))
      throw std::runtime_error(file + ": 'strings." + std::string(k.name) + "' is missing");
  }
  return t;
}

}  // namespace pomrin
