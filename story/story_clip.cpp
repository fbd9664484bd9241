#include "story/story_clip.h"

#include "shell/game.h"
#include "story/dialogue_box.h"

namespace pomrin {

StoryClip::StoryClip(const ClipInit& init) : Clip(init) {}

DialogueBox* StoryClip::textBox() const { return childAs<DialogueBox>("textBox"); }

void StoryClip::setLine(const StoryLine& line) {
  myData = line.text;
  showPortrait(look_, line.face);
  if (DialogueBox* box = textBox()) box->gotoAndStop(1);
}

void StoryClip::showPortrait(int look, const std::string& face) {
  look_ = look;
  face_ = face;
  if (look_ <= 0) return;
  // `chara` is placed on the frames that show her (checked at start); not on a transition.
  if (auto* chara = childAs<Picture>("chara")) chara->setPicture(portraitOf(look_, face_));
}

void StoryClip::showTextBox(bool shown) {
  if (DialogueBox* box = textBox()) box->visible = shown;
}

void StoryClip::loadLines(const std::string& screen) {
  lines_ = loadStoryLines(gameOf(*this).config().assetsDir, screen);
}

}  // namespace pomrin
