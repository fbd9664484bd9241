#pragma once
// Audio on SDL2_mixer. A music track plays as the mixer's music stream, read from its file
// as it plays; a second track asked for while the stream is taken (the fever music over
// the main music) plays as a chunk on one of two channels kept for music, decoded on a
// thread of its own the first time it is asked for and started when the decoding is done
// (polled between ticks). Starting a track never decodes a whole file on the game's thread.
// Effects take any other free channel; an effect with variants ("<sound>.2", "<sound>.3",
// ... beside "<sound>") plays them in turn. The device opens with the first sound asked
// for. Files are looked up in the sound folder: music by file name, effects as
// "<sound>.ogg" or "<sound>.wav". A file that cannot be opened stays silent.
//
// Levels: the global volume is the channels' master volume and a factor of the music
// stream's volume, so it reaches everything from the first sample. Each music playback
// also has a gain of its own (fades and ducking), moved toward its aim whenever the game
// polls (between ticks) and applied as the stream's or its channel's volume.

#include <SDL_mixer.h>

#include <atomic>
#include <future>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/services.h"

namespace pomrin {

class SdlAudio : public AudioService {
 public:
  // decodeOnThread false: music is decoded on the game's thread when first asked for (a
  // browser build has no threads to start); a tune asked for while the stream's tune fades
  // out waits for the stream instead (decoding a whole tune there holds the game for
  // seconds on a phone), and starts on it when the fade has ended.
  explicit SdlAudio(std::string soundDir, bool decodeOnThread = true);
  ~SdlAudio() override;
  void setAmbientMode() override {}  // desktop systems mix every app's audio anyway
  int playMusic(const std::string& file, int plays) override;
  void stopMusic(int playback) override;
  void fadeOutMusic(int playback, int ms) override;
  void duckMusicUnder(int playback, int ms) override;
  void playEffect(const std::string& sound) override;
  void setVolume(double volume) override;
  std::vector<int> takeFinished() override;
  // Opens the device now rather than with the first sound: a host with time to spare (the
  // browser's, after its first frame) keeps that cost out of the frame that first sounds.
  void prepare() { ensureOpen(); }

 private:
  bool ensureOpen();
  Mix_Chunk* chunk(const std::string& file);
  // The path of a sound file as stored (the name, or with .ogg or .wav), or "".
  std::string pathOf(const std::string& file) const;
  // Takes finished decodings and starts the playbacks waiting for them.
  void startDecoded();
  // Puts `file` on the music stream as `playback`; false when it cannot be played.
  bool startStream(int playback, const std::string& file, int plays);
  // Starts the tune waiting for the stream once the stream is free.
  void startWaitingStream();
  // Plays a decoded track on a free music channel at the gain it aims at.
  bool startOnChannel(int playback, Mix_Chunk* c, int plays);
  static void channelDone(int channel);
  // Moves every music gain toward its aim for the time gone by, ends the playbacks that
  // faded out, and applies the gains to the stream and the music channels.
  void updateGains();
  // True while the playback is heard (on the stream or a channel, not waiting).
  bool sounding(int playback) const;
  int channelOf(int playback) const;  // -1 when not on a channel
  void halt(int playback);            // stops at once, reports nothing
  // The gain a music playback aims at: 0 while another one ducks it.
  double aimOf(int playback) const;
  static void streamDone();

  struct WaitingPlay {
    int playback;
    std::string file;
    int plays;
  };
  std::map<std::string, std::future<Mix_Chunk*>> decoding_;
  bool decodeOnThread_ = true;
  std::vector<WaitingPlay> waiting_;
  std::vector<WaitingPlay> waitingStream_;  // for the stream (decodeOnThread false)
  std::vector<int> failed_;                 // playbacks whose file could not be decoded
  Mix_Music* streamMusic_ = nullptr;
  int stream_ = 0;  // the playback on the music stream, 0 when it is free
  static inline std::atomic<bool> streamDone_{false};

  struct Gain {
    double value = 1;      // 0..1, applied on top of the global volume
    double fadeOutMs = 0;  // > 0 while fading out to a stop
  };
  std::map<int, Gain> gains_;  // per music playback
  int duckUnder_ = 0, duckMs_ = 0;
  double lastUpdateMs_ = -1;

  std::string dir_;
  bool tried_ = false, open_ = false;
  double volume_ = 0.0;  // silent until the game applies the saved volume
  std::map<std::string, Mix_Chunk*> chunks_;
  struct Variants {
    std::vector<std::string> names;  // the effect's files, itself first
    size_t next = 0;                 // the one that plays next
  };
  std::map<std::string, Variants> variants_;
  std::map<int, int> playbackOfChannel_;
  int next_ = 1;
  static std::mutex mutex_;  // guards playbackOfChannel_ and doneChannels_
  static std::vector<int> doneChannels_;
};

}  // namespace pomrin
