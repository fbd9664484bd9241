/*
 * Keeps each player's track sounding by restarting it whenever its playback completes. Frame
 * scripts open a track, apply the mute flag and start it; the base class does the starting,
 * stopping and releasing for both players. `bgm_channel` ties the steps together: 0 means no
 * playback, and a completion counts only if it carries the current number.
 */
#include "settings/music_players.h"

#include "engine/stage.h"
#include "shell/game.h"
#include "shell/main_timeline.h"

namespace pomrin {

namespace {
constexpr int kPlays = 10;  // plays of the track in one playback
AudioService* audioOf(const Node& n) { return gameOf(n).services().audio; }
}  // namespace

void MusicPlayerBase::SoundSwich() {
  Game& game = gameOf(*this);
  sound = game.openSave(game.config().appId).getFlag(key::soundd);
  audioOf(*this)->setVolume(volumeOf(sound));
}

void MusicPlayerBase::open(const char* file) { bgm = file; }

void MusicPlayerBase::startPlayback() {
  AudioService* a = audioOf(*this);
  if (bgm.empty() || !a) return;
  bgm_channel = a->playMusic(bgm, kPlays);
  if (bgm_channel == 0) return;  // the track cannot be played: silent, nothing else changes
  if (ducksOthers_) a->duckMusicUnder(bgm_channel, kDuckMs);
  // The handler compares numbers because a completion may belong to another playback, which must
  // not restart this track.
  gameOf(*this).onMusicFinished(*this, "rePlayBGM", [this](int playback) {
    if (playback == bgm_channel) rePlayBGM();
  });
}

// The handler goes first, so ending the playback here cannot be taken for a completion and start
// the track again.
void MusicPlayerBase::stopPlayback(int fadeMs) {
  gameOf(*this).offMusicFinished(*this, "rePlayBGM");
  if (bgm_channel != 0) {
    if (fadeMs > 0) {
      audioOf(*this)->fadeOutMusic(bgm_channel, fadeMs);
    } else {
      audioOf(*this)->stopMusic(bgm_channel);
    }
  }
  bgm_channel = 0;
}

// With `bgm` empty, startPlayback returns at once until open names a track again.
void MusicPlayerBase::release(int fadeMs) {
  stopPlayback(fadeMs);
  bgm.clear();
}

void MusicPlayerBase::rePlayBGM() {
  bgm_channel = 0;
  startPlayback();
}

MainMusicPlayer::MainMusicPlayer(const ClipInit& init) : MusicPlayerBase(init) {
  script(1, [this] {
    stop();
    open("bgm1.mp3");
    SoundSwich();
    stage().onDeactivate(*this, "deactivate", [this] {
      rootOf(*this).need<Clip>("adMc").gotoAndStop(2);
      Pause();
    });
    stage().onActivate(*this, "activate", [this] {
      rootOf(*this).need<Clip>("adMc").gotoAndStop(1);
      unPause();
    });
    // Running frame 1 again during a playback leaves it going instead of laying a second one over
    // it.
    if (bgm_channel == 0) {
      startPlayback();
      sflag = true;
    }
  });
  script(2, [this] {
    stop();
    stage().offDeactivate(*this, "deactivate");
    stage().offActivate(*this, "activate");
    release();
  });
}

void MainMusicPlayer::Pause() {
  stopPlayback();
  sflag = false;
}

void MainMusicPlayer::unPause() {
  if (sflag) return;
  startPlayback();
  sflag = true;
}

FeverMusicPlayer::FeverMusicPlayer(const ClipInit& init) : MusicPlayerBase(init) {
  ducksOthers_ = true;
  script(1, [this] { stop(); });
  script(2, [this] {
    stop();
    open("bgm2.mp3");
    SoundSwich();
    startPlayback();
  });
}

void FeverMusicPlayer::Reset() {
  release(kFeverFadeMs);  // the main music comes back as the fever music fades
  gotoAndStop(1);
}

}  // namespace pomrin
