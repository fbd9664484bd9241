/*
 * Wires the settings buttons to their actions when frame 1 runs and unwires them on the way back
 * to the game. The mute flag lives in the save record; after a change by the switch or by a
 * transfer, the switch's frame, `sound` and the volume are brought in line with it. The code
 * buttons hand over to the transfer window.
 */
#include "settings/settings_screen.h"

#include "outside/link_settings.h"
#include "settings/music_players.h"
#include "settings/transfer_panel.h"
#include "shell/game.h"
#include "shell/main_timeline.h"

namespace pomrin {

SettingsScreen::SettingsScreen(const ClipInit& init) : Clip(init) {
  script(1, [this] { enter(); });
}

void SettingsScreen::enter() {
  stop();
  Game& game = gameOf(*this);
  sound = game.openSave(game.config().appId).getFlag(key::soundd);
  need<Clip>("myuBtn").gotoAndStop(sound ? 2 : 1);
  // Each name and key pair here needs its twin in reset, or that button's listener outlives the
  // visit.
  auto arm = [this](const char* name, const char* key, void (SettingsScreen::*fn)()) {
    need(name).listen(PointerEvent::Click, *this, key, [this, fn] { (this->*fn)(); });
  };
  arm("myuBtn", "myuBtnClick", &SettingsScreen::myuBtnClick);
  arm("reBtn", "relink", &SettingsScreen::relink);
  arm("link_btn1", "Click_link", &SettingsScreen::Click_link);
  arm("backBtn", "backBtnClick", &SettingsScreen::backBtnClick);
  arm("codeBtn", "codeBtnClick", &SettingsScreen::codeBtnClick);
  arm("inputBtn", "inputBtnClick", &SettingsScreen::inputBtnClick);
}

void SettingsScreen::codeBtnClick() { need<TransferPanel>("transferMc").showCode(); }

void SettingsScreen::inputBtnClick() { need<TransferPanel>("transferMc").enterCode(); }

void SettingsScreen::playClickSound() { gameOf(*this).services().audio->playEffect("ClickSE"); }

// The flag must be in the record before SoundSwich runs, as that reads it back from there. `muted`
// keeps the old value, so the frame choice is the reverse of the one in enter: from sound on,
// `muted` is false, the flag becomes true and frame 2 shows.
void SettingsScreen::myuBtnClick() {
  playClickSound();
  Game& game = gameOf(*this);
  SaveRecord& so = game.openSave(game.config().appId);
  const bool muted = so.getFlag(key::soundd);
  so.setFlag(key::soundd, !muted);
  so.flush();
  sound = !muted;
  need<Clip>("myuBtn").gotoAndStop(muted ? 1 : 2);
  rootOf(*this).need<MainMusicPlayer>("bgmc").SoundSwich();
}

void SettingsScreen::showSound() {
  Game& game = gameOf(*this);
  sound = game.openSave(game.config().appId).getFlag(key::soundd);
  need<Clip>("myuBtn").gotoAndStop(sound ? 2 : 1);
  rootOf(*this).need<MainMusicPlayer>("bgmc").SoundSwich();
}

void SettingsScreen::relink() { openLink(*this, Link::Review); }

void SettingsScreen::Click_link() { openLink(*this, Link::MakerPage); }

void SettingsScreen::reset() {
  for (auto [name, key] :
       {std::pair{"myuBtn", "myuBtnClick"}, std::pair{"reBtn", "relink"},
        std::pair{"link_btn1", "Click_link"}, std::pair{"backBtn", "backBtnClick"},
        std::pair{"codeBtn", "codeBtnClick"}, std::pair{"inputBtn", "inputBtnClick"}}) {
    need(name).unlisten(PointerEvent::Click, *this, key);
  }
}

void SettingsScreen::backBtnClick() {
  reset();
  rootOf(*this).gotoScreen("game");
}

}  // namespace pomrin
