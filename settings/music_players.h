#pragma once
// The two music players on the root clip:
//   MainMusicPlayer  `シンボル642_8` (`bgmc`): frame 1 plays bgm1.mp3 in a loop, frame 2 is
//                    stopped and released; it also takes the banner down and stops the
//                    music while the app is in the background.
//   FeverMusicPlayer `シンボル766_9` (`bgmc3`): frame 2 plays bgm2.mp3 while a fever boost
//                    runs; `Reset` stops it and returns it to frame 1.
// Both play a track 10 times in one playback and start it again on each completion.
// The mix: while the fever music sounds, the main music keeps playing but is ducked to
// silence (a 0.4 s crossfade each way), and `Reset` fades the fever music out over 0.5 s.

#include <string>

#include "engine/clip.h"
#include "shell/resettable.h"

namespace pomrin {

class MusicPlayerBase : public Clip {
 public:
  explicit MusicPlayerBase(const ClipInit& init) : Clip(init) {}

  std::string bgm;      // the opened track, or ""
  int bgm_channel = 0;  // the current playback, or 0
  bool sound = false;   // `soundd` as last read: true means muted

  // Sets the global volume from `soundd`: 0.4 when sound is on, 0 when muted.
  void SoundSwich();
  void rePlayBGM();

 protected:
  void open(const char* file);
  void startPlayback();
  // Stops the playback, fading it out over `fadeMs` (0: at once).
  void stopPlayback(int fadeMs = 0);
  void release(int fadeMs = 0);
  bool ducksOthers_ = false;  // the other music is silent while this player's sounds
};

inline constexpr int kDuckMs = 400;       // the crossfade between main and fever music
inline constexpr int kFeverFadeMs = 500;  // the fever music's fade at `Reset`

class MainMusicPlayer : public MusicPlayerBase {
 public:
  explicit MainMusicPlayer(const ClipInit& init);
  bool sflag = false;  // the music plays (false after Pause stopped it)

  void Pause();
  void unPause();
};

class FeverMusicPlayer : public MusicPlayerBase, public Resettable {
 public:
  explicit FeverMusicPlayer(const ClipInit& init);
  void Reset() override;
};

}  // namespace pomrin
