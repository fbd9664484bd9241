#pragma once
// The settings screen `シンボル197_214` on screen `setup`: the music switch `myuBtn`
// (writes `soundd` and applies it at once through the main music player), the store
// review link `reBtn`, the maker's page `link_btn1`, the privacy-policy button `pBtn`
// (which handles its own press), the transfer code's buttons `codeBtn` (shows this
// record's code) and `inputBtn` (enters a code from another device), both opening the
// window `transferMc`, and the back button `backBtn`.

#include "engine/clip.h"

namespace pomrin {

class SettingsScreen : public Clip {
 public:
  explicit SettingsScreen(const ClipInit& init);
  static constexpr ChildNeed kChildren[] = {{"myuBtn", ChildNeed::Clip},
                                            {"reBtn"},
                                            {"link_btn1"},
                                            {"backBtn"},
                                            {"codeBtn"},
                                            {"inputBtn"},
                                            {"transferMc", ChildNeed::Clip}};

  bool sound = false;  // `soundd` as last read: true means muted

  void myuBtnClick();
  void relink();
  void Click_link();
  void backBtnClick();
  // Shows and plays `soundd` as the record now holds it (after a transfer replaced it).
  void showSound();
  void codeBtnClick();
  void inputBtnClick();
  void reset();
  void playClickSound();

 private:
  void enter();
};

}  // namespace pomrin
