#pragma once
// The labels of the panels that stand for ads in the windowed hosts, from the UI texts.

#include "platform/sdl/host_frame.h"
#include "shell/ui_text.h"

namespace pomrin {

inline FramePainter::AdNotes adNotesOf(const UiText& t) {
  return {t[text::adBannerNote], t[text::adVideoNote], t[text::adFullScreenNote]};
}

}  // namespace pomrin
