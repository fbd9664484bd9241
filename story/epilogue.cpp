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
constexpr const char* kLabels[] = {"choice",     "end1", "cu_pause", "cu_after",
                                   "cu_closing", "end2", "end3"};

// Whether the layout's labels stand in their order, with a line frame in every run and
// the last frame after end3.
bool framesInOrder(const SymbolDef& def) {
  int previous = 2;
  for (const char* label : kLabels) {
    const int f = def.frameOf(label);
    if (f <= previous) return false;
    previous = f;
  }
  return def.frames == previous + 1;
}

// Where each run of lines stands in the epilogue's frames: between the labels.
std::vector<Run> runsOf(const SymbolDef& def) {
  auto at = [&def](const char* label) { return def.frameOf(label); };
  return {{"before", 2, at("choice") - 2},
          {"cu", at("end1"), at("cu_pause") - at("end1")},
          {"cu_after", at("cu_after"), at("cu_closing") - at("cu_after")},
          {"pa", at("end2"), at("end3") - at("end2")}};
}

}  // namespace

void checkEpilogueLines(const Game& game) {
  const SymbolDef* def = game.library().find("シンボル1059_257");
  if (!def || !framesInOrder(*def))
    throw StoryLinesError(
        "scene 'ending2': the layout's epilogue シンボル1059_257 must label, in this order after "
        "its first line frame 2, choice, end1, cu_pause, cu_after, cu_closing, end2, end3, and "
        "end with one frame after end3");
  StoryLines lines = loadStoryLines(game.config().assetsDir, "ending2");
  for (const Run& r : runsOf(*def)) lines.expectCount(r.section, static_cast<size_t>(r.count));
}

Epilogue::Epilogue(const ClipInit& init) : StoryClip(init) {
  // 1. The opening transition runs and moves the epilogue to frame 2.
  script(1, [this] {
    stop();
    loadLines("ending2");
    // She wakes in her box as the small girl of the first look again.
    showPortrait(1, lines().section("before").front().face);
  });
  if (!framesInOrder(init.def)) return;  // the start-up check reports such a layout
  for (const Run& r : runsOf(init.def)) lineFrames(r.first, r.section, r.count);
  script("choice", [this] { choice(); });
  // The line-free frame of the cubtn branch: its animation moves the epilogue on.
  script("cu_pause", [this] { stop(); });
  // The closing picture leads to end3 after its 90 frames and a release.
  script("cu_closing", [this] { stop(); });
  script("end3", [this] { closing(); });
  script(init.def.frames, [this] {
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
  Node& cu = need("cubtn");
  Node& pa = need("pabtn");
  cu.need<TextField>("caption").setText(lines().choice("cu"));
  pa.need<TextField>("caption").setText(lines().choice("pa"));
  cu.listen(PointerEvent::Click, *this, "cubtnClick", [this] { cubtnClick(); });
  pa.listen(PointerEvent::Click, *this, "pabtnClick", [this] { pabtnClick(); });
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
