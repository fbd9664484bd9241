#include "story/event_scene.h"

#include "engine/saturate.h"
#include "engine/stage.h"
#include "shell/game.h"
#include "shell/main_timeline.h"
#include "story/dialogue_box.h"

namespace pomrin {

// At start: every scene's lines fill exactly the line frames of its layout.
void checkEventSceneLines(const Game& game) {
  for (const EventSceneInfo& s : game.scenes().events) {
    const SceneFrames f = sceneFramesOf(game.library(), s.linkage, s.screen);
    const StoryLines lines = loadStoryLines(game.config().assetsDir, s.screen);
    lines.expectCount("before", f.beforeLines());
    lines.expectCount("cu", f.cuLines());
    lines.expectCount("pa", f.paLines());
    lines.expectCount("co", f.coLines());
  }
}

namespace {

StoryLine lineAt(const std::vector<StoryLine>& run, int index) {
  return index >= 0 && static_cast<size_t>(index) < run.size() ? run[static_cast<size_t>(index)]
                                                               : StoryLine{};
}

}  // namespace

EventScene::EventScene(const ClipInit& init)
    : StoryClip(init), info_(gameOf(*this).scenes().eventBySymbol(init.def.name)) {
  const int cu = def().frameOf("cu"), pa = def().frameOf("pa"), co = def().frameOf("co");
  choice_ = cu - 1;
  if (!info_ || cu == 0 || pa == 0 || co == 0) return;  // the start-up check reports such a layout

  // 1. The opening transition moves the scene on when it ends.
  script(1, [this] { setUp(); });
  // 2. The lines before the choice.
  for (int f = 2; f < choice_; ++f) {
    script(f, [this, f] {
      stop();
      setLine(lineAt(lines().section("before"), f - 2));
    });
  }
  // 3. The choice.
  script(choice_, [this] { choiceFrame_(); });
  // 5. The branches, and 6. their end frames.
  const struct {
    const char* name;
    int first, end;
  } branches[] = {{"cu", cu, pa - 1}, {"pa", pa, co - 1}, {"co", co, def().frames}};
  for (const auto& b : branches) {
    const std::string name = b.name;
    for (int f = b.first; f < b.end; ++f) {
      const int index = f - b.first;
      script(f, [this, name, index] {
        stop();
        if (index == 0) showTextBox(true);
        setLine(lineAt(lines().section(name), index));
      });
    }
    script(b.end, [this] { endFrame(); });
  }
}

void EventScene::setUp() {
  stop();
  Game& game = gameOf(*this);
  appid = game.config().appId;
  so = &game.openSave(appid);
  parentObject = root().id();
  loadLines(info_->screen);
  // She is in the look this scene is about (the one the level-up just revealed) from the
  // transition on, with the face of the first line; the choice changes her look only on
  // the growth screen.
  showPortrait(info_->id, lineAt(lines().section("before"), 0).face);
}

void EventScene::choiceFrame_() {
  stop();
  showTextBox(false);
  if (auto* tyu2 = childAs<Clip>("tyu2")) tyu2->gotoAndStop(2);  // optional: the first scene
  exppp = so ? so->getInt(key::exppp) : 0;
  const struct {
    const char* button;
    const char* line;
    void (EventScene::*handler)();
  } buttons[] = {{"cubtn", "cu", &EventScene::cubtnClick},
                 {"pabtn", "pa", &EventScene::pabtnClick},
                 {"cobtn", "co", &EventScene::cobtnClick}};
  for (const auto& b : buttons) {
    Node& btn = need(b.button);
    btn.need<TextField>("caption").setText(lines().choice(b.line));
    auto handler = b.handler;
    // A completed click: reacting on the press would let its release, which follows at
    // once, complete the first reaction line before it is ever seen typing.
    btn.listen(PointerEvent::Click, *this, std::string(b.button) + "Click",
               [this, handler] { (this->*handler)(); });
  }
}

void EventScene::cubtnClick() { choose(key::cu, info_->nextCu(), "cu"); }
void EventScene::pabtnClick() { choose(key::pa, info_->nextPa(), "pa"); }
void EventScene::cobtnClick() { choose(key::co, info_->nextCo(), "co"); }

void EventScene::choose(WholeKey counter, int nextScene, const char* label) {
  if (!so || currentFrame() != choice_) return;
  so->setInt(counter, satAdd(so->getInt(counter), 1));
  so->setInt(key::expp, exppp);
  if (nextScene != 0) so->setInt(key::mod, nextScene);
  so->setInt(key::gen, info_->id);
  so->setInt(key::lev, info_->level + 1);
  if (const std::optional<FlagKey> flag = info_->albumFlag()) so->setFlag(*flag, true);
  so->flush();
  gotoAndStop(label);
}

void EventScene::endFrame() {
  stop();
  MainTimeline& main = rootOf(*this);
  main.gotoScreen("game");
  main.need<Clip>("instMc").gotoAndStop(2);
}

}  // namespace pomrin
