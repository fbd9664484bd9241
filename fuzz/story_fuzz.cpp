// The story line loader: any text is a story file or an error naming the file and scene.
#include <stdexcept>

#include "file_input.h"
#include "story/story_lines.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string assets = pomrin::fuzz::writeInput("story/cu1.json", data, size);
  try {
    pomrin::StoryLines lines = pomrin::loadStoryLines(assets, "cu1");
    (void)lines.choice("cubtn");
  } catch (const std::exception&) {
  }
  return 0;
}
