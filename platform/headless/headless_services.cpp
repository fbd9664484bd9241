/*
 * Turns service requests into event log entries, with just enough state to mimic playbacks: an id
 * enters playing_ when music starts and leaves it by a stop, a fade or finish().
 */
#include "platform/headless/headless_services.h"

namespace pomrin {

void HeadlessAudio::setAmbientMode() { log_.add({{"type", "audio_mode"}, {"mode", "ambient"}}); }

int HeadlessAudio::playMusic(const std::string& file, int plays) {
  // Ids count up from 1, which keeps 0 free for "none" in duckUnder_.
  const int id = next_++;
  playing_.insert(id);
  log_.add({{"type", "music_play"}, {"file", file}, {"plays", plays}, {"playback", id}});
  return id;
}

void HeadlessAudio::stopMusic(int playback) {
  if (playing_.erase(playback)) log_.add({{"type", "music_stop"}, {"playback", playback}});
}

void HeadlessAudio::fadeOutMusic(int playback, int ms) {
  // The playback ends at once whatever ms says; an unknown or already ended id logs nothing.
  if (playing_.erase(playback))
    log_.add({{"type", "music_stop"}, {"playback", playback}, {"fadeMs", ms}});
}

void HeadlessAudio::duckMusicUnder(int playback, int ms) {
  duckUnder_ = playback;
  log_.add({{"type", "music_duck"}, {"under", playback}, {"fadeMs", ms}});
}

void HeadlessAudio::playEffect(const std::string& sound) {
  log_.add({{"type", "effect"}, {"sound", sound}});
}

void HeadlessAudio::setVolume(double volume) {
  volume_ = volume;
  log_.add({{"type", "volume"}, {"value", volume}});
}

void HeadlessAudio::finish(int playback) {
  // Unlike a stop, this queues the id for takeFinished() and logs nothing.
  if (playing_.erase(playback)) finished_.push_back(playback);
}

void HeadlessOpener::open(const std::string& address) {
  log_.add({{"type", "open"}, {"address", address}});
}

}  // namespace pomrin
