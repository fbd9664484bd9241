#include "story/dialogue_box.h"

#include "engine/stage.h"
#include "engine/text_layout.h"
#include "story/story_clip.h"

namespace pomrin {

namespace {

// The story clip holding a node: its nearest story clip ancestor.
StoryClip* storyClipOf(const Node& node) {
  for (Node* p = node.parent(); p; p = p->parent()) {
    if (auto* story = dynamic_cast<StoryClip*>(p)) return story;
  }
  return nullptr;
}

}  // namespace

DialogueBox::DialogueBox(const ClipInit& init) : Clip(init) {
  script(1, [this] { startLine(); });
  script(2, [this] { stop(); });
}

TextField& DialogueBox::field() const { return need<TextField>("myField"); }

void DialogueBox::indicatorTo(int frame) { need<Clip>("nexthbt").gotoAndStop(frame); }

void DialogueBox::startLine() {
  // 1. Stop on frame 1.
  stop();
  // 2. The story clip.
  StoryClip* story = storyClipOf(*this);
  parentObject = story ? story->id() : NodeId{};
  // 3. Releases anywhere on the stage.
  stage().onStageRelease(*this, "MouseUp", [this] { MouseUp(); });
  // 4. The line.
  myData = story ? story->myData : std::string();
  cnt = 0;
  dataLen = static_cast<int>(charCount(myData));
  field().setText("");
  field().setLayoutText(myData);
  indicatorTo(1);
  // 5. A new typing timer.
  textTimer = Timer(*this, 50, 0);
  textTimer.on("textRTimer", [this] { textRTimer(); });
  textTimer.start();
}

void DialogueBox::textRTimer() {
  cnt += 1;
  field().setText(firstChars(myData, static_cast<size_t>(cnt)));
  if (cnt >= dataLen) {
    indicatorTo(2);
    stTimer();
  }
}

void DialogueBox::stTimer() {
  textTimer.stop();
  textTimer.off("textRTimer");
}

void DialogueBox::MouseUp() {
  if (cnt >= dataLen) {
    // The whole line is shown: end it and move the story clip on.
    stTimer();
    stage().offStageRelease(*this, "MouseUp");
    gotoAndStop(2);
    if (auto* story = stage().resolveAs<Clip>(parentObject)) story->nextFrame();
  } else {
    // Still typing: show the whole line; the next release ends it.
    indicatorTo(2);
    stTimer();
    cnt = dataLen + 1;
    field().setText(myData);
  }
}

NextIndicator::NextIndicator(const ClipInit& init) : Clip(init) {
  script(1, [this] { stop(); });
  script(2, [this] { stop(); });
}

}  // namespace pomrin
