#include "story/story_clip.h"

#include <memory>

#include "engine/stage.h"
#include "shell/game.h"
#include "story/dialogue_box.h"

namespace pomrin {

StoryClip::StoryClip(const ClipInit& init) : Clip(init) {
  stage().onTick(*this, "livePortrait", [this] { livePortrait(); });
}

DialogueBox* StoryClip::textBox() const { return childAs<DialogueBox>("textBox"); }

void StoryClip::setLine(const StoryLine& line) {
  myData = line.text;
  showPortrait(look_, line.face);
  if (DialogueBox* box = textBox()) box->gotoAndStop(1);
}

void StoryClip::showPortrait(int look, const std::string& face) {
  if (look == look_ && face != face_) motion_.faceChanged(stage().ticks());
  look_ = look;
  face_ = face;
  if (look_ <= 0) return;
  // `chara` is placed on the frames that show her (checked at start); not on a transition.
  if (auto* chara = childAs<Picture>("chara")) {
    chara->setPicture(portraitOf(look_, face_));
    // the next tick shows the new face's own frame, if any
    if (auto* life = chara->childAs<Picture>("life")) life->visible = false;
  }
}

void StoryClip::livePortrait() {
  auto* chara = childAs<Picture>("chara");
  if (!chara || look_ <= 0) return;
  const int64_t tick = stage().ticks();
  const DialogueBox* box = textBox();
  const bool typing = box && box->visible && box->showingLine() && !box->lineComplete();
  const PortraitPose pose = motion_.at(tick, typing);

  auto* life = chara->childAs<Picture>("life");
  if (!life) {
    auto made = std::make_unique<Picture>(stage(), chara->picture());
    made->setName("life");
    made->mouseEnabled = false;
    life = static_cast<Picture*>(chara->addChild(std::move(made)));
  }
  life->visible = !pose.frame.empty();
  if (life->visible) life->setPicture(chara->picture() + std::string(pose.frame));

  // The hop moves `chara` and puts it back where it was when the hop began.
  if (motion_.hopping(tick)) {
    if (hopped_ != chara->id()) {
      hopped_ = chara->id();
      hopHomeY_ = chara->y;
    }
    chara->y = hopHomeY_ + pose.dy;
  } else if (hopped_ == chara->id()) {
    chara->y = hopHomeY_;
    hopped_ = NodeId{};
  }
}

void StoryClip::showTextBox(bool shown) {
  if (DialogueBox* box = textBox()) box->visible = shown;
}

void StoryClip::loadLines(const std::string& screen) {
  lines_ = loadStoryLines(gameOf(*this).config().assetsDir, screen);
}

}  // namespace pomrin
