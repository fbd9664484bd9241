/*
 * Passes copies and pastes to SDL's clipboard and, between beginEntry and endEntry, gathers typing
 * in typed_: handle() adds to it event by event, and takeTyped() hands it over and leaves it
 * empty.
 */
#include "platform/sdl/sdl_text.h"

#include <SDL.h>

#include <utility>

namespace pomrin {

// The desktop's clipboard answers at once.
TextService::CopyState SdlText::copy(const std::string& text) {
  last_ = SDL_SetClipboardText(text.c_str()) == 0 ? CopyState::Copied : CopyState::Failed;
  return last_;
}

std::string SdlText::paste() {
  if (!SDL_HasClipboardText()) return "";
  char* text = SDL_GetClipboardText();
  std::string out = text ? text : "";
  // SDL allocated this string for the caller, so it is freed once out holds its copy.
  SDL_free(text);
  return out;
}

void SdlText::beginEntry(const std::string&) {
  entering_ = true;
  SDL_StartTextInput();
}

void SdlText::endEntry() {
  if (entering_) SDL_StopTextInput();
  entering_ = false;
  // Typing not yet taken is dropped here.
  typed_ = {};
}

TextService::Typed SdlText::takeTyped() { return std::exchange(typed_, Typed{}); }

bool SdlText::handle(const SDL_Event& e) {
  if (!entering_) return false;
  if (e.type == SDL_TEXTINPUT) {
    typed_.text += e.text.text;
    return true;
  }
  if (e.type != SDL_KEYDOWN) return false;
  const SDL_Keycode key = e.key.keysym.sym;
  if (key == SDLK_BACKSPACE) {
    // Over the text typed since the game last took it, then over what it has.
    if (typed_.text.empty()) {
      // Counted only while text is empty, so these erasures come before whatever text holds.
      ++typed_.erased;
    } else {
      // Steps back one UTF-8 character: for "é" (C3 A9) the loop drops A9, the line after it C3.
      while (!typed_.text.empty() &&
             (static_cast<unsigned char>(typed_.text.back()) & 0xC0) == 0x80)
        typed_.text.pop_back();
      if (!typed_.text.empty()) typed_.text.pop_back();
    }
    return true;
  }
  if (key == SDLK_v && (e.key.keysym.mod & KMOD_CTRL)) {
    typed_.text += paste();
    return true;
  }
  return false;
}

}  // namespace pomrin
