// The outside addresses' loader: any text is a links file or an error naming the entry;
// the addresses of a good file are built for both systems at any time.
#include <stdexcept>

#include "file_input.h"
#include "outside/link_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string assets = pomrin::fuzz::writeInput("config/links.json", data, size);
  try {
    const pomrin::LinkSettings s = pomrin::loadLinkSettings(assets);
    for (int w = 0; w <= static_cast<int>(pomrin::Link::AppPage); ++w) {
      for (bool ios : {false, true}) {
        (void)pomrin::linkAddress(s, static_cast<pomrin::Link>(w), ios, INT64_MIN);
        (void)pomrin::linkAddress(s, static_cast<pomrin::Link>(w), ios, 1'700'000'000'000);
      }
    }
  } catch (const std::exception&) {
  }
  return 0;
}
