/*
 * Runs the window that shows this record's transfer code or takes one from another device. Entry
 * goes from typing or pasting through decoding to a confirmation, and only a yes there writes the
 * decoded values to the record. `typed_` carries the text between these steps and `incoming_` the
 * decoded values. Two stage ticks, "typing" and "copying", poll the text service while the window
 * is in use, and close removes both.
 */
#include "settings/transfer_panel.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "settings/settings_screen.h"
#include "shell/data_file.h"
#include "shell/game.h"
#include "shell/main_timeline.h"
#include "shell/save_record.h"

namespace pomrin {

using nlohmann::json;

// [SECTION] Lines

TransferTexts loadTransferTexts(const std::string& assetsDir) {
  const DataFile data = readDataFile(assetsDir, "config/transfer.json");
  const std::string& file = data.path;
  const nlohmann::json& j = data.json;
  TransferTexts t;
  // A missing, non-text or empty entry stops the load with the file and the entry's full name;
  // `where` supplies the prefix, as in "errors." for the nested ones.
  auto text = [&](const json& from, const std::string& entry, const std::string& where) {
    if (!from.is_object() || !from.contains(entry) || !from[entry].is_string() ||
        from[entry].get<std::string>().empty())
      throw std::runtime_error(file + ": entry '" + where + entry + "' must be a line of text");
    return from[entry].get<std::string>();
  };
  for (const char* k :
       {"placeholder", "showHint", "copied", "copyFailed", "confirm", "done", "notStored"})
    t.lines[k] = text(j, k, "");
  if (!j.contains("errors")) throw std::runtime_error(file + ": entry 'errors' is missing");
  for (TransferError e :
       {TransferError::Empty, TransferError::BadCharacter, TransferError::WrongLength,
        TransferError::WrongChecksum, TransferError::WrongVersion, TransferError::Damaged})
    t.errors[transferErrorKey(e)] = text(j["errors"], transferErrorKey(e), "errors.");
  return t;
}

namespace {

// The level and the number of endings reached (album flags m17..m25) of a record.
std::pair<int, int> levelAndEndings(const TransferValues& v) {
  // `v` runs parallel to kSaveKeys, so the index of a key's name is also the index of its value.
  // An ending counts once for any value other than 0.
  int level = 0, endings = 0;
  for (size_t i = 0; i < kSaveKeys.size(); ++i) {
    const std::string_view name = kSaveKeys[i].name;
    if (name == "lev") level = static_cast<int>(v[i]);
    for (int id = 17; id <= 25; ++id)
      if (name == mName(id) && v[i] != 0) ++endings;
  }
  return {level, endings};
}

std::string fill(std::string text, const std::string& field, int value) {
  const std::string mark = "{" + field + "}";
  // Replaces every occurrence. The loop ends because the digits put in can never form the mark
  // again.
  for (size_t at; (at = text.find(mark)) != std::string::npos;)
    text.replace(at, mark.size(), std::to_string(value));
  return text;
}

// Takes `count` UTF-8 characters off the end.
void eraseCharacters(std::string& s, int count) {
  // Continuation bytes (10xxxxxx) go first, then the byte that leads them: for a three-byte
  // character two bytes are popped by the inner loop and the third after it. A count larger than
  // the text just empties it.
  for (; count > 0 && !s.empty(); --count) {
    while (!s.empty() && (static_cast<unsigned char>(s.back()) & 0xC0) == 0x80) s.pop_back();
    if (!s.empty()) s.pop_back();
  }
}

constexpr size_t kMostTyped = 200;  // bytes: a code is far shorter

}  // namespace

// [SECTION] The window

TransferPanel::TransferPanel(const ClipInit& init) : Clip(init) { stop(); }

// The texts are read at the first request and kept. A key such as "error.X" is looked up as "X"
// among the errors, the prefix being 6 characters long; an unknown key throws from at().
const std::string& TransferPanel::line(const std::string& key) {
  if (texts_.lines.empty()) texts_ = loadTransferTexts(gameOf(*this).config().assetsDir);
  return key.rfind("error.", 0) == 0 ? texts_.errors.at(key.substr(6)) : texts_.lines.at(key);
}

// Frames are entered repeatedly and share buttons such as `closeBtn`, so a listener already there
// is kept instead of added twice.
void TransferPanel::arm(const char* name, const char* key, void (TransferPanel::*fn)()) {
  Node& n = need(name);
  if (!n.listening(PointerEvent::Click, *this, key))
    n.listen(PointerEvent::Click, *this, key, [this, fn] { (this->*fn)(); });
}

void TransferPanel::setMessage(const std::string& text) {
  need<TextField>("msgText").setText(text);
}

void TransferPanel::showCode() {
  Game& game = gameOf(*this);
  gotoAndStop("show");
  const std::string code = encodeTransferCode(transferValuesOf(game.openSave(game.config().appId)));
  need<TextField>("codeText").setText(code);
  setMessage(line("showHint"));
  need("copyBtn").visible = game.services().text->clipboardSupported();
  arm("copyBtn", "copyCode", &TransferPanel::copyCode);
  arm("closeBtn", "close", &TransferPanel::close);
}

void TransferPanel::copyCode() {
  TextService& text = *gameOf(*this).services().text;
  const TextService::CopyState state = text.copy(need<TextField>("codeText").text());
  // Drops the wait of an earlier copy, so that only the latest press decides the message.
  stage().offTick(*this, "copying");
  if (state != TextService::CopyState::Waiting) {
    setMessage(line(state == TextService::CopyState::Copied ? "copied" : "copyFailed"));
    return;
  }
  // Said only once the clipboard has answered; until then the hint stays.
  setMessage(line("showHint"));
  // Polls at each tick until the state leaves Waiting, then removes itself so the outcome is
  // written once.
  stage().onTick(*this, "copying", [this, &text] {
    const TextService::CopyState now = text.copyState();
    if (now == TextService::CopyState::Waiting) return;
    stage().offTick(*this, "copying");
    setMessage(line(now == TextService::CopyState::Copied ? "copied" : "copyFailed"));
  });
}

void TransferPanel::enterCode() {
  Game& game = gameOf(*this);
  gotoAndStop("enter");
  typed_.clear();
  game.services().text->beginEntry(line("placeholder"));
  game.services().text->takeTyped();  // what was typed before the window opened is not its
  showTyped();
  setMessage("");
  need("pasteBtn").visible = game.services().text->clipboardSupported();
  arm("pasteBtn", "pasteCode", &TransferPanel::pasteCode);
  arm("okBtn", "readCode", &TransferPanel::readCode);
  arm("closeBtn", "close", &TransferPanel::close);
  if (!stage().hasTick(*this, "typing")) stage().onTick(*this, "typing", [this] { takeTyping(); });
}

void TransferPanel::takeTyping() {
  // The tick goes on running while the confirmation or the code is shown; text is taken only on
  // the entry frame.
  if (currentFrame() != frameOf("enter")) return;
  const TextService::Typed t = gameOf(*this).services().text->takeTyped();
  if (t.erased == 0 && t.text.empty()) return;
  // Erasures apply to the text held so far, before the new characters: "AB12" with one erased and
  // "3" typed becomes "AB13".
  eraseCharacters(typed_, t.erased);
  typed_ += t.text;
  if (typed_.size() > kMostTyped) typed_.resize(kMostTyped);
  showTyped();
}

void TransferPanel::showTyped() {
  auto& field = need<TextField>("codeText");
  field.setText(typed_.empty() ? line("placeholder") : typed_);
}

// A paste replaces what was typed instead of adding to it.
void TransferPanel::pasteCode() {
  typed_ = gameOf(*this).services().text->paste().substr(0, kMostTyped);
  showTyped();
}

void TransferPanel::readCode() {
  Game& game = gameOf(*this);
  // Takes in what was typed since the last tick, so that decoding does not miss the final
  // characters.
  takeTyping();
  const auto decoded = decodeTransferCode(typed_);
  // On an error the window stays on the entry frame with the text kept, so the player can correct
  // it.
  if (const auto* e = std::get_if<TransferError>(&decoded)) {
    setMessage(line(std::string("error.") + transferErrorKey(*e)));
    return;
  }
  // Held here until the player answers; the record is still unchanged, and its own level and
  // endings are read next for the comparison.
  incoming_ = std::get<TransferValues>(decoded);
  const auto [level, endings] =
      levelAndEndings(transferValuesOf(game.openSave(game.config().appId)));
  const auto [newLevel, newEndings] = levelAndEndings(incoming_);
  game.services().text->endEntry();
  gotoAndStop("confirm");
  std::string text = line("confirm");
  // The marks include their braces, so filling "{level}" leaves "{newLevel}" alone.
  text = fill(fill(text, "level", level), "endings", endings);
  text = fill(fill(text, "newLevel", newLevel), "newEndings", newEndings);
  setMessage(text);
  need<TextField>("codeText").setText(typed_);
  arm("yesBtn", "replaceRecord", &TransferPanel::replaceRecord);
  arm("noBtn", "backToEntry", &TransferPanel::backToEntry);
  arm("closeBtn", "close", &TransferPanel::close);
}

// enterCode clears `typed_`, so the text is saved around the call and the player returns to the
// code as entered.
void TransferPanel::backToEntry() {
  const std::string kept = typed_;
  enterCode();
  typed_ = kept;
  showTyped();
}

// Relies on readCode having filled `incoming_`, as it does before arming the yes button. The
// "show" frame is used again for the result, with the code built from the incoming values whether
// or not they were stored.
void TransferPanel::replaceRecord() {
  Game& game = gameOf(*this);
  const bool stored = applyTransferValues(game.openSave(game.config().appId), incoming_);
  // The music switch and the volume follow the record's `soundd` at once.
  if (auto* screen = dynamic_cast<SettingsScreen*>(parent())) screen->showSound();
  gotoAndStop("show");
  need<TextField>("codeText").setText(encodeTransferCode(incoming_));
  setMessage(line(stored ? "done" : "notStored"));
  need("copyBtn").visible = false;
  stage().offTick(*this, "copying");  // a copy of the old code answered late says nothing
  arm("closeBtn", "close", &TransferPanel::close);
}

// Ending the entry and both ticks keeps late typing or a late clipboard answer from changing the
// closed window. `typed_` stays until enterCode clears it.
void TransferPanel::close() {
  gameOf(*this).services().text->endEntry();
  stage().offTick(*this, "typing");
  stage().offTick(*this, "copying");
  gotoAndStop("closed");
}

}  // namespace pomrin
