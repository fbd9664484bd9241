#pragma once
// Headless services: they do nothing outside the process and record every request in
// an event log, which the scenario runner's `events` command reads back. Forms of the
// entries (one JSON object each):
//   {"type":"audio_mode","mode":"ambient"}
//   {"type":"music_play","file":"bgm1.mp3","plays":10,"playback":1}
//   {"type":"music_stop","playback":1}
//   {"type":"effect","sound":"ClickSE"}
//   {"type":"volume","value":0.4}
//   {"type":"open","address":"https://..."}
// (The simulated ad SDK, web views and share sheet log theirs too: simulated_services.h.)

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "platform/services.h"

namespace pomrin {

// Holds at most kLimit entries: past that the oldest tenth is dropped, and the next
// take() starts with {"type":"dropped","count":N}, N entries dropped since the last take.
class EventLog {
 public:
  static constexpr size_t kLimit = 10'000;

  void add(nlohmann::json entry) {
    if (entries_.size() >= kLimit) {
      const size_t n = kLimit / 10;
      entries_.erase(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(n));
      dropped_ += n;
    }
    entries_.push_back(std::move(entry));
  }
  // Everything recorded since the last take.
  std::vector<nlohmann::json> take() {
    std::vector<nlohmann::json> out;
    if (dropped_) out.push_back({{"type", "dropped"}, {"count", dropped_}});
    dropped_ = 0;
    for (auto& e : entries_) out.push_back(std::move(e));
    entries_.clear();
    return out;
  }
  const std::vector<nlohmann::json>& peek() const { return entries_; }
  size_t dropped() const { return dropped_; }

 private:
  std::vector<nlohmann::json> entries_;
  size_t dropped_ = 0;
};

class HeadlessAudio : public AudioService {
 public:
  explicit HeadlessAudio(EventLog& log) : log_(log) {}
  void setAmbientMode() override;
  int playMusic(const std::string& file, int plays) override;
  void stopMusic(int playback) override;
  void fadeOutMusic(int playback, int ms) override;
  void duckMusicUnder(int playback, int ms) override;
  void playEffect(const std::string& sound) override;
  void setVolume(double volume) override;
  std::vector<int> takeFinished() override { return std::exchange(finished_, {}); }

  double volume() const { return volume_; }
  const std::set<int>& playing() const { return playing_; }
  // The playback under which the other music is ducked, or 0.
  int duckedUnder() const { return duckUnder_; }
  // Ends a playback as if its music had played to the end (for tests).
  void finish(int playback);

 private:
  EventLog& log_;
  int next_ = 1;
  double volume_ = 0;  // silent until the game applies its volume
  int duckUnder_ = 0;
  std::set<int> playing_;
  std::vector<int> finished_;
};

class HeadlessOpener : public LinkOpener {
 public:
  explicit HeadlessOpener(EventLog& log) : log_(log) {}
  void open(const std::string& address) override;

 private:
  EventLog& log_;
};

class HeadlessDevice : public DeviceInfo {
 public:
  std::string manufacturer() const override { return manufacturer_; }
  std::string system() const override { return system_; }
  void setManufacturer(std::string m) { manufacturer_ = std::move(m); }

 private:
  std::string manufacturer_ = "Linux";
  std::string system_ = "Linux";
};

}  // namespace pomrin
