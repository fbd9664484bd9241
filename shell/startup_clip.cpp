#include "shell/startup_clip.h"

#include <cmath>

#include "shell/app_settings.h"
#include "shell/game.h"
#include "shell/main_timeline.h"

namespace pomrin {

StartupClip::StartupClip(const ClipInit& init) : Clip(init) {
  script(15, [this] { finish(); });
}

void StartupClip::finish() {
  stop();
  Game& game = gameOf(*this);
  const Services& sv = game.services();
  // 1. Our sound mixes with other apps' audio.
  if (sv.audio) sv.audio->setAmbientMode();
  // 2. The ad SDK, where the device has it, with the app id of the system it runs on.
  if (sv.ads && sv.ads->supported()) {
    const AppSettings& settings = game.settings();
    sv.ads->setUp(sv.ads->implementation() == "Android" ? settings.adAppIdAndroid
                                                        : settings.adAppIdIos);
  }
  // 3. The offer's cool-down start defaults to long ago.
  SaveRecord& so = game.openSave(game.config().appId);
  const double ct = so.getTime(key::ct);
  if (!(ct >= 1)) {
    so.setTime(key::ct, 1800);
    so.flush();
  }
  // 4. First run: the opening; afterwards straight to the growth screen.
  rootOf(*this).gotoScreen(so.getFlag(key::ft) ? "game" : "op");
}

}  // namespace pomrin
