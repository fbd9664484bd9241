/*
 * Loads the UI texts and checks them against the code's keys in both directions, so that a lookup
 * after loading needs no fallback. The table is built in a local object, and the first bad entry
 * throws before a caller receives it.
 */
#include "shell/ui_text.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/check.h"
#include "shell/data_file.h"

namespace pomrin {

namespace {
constexpr std::string_view kPagePrefix = "page.";
}  // namespace

// A default-constructed UiText has no texts, so a lookup before load fails the assertion.
const std::string& UiText::operator[](TextKey key) const {
  auto it = texts_.find(key.name);
  POMRIN_ASSERT(it != texts_.end(), "a text key of text::kAll, read at load");
  return it->second;
}

UiText UiText::load(const std::string& assetsDir, std::span<const TextKey> keys) {
  const DataFile data = readDataFile(assetsDir, "config/strings.json");
  const std::string& file = data.path;
  const nlohmann::json& j = data.json;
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
    // Page keys are exempt from the check against `keys` but are stored like the others.
    if (!used && !std::string_view(key).starts_with(kPagePrefix))
      throw std::runtime_error(file + ": 'strings." + key + "' is no key the game uses");
    t.texts_[key] = value.get<std::string>();
  }
  // The loop above sees only entries the file holds, so absent keys need this second pass.
  for (const TextKey& k : keys) {
    if (!t.texts_.count(k.name))
      throw std::runtime_error(file + ": 'strings." + std::string(k.name) + "' is missing");
  }
  return t;
}

}  // namespace pomrin
