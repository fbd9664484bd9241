#include "platform/sdl/sdl_audio.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace pomrin {

std::mutex SdlAudio::mutex_;
std::vector<int> SdlAudio::doneChannels_;

SdlAudio::SdlAudio(std::string soundDir) : dir_(std::move(soundDir)) {
  Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
  open_ = Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0;
  if (open_) {
    Mix_AllocateChannels(24);
    Mix_ChannelFinished(&SdlAudio::channelDone);
  }
}

SdlAudio::~SdlAudio() {
  if (!open_) return;
  Mix_ChannelFinished(nullptr);
  Mix_HaltChannel(-1);
  for (auto& [k, c] : chunks_) {
    if (c) Mix_FreeChunk(c);
  }
  Mix_CloseAudio();
  Mix_Quit();
}

// Runs on the audio thread: only records the channel.
void SdlAudio::channelDone(int channel) {
  std::lock_guard<std::mutex> lock(mutex_);
  doneChannels_.push_back(channel);
}

Mix_Chunk* SdlAudio::chunk(const std::string& file) {
  auto it = chunks_.find(file);
  if (it != chunks_.end()) return it->second;
  Mix_Chunk* c = nullptr;
  for (const std::string& name : {file, file + ".ogg", file + ".wav"}) {
    std::string path = dir_ + "/" + name;
    if (std::filesystem::is_regular_file(path) && (c = Mix_LoadWAV(path.c_str()))) break;
  }
  chunks_[file] = c;
  return c;
}

int SdlAudio::playMusic(const std::string& file, int plays) {
  if (!open_) return 0;
  Mix_Chunk* c = chunk(file);
  if (!c) return 0;
  int channel = Mix_PlayChannel(-1, c, std::max(0, plays - 1));
  if (channel < 0) return 0;
  const int id = next_++;
  std::lock_guard<std::mutex> lock(mutex_);
  playbackOfChannel_[channel] = id;
  return id;
}

void SdlAudio::stopMusic(int playback) {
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
  if (!open_) return;
  if (Mix_Chunk* c = chunk(sound)) Mix_PlayChannel(-1, c, 0);
}

void SdlAudio::setVolume(double volume) {
  if (open_)
    Mix_MasterVolume(static_cast<int>(std::lround(std::clamp(volume, 0.0, 1.0) * MIX_MAX_VOLUME)));
}

std::vector<int> SdlAudio::takeFinished() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<int> out;
  for (int channel : doneChannels_) {
    auto it = playbackOfChannel_.find(channel);
    if (it != playbackOfChannel_.end()) {
      out.push_back(it->second);
      playbackOfChannel_.erase(it);
    }
  }
  doneChannels_.clear();
  return out;
}

}  // namespace pomrin
