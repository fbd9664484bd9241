#include "platform/sdl/sdl_audio.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>

namespace pomrin {

namespace {
constexpr int kMusicChannels = 2;  // channels 0 and 1 are kept for music tracks

double nowMs() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

int mixerLevel(double v) {
  return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * MIX_MAX_VOLUME));
}
}  // namespace

std::mutex SdlAudio::mutex_;
std::vector<int> SdlAudio::doneChannels_;

SdlAudio::SdlAudio(std::string soundDir, bool decodeOnThread)
    : decodeOnThread_(decodeOnThread), dir_(std::move(soundDir)) {}

// The device opens with the first sound asked for (or when the host prepares it), not
// before the first frame: the window shows sooner, and a game that never sounds never
// opens it.
bool SdlAudio::ensureOpen() {
  if (tried_) return open_;
  tried_ = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
  open_ = Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0;
  if (open_) {
    Mix_AllocateChannels(24);
    Mix_ReserveChannels(kMusicChannels);
    Mix_ChannelFinished(&SdlAudio::channelDone);
    Mix_HookMusicFinished(&SdlAudio::streamDone);
    // The master volume reaches the channels only; the stream gets it in its own volume.
    Mix_MasterVolume(mixerLevel(volume_));
    Mix_VolumeMusic(mixerLevel(volume_));
  }
  return open_;
}

SdlAudio::~SdlAudio() {
  for (auto& [file, f] : decoding_) {
    if (Mix_Chunk* c = f.get()) Mix_FreeChunk(c);
  }
  if (!open_) return;
  Mix_ChannelFinished(nullptr);
  Mix_HookMusicFinished(nullptr);
  Mix_HaltMusic();
  if (streamMusic_) Mix_FreeMusic(streamMusic_);
  Mix_HaltChannel(-1);
  for (auto& [k, c] : chunks_) {
    if (c) Mix_FreeChunk(c);
  }
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Runs on the audio thread: only records the channel.
void SdlAudio::channelDone(int channel) {
  std::lock_guard<std::mutex> lock(mutex_);
  doneChannels_.push_back(channel);
}

std::string SdlAudio::pathOf(const std::string& file) const {
  for (const std::string& name : {file, file + ".ogg", file + ".wav"}) {
    std::string path = dir_ + "/" + name;
    if (std::filesystem::is_regular_file(path)) return path;
  }
  return "";
}

Mix_Chunk* SdlAudio::chunk(const std::string& file) {
  auto it = chunks_.find(file);
  if (it != chunks_.end()) return it->second;
  const std::string path = pathOf(file);
  // A file not there (yet: the browser build's effects come with a later pack) is looked
  // for again the next time; one that is there but cannot be read is not.
  if (path.empty()) return nullptr;
  Mix_Chunk* c = Mix_LoadWAV(path.c_str());
  chunks_[file] = c;
  return c;
}

void SdlAudio::streamDone() { streamDone_ = true; }

bool SdlAudio::startStream(int playback, const std::string& file, int plays) {
  const std::string path = pathOf(file);
  if (path.empty()) return false;
  if (streamMusic_) Mix_FreeMusic(streamMusic_);
  streamMusic_ = Mix_LoadMUS(path.c_str());
  // The mixer picks a decoder by the name's ending; the browser build's tunes are Ogg under
  // the desktop's names (.mp3). A file its name does not describe is told by its first
  // bytes, so it still streams instead of being decoded whole onto a channel.
  if (!streamMusic_) {
    if (SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb")) streamMusic_ = Mix_LoadMUS_RW(rw, 1);
  }
  const double gain = aimOf(playback);
  Mix_VolumeMusic(mixerLevel(volume_ * gain));  // before its first sample
  if (!streamMusic_ || Mix_PlayMusic(streamMusic_, std::max(0, plays - 1)) != 0) return false;
  streamDone_ = false;  // a halt of an earlier stream reported itself just now
  stream_ = playback;
  gains_[stream_] = Gain{gain, 0};
  return true;
}

void SdlAudio::startWaitingStream() {
  if (stream_ != 0 || waitingStream_.empty()) return;
  const WaitingPlay w = waitingStream_.front();
  waitingStream_.erase(waitingStream_.begin());
  if (!startStream(w.playback, w.file, w.plays)) failed_.push_back(w.playback);
}

int SdlAudio::playMusic(const std::string& file, int plays) {
  if (!ensureOpen()) return 0;
  // The mixer's one music stream, read from the file as it plays, when it is free.
  if (stream_ == 0) {
    if (pathOf(file).empty()) return 0;
    if (startStream(next_, file, plays)) return next_++;
  }
  // Without a thread to decode on, a tune asked for while the stream's tune fades out
  // waits for the stream, which the fade frees (a whole tune decoded on the game's thread
  // would hold it for seconds).
  if (!decodeOnThread_ && stream_ != 0 && waitingStream_.empty()) {
    auto g = gains_.find(stream_);
    if (g != gains_.end() && g->second.fadeOutMs > 0) {
      if (pathOf(file).empty()) return 0;
      const int id = next_++;
      waitingStream_.push_back(WaitingPlay{id, file, plays});
      return id;
    }
  }
  // A second track at the same time: a chunk on its own channel.
  auto it = chunks_.find(file);
  if (it == chunks_.end()) {
    // Not decoded yet: decode it on its own thread and start when it is ready.
    if (!decoding_.count(file)) {
      const std::string path = pathOf(file);
      if (path.empty()) {
        chunks_[file] = nullptr;
        return 0;
      }
      if (decodeOnThread_) {
        decoding_[file] =
            std::async(std::launch::async, [path] { return Mix_LoadWAV(path.c_str()); });
      } else {
        chunks_[file] = Mix_LoadWAV(path.c_str());  // started between ticks, as below
      }
    }
    const int id = next_++;
    waiting_.push_back(WaitingPlay{id, file, plays});
    return id;
  }
  Mix_Chunk* c = it->second;
  if (!c) return 0;
  const int id = next_++;
  return startOnChannel(id, c, plays) ? id : 0;
}

bool SdlAudio::startOnChannel(int playback, Mix_Chunk* c, int plays) {
  int channel = -1;
  for (int ch = 0; ch < kMusicChannels && channel < 0; ++ch) {
    bool taken = false;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      taken = playbackOfChannel_.count(ch) > 0;
    }
    // The mixer's calls take the audio lock: never under mutex_, which the audio
    // thread takes under that lock.
    if (!taken && !Mix_Playing(ch)) channel = ch;
  }
  if (channel < 0) return false;
  const double gain = aimOf(playback);
  Mix_Volume(channel, mixerLevel(gain));  // before its first sample
  if (Mix_PlayChannel(channel, c, std::max(0, plays - 1)) < 0) return false;
  gains_[playback] = Gain{gain, 0};
  std::lock_guard<std::mutex> lock(mutex_);
  playbackOfChannel_[channel] = playback;
  return true;
}

void SdlAudio::startDecoded() {
  for (auto it = decoding_.begin(); it != decoding_.end();) {
    if (it->second.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
      ++it;
      continue;
    }
    chunks_[it->first] = it->second.get();
    it = decoding_.erase(it);
  }
  for (auto it = waiting_.begin(); it != waiting_.end();) {
    auto c = chunks_.find(it->file);
    if (c == chunks_.end()) {
      ++it;
      continue;
    }
    if (!c->second || !startOnChannel(it->playback, c->second, it->plays))
      failed_.push_back(it->playback);
    it = waiting_.erase(it);
  }
}

void SdlAudio::stopMusic(int playback) {
  halt(playback);
  updateGains();  // what it ducked comes back from now on
}

void SdlAudio::fadeOutMusic(int playback, int ms) {
  auto g = gains_.find(playback);
  if (ms <= 0 || g == gains_.end() || !sounding(playback)) {
    stopMusic(playback);
    return;
  }
  updateGains();
  // Whatever the level it has reached, the fade takes `ms`.
  g->second.fadeOutMs = ms / std::max(g->second.value, 1e-3);
}

void SdlAudio::duckMusicUnder(int playback, int ms) {
  updateGains();
  duckUnder_ = playback;
  duckMs_ = std::max(0, ms);
  updateGains();
}

bool SdlAudio::sounding(int playback) const {
  return playback != 0 && (playback == stream_ || channelOf(playback) >= 0);
}

int SdlAudio::channelOf(int playback) const {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const auto& [channel, p] : playbackOfChannel_) {
    if (p == playback) return channel;
  }
  return -1;
}

double SdlAudio::aimOf(int playback) const {
  if (duckUnder_ == 0 || duckUnder_ == playback || !sounding(duckUnder_)) return 1;
  auto g = gains_.find(duckUnder_);
  const bool fading = g != gains_.end() && g->second.fadeOutMs > 0;
  return fading ? 1 : 0;
}

void SdlAudio::updateGains() {
  const double now = nowMs();
  const double dt = lastUpdateMs_ < 0 ? 0 : now - lastUpdateMs_;
  lastUpdateMs_ = now;
  std::vector<int> ended;
  for (auto& [playback, g] : gains_) {
    if (g.fadeOutMs > 0) {
      // fadeOutMs: the time the fade would take from full level.
      g.value -= dt / g.fadeOutMs;
      if (g.value <= 0) ended.push_back(playback);
      continue;
    }
    const double aim = aimOf(playback);
    const double step = duckMs_ > 0 ? dt / duckMs_ : 1.0;
    g.value = aim > g.value ? std::min(aim, g.value + step) : std::max(aim, g.value - step);
  }
  for (int playback : ended) halt(playback);
  if (!open_) return;
  auto gainOf = [&](int playback) {
    auto g = gains_.find(playback);
    return g == gains_.end() ? 1.0 : std::clamp(g->second.value, 0.0, 1.0);
  };
  if (stream_ != 0) Mix_VolumeMusic(mixerLevel(volume_ * gainOf(stream_)));
  std::map<int, int> channels;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    channels = playbackOfChannel_;
  }
  for (const auto& [channel, playback] : channels)
    Mix_Volume(channel, mixerLevel(gainOf(playback)));
}

void SdlAudio::halt(int playback) {
  gains_.erase(playback);
  if (playback != 0 && playback == stream_) {
    stream_ = 0;
    Mix_HaltMusic();
    streamDone_ = false;  // the halt is not a playback that ended by itself
    return;
  }
  if (std::erase_if(waiting_, [&](const WaitingPlay& w) { return w.playback == playback; })) return;
  if (std::erase_if(waitingStream_, [&](const WaitingPlay& w) { return w.playback == playback; }))
    return;
  int channel = -1;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = playbackOfChannel_.begin(); it != playbackOfChannel_.end(); ++it) {
      if (it->second == playback) {
        channel = it->first;
        playbackOfChannel_.erase(it);
        break;
      }
    }
  }
  if (channel >= 0) Mix_HaltChannel(channel);
}

void SdlAudio::playEffect(const std::string& sound) {
  if (!ensureOpen()) return;
  // An effect with variants beside it ("<sound>.2", "<sound>.3", ...) plays them in turn.
  // They are looked for once the sound's own file is there.
  auto v = variants_.find(sound);
  if (v == variants_.end()) {
    if (pathOf(sound).empty()) return;
    std::vector<std::string> names{sound};
    for (int k = 2; !pathOf(sound + "." + std::to_string(k)).empty(); ++k)
      names.push_back(sound + "." + std::to_string(k));
    v = variants_.emplace(sound, Variants{std::move(names), 0}).first;
  }
  const std::string& name = v->second.names[v->second.next++ % v->second.names.size()];
  if (Mix_Chunk* c = chunk(name)) Mix_PlayChannel(-1, c, 0);
}

void SdlAudio::setVolume(double volume) {
  volume_ = std::clamp(volume, 0.0, 1.0);
  if (!open_) return;
  Mix_MasterVolume(mixerLevel(volume_));
  updateGains();  // the stream's volume carries the global volume too
  if (stream_ == 0) Mix_VolumeMusic(mixerLevel(volume_));
}

std::vector<int> SdlAudio::takeFinished() {
  startDecoded();
  std::vector<int> out = std::move(failed_);
  failed_.clear();
  if (streamDone_.exchange(false) && stream_ != 0) {
    out.push_back(stream_);
    stream_ = 0;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (int channel : doneChannels_) {
      auto it = playbackOfChannel_.find(channel);
      if (it != playbackOfChannel_.end()) {
        out.push_back(it->second);
        playbackOfChannel_.erase(it);
      }
    }
    doneChannels_.clear();
  }
  for (int playback : out) gains_.erase(playback);
  updateGains();
  startWaitingStream();  // the stream may be free now: its tune ended or faded out
  return out;
}

}  // namespace pomrin
