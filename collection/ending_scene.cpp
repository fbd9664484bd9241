#include "collection/ending_scene.h"

#include "collection/future_notes.h"
#include "shell/game.h"

namespace pomrin {

EndingFrames endingFramesOf(const SymbolDef& def) {
  return EndingFrames{def.frames, def.frameOf("pause")};
}

// Each ending's layout has a pause frame with a run of lines on each side, and its story
// file a line for every line frame.
void checkEndingLines(const Game& game) {
  for (const EndingForm& f : game.scenes().endings) {
    const SymbolDef* def = game.library().find(f.linkage);
    if (!def || !endingFramesOf(*def).valid())
      throw StoryLinesError("scene '" + std::string(f.screen) + "': the layout's " + f.linkage +
                            " must label a frame 'pause' with at least one line frame before "
                            "(from frame 2) and one after (up to the last frame but one)");
    const EndingFrames frames = endingFramesOf(*def);
    StoryLines lines = loadStoryLines(game.config().assetsDir, f.screen);
    lines.expectCount("first", static_cast<size_t>(frames.firstLines()));
    lines.expectCount("second", static_cast<size_t>(frames.secondLines()));
  }
  // The album's page of each ending has its few lines about that future.
  loadFutureNotes(game.config().assetsDir);
}

EndingScene::EndingScene(const ClipInit& init)
    : StoryClip(init),
      form_(*gameOf(*this).scenes().endingBySymbol(init.def.name)),
      frames_(endingFramesOf(init.def)) {
  // 1. The opening transition runs and moves the scene to frame 2.
  script(1, [this] {
    stop();
    loadLines(form_.screen);
    showPortrait(form_.look(), lines().section("first").front().face);
  });
  // 2. The first run of lines.
  for (int i = 0; i < frames_.firstLines(); ++i) {
    script(2 + i, [this, i] {
      stop();
      setLine(lines().section("first").at(static_cast<size_t>(i)));
    });
  }
  // 3. The pause frame: no line; its animation moves the scene on.
  script(frames_.pause, [this] { stop(); });
  // The second run.
  for (int i = 0; i < frames_.secondLines(); ++i) {
    script(frames_.pause + 1 + i, [this, i] {
      stop();
      setLine(lines().section("second").at(static_cast<size_t>(i)));
    });
  }
  // 4. The last frame: the closing clip plays and leaves the scene.
  script(frames_.frames, [this] { stop(); });
}

}  // namespace pomrin
