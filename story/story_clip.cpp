#include "story/story_clip.h"

#include "shell/game.h"
#include "story/dialogue_box.h"

namespace pomrin {

StoryClip::StoryClip(const ClipInit& init) : Clip(init) {}

DialogueBox* StoryClip::textBox() const { return childAs<DialogueBox>("textBox"); }

void StoryClip::setLine(const std::string& line) {
  myData = line;
  if (DialogueBox* box = textBox()) box->gotoAndStop(1);
}

void StoryClip::showTextBox(bool shown) {
  if (DialogueBox* box = textBox()) box->visible = shown;
}

void StoryClip::loadLines(const std::string& screen) {
  lines_ = loadStoryLines(gameOf(*this).config().assetsDir, screen);
}

}  // namespace pomrin
