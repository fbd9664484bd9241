// The settings loader: any text is a settings file or an error naming the file and entry.
#include <stdexcept>

#include "file_input.h"
#include "shell/app_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string assets = pomrin::fuzz::writeInput("config/settings.json", data, size);
  try {
    (void)pomrin::loadAppSettings(assets);
  } catch (const std::exception&) {
  }
  return 0;
}
