/*
 * Gathers what text fields show, keyed by font, into sets that drop repeats and keep order; json()
 * turns those sets into arrays.
 */
#include "app/drawn_texts.h"

#include "engine/clip.h"
#include "engine/stage.h"

namespace pomrin {

void DrawnTexts::watch(Stage& stage) {
  Clip& root = *stage.rootClip();
  // The handler holds `this` and the root by reference, so both must outlive the ticking.
  stage.onTick(root, "drawnTexts", [this, &root] { collect(root); });
}

void DrawnTexts::collect(const Node& root) {
  collectDrawList(root, items_);
  for (const DrawItem& item : items_) {
    if (item.kind != NodeKind::Text) continue;
    const auto& field = static_cast<const TextField&>(*item.node);
    if (!field.text().empty()) texts_[field.style().font].insert(field.text());
  }
}

nlohmann::json DrawnTexts::json() const {
  nlohmann::json out = nlohmann::json::object();
  for (const auto& [font, texts] : texts_) out[font] = texts;
  return out;
}

}  // namespace pomrin
