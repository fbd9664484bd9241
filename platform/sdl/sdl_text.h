#pragma once
// Typed text and the clipboard on the desktop, through SDL: the clipboard is the
// desktop's own, typed text comes from SDL's text input (an input method's composed
// text included) while an entry is open. The host hands each window event to handle().

#include <string>

#include "platform/services.h"

union SDL_Event;

namespace pomrin {

class SdlText : public TextService {
 public:
  bool clipboardSupported() const override { return true; }
  CopyState copy(const std::string& text) override;
  CopyState copyState() const override { return last_; }
  std::string paste() override;
  void beginEntry(const std::string& prompt) override;
  void endEntry() override;
  Typed takeTyped() override;

  // Takes a window event that belongs to an open entry (typed text, backspace, Ctrl+V);
  // true when it was taken.
  bool handle(const SDL_Event& e);

 private:
  bool entering_ = false;
  CopyState last_ = CopyState::Failed;
  Typed typed_;
};

}  // namespace pomrin
