#pragma once
// The browser build's line breaker while it has no build of the desktop's line-break
// library: the same three calls and values, with a small rule set that covers the
// game's own texts (Japanese with some Latin): a line may break after a space, between
// two characters of which one is a wide (ideographic, kana or full-width) character, and
// must break after a line feed. The engine adds the Japanese rules on line starts and
// ends on top. Texts with other scripts break less well than on the desktop.

#include <cstddef>

typedef unsigned int utf32_t;

enum {
  LINEBREAK_MUSTBREAK = 0,
  LINEBREAK_ALLOWBREAK = 1,
  LINEBREAK_NOBREAK = 2,
  LINEBREAK_INSIDEACHAR = 3,
};

void init_linebreak();
// brks[i] tells whether a line may break after s[i]; the last entry is always a must-break.
void set_linebreaks_utf32(const utf32_t* s, size_t len, const char* lang, char* brks);
