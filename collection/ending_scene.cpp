#include "collection/ending_scene.h"

#include "shell/game.h"

namespace pomrin {

const std::vector<EndingForm>& endingForms() {
  static const std::vector<EndingForm> forms = {
      {"end1", "シンボル684_244", 9, 5},   {"end2", "シンボル685_247", 12, 9},
      {"end3", "シンボル686_248", 11, 6},  {"end4", "シンボル687_249", 10, 7},
      {"end5", "シンボル688_250", 9, 6},   {"end6", "シンボル602_251", 10, 8},
      {"end7", "シンボル604_252", 13, 11}, {"end8", "シンボル606_253", 13, 11},
      {"end9", "シンボル1026_254", 10, 6},
  };
  return forms;
}

// Each ending's layout has its frames, and its story file a line for every line frame.
void checkEndingLines(const Game& game) {
  for (const EndingForm& f : endingForms()) {
    const SymbolDef* def = game.library().find(f.linkage);
    if (!def || def->frames != f.frames)
      throw StoryLinesError("scene '" + std::string(f.screen) + "': the layout's " + f.linkage +
                            " must have " + std::to_string(f.frames) + " frames");
    StoryLines lines = loadStoryLines(game.config().assetsDir, f.screen);
    lines.expectCount("first", static_cast<size_t>(f.firstLines()));
    lines.expectCount("second", static_cast<size_t>(f.secondLines()));
  }
}

EndingScene::EndingScene(const ClipInit& init, const EndingForm& form)
    : StoryClip(init), form_(form) {
  // 1. The opening transition runs and moves the scene to frame 2.
  script(1, [this] {
    stop();
    loadLines(form_.screen);
  });
  // 2. The first run of lines.
  for (int i = 0; i < form_.firstLines(); ++i) {
    script(2 + i, [this, i] {
      stop();
      setLine(lines().section("first").at(static_cast<size_t>(i)));
    });
  }
  // 3. The pause frame: no line; its animation moves the scene on.
  script(form_.pause, [this] { stop(); });
  // The second run.
  for (int i = 0; i < form_.secondLines(); ++i) {
    script(form_.pause + 1 + i, [this, i] {
      stop();
      setLine(lines().section("second").at(static_cast<size_t>(i)));
    });
  }
  // 4. The last frame: the closing clip plays and leaves the scene.
  script(form_.frames, [this] { stop(); });
}

}  // namespace pomrin
