#include "story/epilogue.h"

#include "engine/text_layout.h"
#include "outside/review_request.h"
#include "shell/game.h"
#include "shell/main_timeline.h"

namespace pomrin {

namespace {

struct Run {
  const char* section;
  int first, count;
};
// Where each run of lines stands in the epilogue's frames.
constexpr Run kRuns[] = {{"before", 2, 12}, {"cu", 15, 6}, {"cu_after", 22, 2}, {"pa", 25, 5}};

}  // namespace

void checkEpilogueLines(const Game& game) {
  const SymbolDef* def = game.library().find("シンボル1059_257");
  if (!def || def->frames != Epilogue::kFrames || def->frameOf("end1") != 15 ||
      def->frameOf("end2") != 25 || def->frameOf("end3") != 30)
    throw StoryLinesError(
        "scene 'ending2': the layout's epilogue シンボル1059_257 must have 31 frames and the "
        "labels end1 15, end2 25, "
        "end3 30");
  StoryLines lines = loadStoryLines(game.config().assetsDir, "ending2");
  for (const Run& r : kRuns) lines.expectCount(r.section, static_cast<size_t>(r.count));
}

Epilogue::Epilogue(const ClipInit& init) : StoryClip(init) {
  // 1. The opening transition runs and moves the epilogue to frame 2.
  script(1, [this] {
    stop();
    loadLines("ending2");
  });
  for (const Run& r : kRuns) lineFrames(r.first, r.section, r.count);
  script(14, [this] { choice(); });
  // The line-free frame of the cubtn branch: its animation moves the epilogue on.
  script(21, [this] { stop(); });
  // The closing picture leads to end3 after its 90 frames and a release.
  script(24, [this] { stop(); });
  script("end3", [this] { closing(); });
  script(31, [this] {
    stop();
    rootOf(*this).gotoScreen("game");
  });
}

void Epilogue::lineFrames(int first, const char* section, int count) {
  for (int i = 0; i < count; ++i) {
    script(first + i, [this, section, i] {
      stop();
      // The first frame of a branch shows the box again.
      if (i == 0) showTextBox(true);
      setLine(lines().section(section).at(static_cast<size_t>(i)));
    });
  }
}

void Epilogue::choice() {
  stop();
  showTextBox(false);
  Node* cu = child("cubtn");
  Node* pa = child("pabtn");
  if (auto* caption = cu->childAs<TextField>("caption")) caption->setText(lines().choice("cu"));
  if (auto* caption = pa->childAs<TextField>("caption")) caption->setText(lines().choice("pa"));
  cu->listen(PointerEvent::Click, *this, "cubtnClick", [this] { cubtnClick(); });
  pa->listen(PointerEvent::Click, *this, "pabtnClick", [this] { pabtnClick(); });
}

void Epilogue::cubtnClick() { gotoAndStop("end1"); }

void Epilogue::pabtnClick() { gotoAndStop("end2"); }

void Epilogue::closing() {
  // 1. Stop. 2. The save record. 3., 4. The story reset, flushed.
  stop();
  Game& game = gameOf(*this);
  appid = game.config().appId;
  so = &game.openSave(appid);
  so->storyReset();
  // 5. The review request.
  armReviewRequest(*this, 31);
}

}  // namespace pomrin
