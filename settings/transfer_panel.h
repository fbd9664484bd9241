#pragma once
// The transfer code window `transferMc` on the settings screen. Frame "closed" shows
// nothing; "show" shows this record's transfer code (`codeText`) with a copy button
// `copyBtn` where the platform has a clipboard; "enter" takes a code typed by the player
// (shown in `codeText`; `pasteBtn` pastes, `okBtn` reads it: a refused code gives its
// line in `msgText` and changes nothing); "confirm" names what will be replaced (the
// level and endings reached of this record and of the code's) and `yesBtn` replaces
// the record in one flush, `noBtn` goes back to the entry. `closeBtn` closes it.

#include <map>
#include <string>

#include "engine/clip.h"
#include "shell/transfer_code.h"

namespace pomrin {

// The window's lines, from assets/config/transfer.json (every entry must be there).
struct TransferTexts {
  std::map<std::string, std::string> lines;   // placeholder, showHint, copied, ...
  std::map<std::string, std::string> errors;  // by transferErrorKey
};
TransferTexts loadTransferTexts(const std::string& assetsDir);

class TransferPanel : public Clip {
 public:
  explicit TransferPanel(const ClipInit& init);
  static constexpr ChildNeed kChildren[] = {{"codeText", ChildNeed::Text},
                                            {"msgText", ChildNeed::Text},
                                            {"copyBtn"},
                                            {"pasteBtn"},
                                            {"okBtn"},
                                            {"yesBtn"},
                                            {"noBtn"},
                                            {"closeBtn"}};

  // Opens the window on this record's code, or on the entry of a code.
  void showCode();
  void enterCode();
  void close();
  bool open() const { return currentFrame() != 1; }
  // The code being typed.
  const std::string& typed() const { return typed_; }

 private:
  void arm(const char* name, const char* key, void (TransferPanel::*fn)());
  void copyCode();
  void pasteCode();
  void readCode();
  void replaceRecord();
  void backToEntry();
  void takeTyping();
  void showTyped();
  void setMessage(const std::string& text);
  const std::string& line(const std::string& key);

  TransferTexts texts_;
  std::string code_;  // the code shown (and copied), as one line
  std::string typed_;
  TransferValues incoming_{};
};

}  // namespace pomrin
