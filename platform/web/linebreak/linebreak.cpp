#include "linebreak.h"

namespace {

bool wide(utf32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) ||    // CJK radicals, kana, CJK symbols, ideographs
         (c >= 0xF900 && c <= 0xFAFF) ||    // compatibility ideographs
         (c >= 0xFF00 && c <= 0xFF60) ||    // full-width forms
         (c >= 0xFFE0 && c <= 0xFFE6) ||    // full-width signs
         (c >= 0x1F300 && c <= 0x1FAFF) ||  // pictographs
         (c >= 0x20000 && c <= 0x3FFFF);    // supplementary ideographs
}

bool space(utf32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

// Characters a line never breaks before, even after a space or a wide character.
bool glue(utf32_t c) {
  return c == 0x2014 || c == 0x2015 || c == 0x2026 || c == 0x2025 || c == 0x30FC || c == 0x301C;
}

}  // namespace

void init_linebreak() {}

void set_linebreaks_utf32(const utf32_t* s, size_t len, const char*, char* brks) {
  for (size_t i = 0; i < len; ++i) {
    if (i + 1 == len || s[i] == '\n' || (s[i] == '\r' && s[i + 1] != '\n')) {
      brks[i] = LINEBREAK_MUSTBREAK;
      continue;
    }
    const utf32_t a = s[i], b = s[i + 1];
    bool allow = false;
    if (space(b) || b == '\n' || b == '\r')
      allow = false;  // spaces stay on the line they end
    else if (space(a))
      allow = true;
    else if ((wide(a) || wide(b)) && !glue(b))
      allow = true;
    brks[i] = allow ? LINEBREAK_ALLOWBREAK : LINEBREAK_NOBREAK;
  }
}
