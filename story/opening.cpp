#include "story/opening.h"

#include "shell/game.h"
#include "shell/main_timeline.h"

namespace pomrin {

// The opening's lines must fill its line frames exactly.
void checkOpeningLines(const Game& game) {
  const SymbolDef* def = game.library().find("シンボル516_3");
  if (!def || Opening::linesOf(def->frames) < 1)
    throw StoryLinesError(
        "scene 'op': the layout's opening シンボル516_3 must have 3 frames at least (the "
        "transition, a line, the closing frame)");
  loadStoryLines(game.config().assetsDir, "op")
      .expectCount("lines", static_cast<size_t>(Opening::linesOf(def->frames)));
}

Opening::Opening(const ClipInit& init) : StoryClip(init) {
  script(1, [this] {
    stop();
    loadLines("op");
    showPortrait(kLook, lines().section("lines").front().face);
  });
  for (int i = 0; i < linesOf(init.def.frames); ++i) {
    script(2 + i, [this, i] {
      stop();
      setLine(lines().section("lines").at(static_cast<size_t>(i)));
    });
  }
  script(init.def.frames, [this] { finish(); });
}

void Opening::finish() {
  // 1. Stop.
  stop();
  // 2. The save record and the root clip.
  Game& game = gameOf(*this);
  appid = game.config().appId;
  so = &game.openSave(appid);
  MainTimeline& main = rootOf(*this);
  parentObject = main.id();
  // 3. No cross-promotion window in this run any more.
  main.opf = false;
  // 4., 5. The story reset, flushed.
  so->storyReset();
  // 6. A fresh play-through on the growth screen.
  main.gotoScreen("game");
}

}  // namespace pomrin
