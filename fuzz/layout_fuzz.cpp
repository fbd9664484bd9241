// The layout loader: any text is either a layout or a LayoutError naming the file.
#include <cstdint>
#include <string>

#include "engine/symbol.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pomrin::SymbolLibrary library;
  try {
    library.loadLayoutText(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json");
    library.applyExtensions();
    library.validate();
  } catch (const pomrin::LayoutError&) {
  }
  return 0;
}
