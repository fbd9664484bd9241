// The game's sound as the real mixer plays it: SDL_mixer on SDL's `disk` audio driver,
// which writes every mixed sample to a file at the pace of a sound card. The game runs
// headless at its tick rate in real time, with the desktop's audio back end, and the
// tests read the recording back and compare it with the built music files.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <thread>
#include <vector>

#include "platform/sdl/sdl_audio.h"
#include "settings/music_players.h"
#include "shell/main_timeline.h"
#include "shell/save_record.h"
#include "test_support.h"

namespace pomrin {
namespace {

constexpr int kRate = 44100;  // frames a second; the recording is 16-bit stereo

// Samples, interleaved stereo.
using Samples = std::vector<float>;

struct MixerRun {
  test::TempDir dir;
  std::string file = (dir.path() / "mix.raw").string();
  std::unique_ptr<SdlAudio> audio;  // outlives the game
  std::unique_ptr<ScenarioRunner> runner;

  explicit MixerRun(bool soundOff) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    {
      SaveRecord so(SaveStore::open(dir.str()));
      so.setFlag(key::ft, true);
      so.setFlag(key::soundd, soundOff);
      so.flush();
    }
    audio = std::make_unique<SdlAudio>(build::kBuiltSoundDir);
    runner = std::make_unique<ScenarioRunner>(test::runnerOptions(dir.str()), audio.get());
  }
  ~MixerRun() {
    runner.reset();
    audio.reset();
  }
  // Runs the game for `seconds` of real time, one tick at a time at the tick rate.
  void play(double seconds) {
    using clock = std::chrono::steady_clock;
    const auto step = std::chrono::duration<double>(1.0 / build::kTickRate);
    auto next = clock::now();
    const auto end = next + std::chrono::duration<double>(seconds);
    while (clock::now() < end) {
      test::ok(*runner, "tick 1");
      next += std::chrono::duration_cast<clock::duration>(step);
      std::this_thread::sleep_until(next);
    }
  }
  // The frames recorded so far: a mark of "now" in the recording, a buffer late at most.
  int64_t mark() const {
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(file, ec);
    return ec ? 0 : static_cast<int64_t>(bytes / 4);
  }
  FeverMusicPlayer& bgmc3() {
    return *rootOf(*runner->stage().rootClip()).childAs<FeverMusicPlayer>("bgmc3");
  }
};

Samples readRaw(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  Samples out(bytes.size() / 2);
  for (size_t i = 0; i < out.size(); ++i) {
    int16_t v;
    std::memcpy(&v, bytes.data() + 2 * i, 2);
    out[i] = static_cast<float>(v);
  }
  return out;
}

// A built music file decoded by the mixer into the device's format (the device is open).
Samples decoded(const std::string& name) {
  const std::string path = std::string(build::kBuiltSoundDir) + "/" + name;
  Mix_Chunk* c = Mix_LoadWAV(path.c_str());
  EXPECT_NE(c, nullptr) << path << ": " << Mix_GetError();
  if (!c) return {};
  Samples out(c->alen / 2);
  for (size_t i = 0; i < out.size(); ++i) {
    int16_t v;
    std::memcpy(&v, c->abuf + 2 * i, 2);
    out[i] = static_cast<float>(v);
  }
  Mix_FreeChunk(c);
  return out;
}

float peak(const Samples& s, int64_t from = 0) {
  float p = 0;
  for (size_t i = static_cast<size_t>(2 * from); i < s.size(); ++i) p = std::max(p, std::abs(s[i]));
  return p;
}

// A music file heard in the recording from frame `start` on (sample n of the recording is
// sample n - start of the file), zero outside the file.
struct Source {
  const Samples* file;
  int64_t start;
  float at(int64_t i) const {  // i: interleaved sample of the recording
    const int64_t j = i - 2 * start;
    return j >= 0 && j < static_cast<int64_t>(file->size()) ? (*file)[static_cast<size_t>(j)] : 0.f;
  }
};

// The frame of the recording where `file` starts, searched in [from, to): the start whose
// copy of the file best matches the recording over 0.2 s from frame `probe` on.
int64_t findStart(const Samples& rec, const Samples& file, int64_t probe, int64_t from,
                  int64_t to) {
  const int64_t n = kRate / 5;
  double best = -1;
  int64_t at = from;
  for (int64_t start = from; start < to; ++start) {
    const int64_t j0 = probe - start;
    if (j0 < 0) break;
    if (2 * (j0 + n) > static_cast<int64_t>(file.size())) continue;
    double rf = 0, ff = 0;
    for (int64_t k = 0; k < 2 * n; k += 2) {  // the left channel is enough to align
      const double f = file[static_cast<size_t>(2 * j0 + k)];
      rf += rec[static_cast<size_t>(2 * probe + k)] * f;
      ff += f * f;
    }
    const double score = ff > 0 ? rf / std::sqrt(ff) : 0;
    if (score > best) best = score, at = start;
  }
  return at;
}

// The level of each source in the recording over frames [from, to), by least squares,
// and the share of the recording's energy the sources leave unexplained.
struct Levels {
  double a = 0, b = 0, residual = 1;
};
Levels levels(const Samples& rec, Source s1, std::optional<Source> s2, int64_t from, int64_t to) {
  double aa = 0, ab = 0, bb = 0, ra = 0, rb = 0, rr = 0;
  for (int64_t i = 2 * from; i < 2 * to && i < static_cast<int64_t>(rec.size()); ++i) {
    const double r = rec[static_cast<size_t>(i)], x = s1.at(i), y = s2 ? s2->at(i) : 0;
    aa += x * x, ab += x * y, bb += y * y, ra += r * x, rb += r * y, rr += r * r;
  }
  Levels l;
  const double det = aa * bb - ab * ab;
  if (s2 && det > 1e-9 * aa * bb && bb > 0) {
    l.a = (ra * bb - rb * ab) / det;
    l.b = (rb * aa - ra * ab) / det;
  } else if (aa > 0) {
    l.a = ra / aa;
  }
  const double left =
      rr - 2 * (l.a * ra + l.b * rb) + l.a * l.a * aa + 2 * l.a * l.b * ab + l.b * l.b * bb;
  l.residual = rr > 0 ? left / rr : 0;
  return l;
}

constexpr double kVolume = 0.4;
constexpr double kTolerance = 0.05 * kVolume;

// Sound off from the launch on: the main music, the growth screen's Noise, a button's
// click and the fever music all play, and the recording holds not one sample above 0.
TEST(SoundMixer, SoundOffRecordsSilenceFromTheFirstSampleWithMusicAndEffects) {
  MixerRun run(/*soundOff=*/true);
  run.play(1.5);
  test::closePromotion(*run.runner);
  run.bgmc3().gotoAndStop(2);
  run.play(1.0);
  test::ok(*run.runner, "tap game/setupBtn");  // ClickSE
  run.play(1.5);
  run.runner.reset();
  run.audio.reset();  // closes the device: every mixed sample is in the file
  const Samples rec = readRaw(run.file);
  ASSERT_GE(rec.size() / 2, static_cast<size_t>(3 * kRate)) << "the recording is too short";
  EXPECT_EQ(peak(rec), 0.f);
}

// Sound on: the main music sounds at the global volume (0.4 of the file's own level);
// the settings screen's switch silences it at once and brings it back where it has got
// to, not from its beginning.
TEST(SoundMixer, MusicPlaysAtTheGlobalVolumeAndTheSwitchActsAtOnce) {
  MixerRun run(/*soundOff=*/false);
  run.play(3.5);
  test::closePromotion(*run.runner);
  test::ok(*run.runner, "tap game/setupBtn");
  run.play(0.5);
  const int64_t off = run.mark();
  test::ok(*run.runner, "tap myuBtn");  // sound off
  run.play(1.0);
  const int64_t on = run.mark();
  test::ok(*run.runner, "tap myuBtn");  // sound on
  run.play(1.5);
  const Samples bgm1 = decoded("bgm1.mp3");
  ASSERT_FALSE(bgm1.empty());
  run.runner.reset();
  run.audio.reset();
  const Samples rec = readRaw(run.file);
  ASSERT_GE(rec.size() / 2, static_cast<size_t>(on + kRate));

  // After the Noise of the growth screen's start: the music alone.
  const int64_t probe = 2 * kRate;
  const int64_t start = findStart(rec, bgm1, probe, 0, kRate);
  const Source main{&bgm1, start};
  const Levels before = levels(rec, main, std::nullopt, probe, 3 * kRate);
  EXPECT_NEAR(before.a, kVolume, kTolerance);
  EXPECT_LT(before.residual, 0.01) << "the recording is not the music file";

  // Off: silent from a buffer or two after the press (the mark is a buffer late at most).
  const int64_t slack = 2048;
  EXPECT_EQ(peak(Samples(rec.begin() + 2 * (off + slack), rec.begin() + 2 * on)), 0.f);
  // On again (after the switch's click): the same playback, where it would have got to.
  const Levels after = levels(rec, main, std::nullopt, on + kRate / 3, on + kRate);
  EXPECT_NEAR(after.a, kVolume, kTolerance);
  EXPECT_LT(after.residual, 0.01) << "the music did not go on where it had got to";
}

// Fever: the main music goes on playing but is ducked to silence under the fever music
// with a short crossfade, and comes back as the fever music fades out at Reset.
TEST(SoundMixer, FeverMusicDucksTheMainMusicAndFadesOutAtReset) {
  MixerRun run(/*soundOff=*/false);
  run.play(3.0);
  const int64_t fever = run.mark();
  run.bgmc3().gotoAndStop(2);
  run.play(3.0);
  const int64_t reset = run.mark();
  run.bgmc3().Reset();
  run.play(1.5);
  const Samples bgm1 = decoded("bgm1.mp3"), bgm2 = decoded("bgm2.mp3");
  ASSERT_FALSE(bgm1.empty() || bgm2.empty());
  run.runner.reset();
  run.audio.reset();
  const Samples rec = readRaw(run.file);
  ASSERT_GE(rec.size() / 2, static_cast<size_t>(reset + kRate));

  const Source main{&bgm1, findStart(rec, bgm1, 2 * kRate, 0, kRate)};
  // The fever music starts once decoded, within a second and a half of its request.
  const int64_t probe = fever + 2 * kRate;
  const Source boost{&bgm2, findStart(rec, bgm2, probe, fever, fever + 3 * kRate / 2)};
  const int64_t ms = kRate / 1000;

  const Levels alone = levels(rec, main, boost, 2 * kRate, fever);
  EXPECT_NEAR(alone.a, kVolume, kTolerance);
  EXPECT_NEAR(alone.b, 0, kTolerance);

  // The crossfade: the main music is still heard as the fever music starts, and is gone
  // 0.5 s later until the Reset.
  const Levels fading = levels(rec, main, boost, boost.start, boost.start + 100 * ms);
  EXPECT_GT(fading.a, 0.5 * kVolume) << "the main music was cut, not crossfaded";
  ASSERT_LT(boost.start + 500 * ms, reset);
  const Levels ducked = levels(rec, main, boost, boost.start + 500 * ms, reset);
  EXPECT_NEAR(ducked.a, 0, 0.01) << "the main music is heard under the fever music";
  EXPECT_NEAR(ducked.b, kVolume, kTolerance);
  EXPECT_LT(ducked.residual, 0.01);

  // Reset: the fever music fades out over about half a second while the main music
  // comes back, and then the main music plays alone at the global volume.
  const Levels middle = levels(rec, main, boost, reset + 150 * ms, reset + 300 * ms);
  EXPECT_GT(middle.b, 0.05 * kVolume) << "the fever music was cut, not faded";
  EXPECT_LT(middle.b, 0.9 * kVolume) << "the fever music did not fade";
  const Levels back = levels(rec, main, boost, reset + 700 * ms, reset + 1200 * ms);
  EXPECT_NEAR(back.a, kVolume, kTolerance);
  EXPECT_NEAR(back.b, 0, 0.01);
  EXPECT_LT(back.residual, 0.01);
}

// A 16-bit stereo WAV of a steady square wave of the given level, `ms` long.
void writeTone(const std::filesystem::path& path, int16_t level, int ms) {
  const uint32_t frames = static_cast<uint32_t>(kRate * ms / 1000), bytes = frames * 4;
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4), u32(36 + bytes), out.write("WAVEfmt ", 8), u32(16), u16(1), u16(2);
  u32(kRate), u32(kRate * 4), u16(4), u16(16), out.write("data", 4), u32(bytes);
  for (uint32_t i = 0; i < frames; ++i) {
    const int16_t v = (i / 50) % 2 ? level : static_cast<int16_t>(-level);
    u16(static_cast<uint16_t>(v)), u16(static_cast<uint16_t>(v));
  }
}

// The level of each sound of a recording, in the order heard: the peak of each run of
// sound (of the left channel) after a twentieth of a second of silence.
std::vector<float> peaksHeard(const Samples& rec) {
  std::vector<float> heard;
  int64_t quiet = kRate;
  for (size_t i = 0; i < rec.size(); i += 2) {
    const float v = std::abs(rec[i]);
    if (v == 0) {
      ++quiet;
      continue;
    }
    if (quiet > kRate / 20) heard.push_back(0);
    quiet = 0;
    heard.back() = std::max(heard.back(), v);
  }
  return heard;
}

// An effect with variants beside it plays them in turn, and starts over after the last;
// an effect without variants plays itself each time.
TEST(SoundMixer, AnEffectsVariantsPlayInTurn) {
  test::TempDir dir;
  const std::string file = (dir.path() / "mix.raw").string();
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  writeTone(dir.path() / "spark.wav", 4000, 60);
  writeTone(dir.path() / "spark.2.wav", 8000, 60);
  writeTone(dir.path() / "spark.3.wav", 12000, 60);
  writeTone(dir.path() / "tok.wav", 16000, 60);
  writeTone(dir.path() / "tok.3.wav", 2000, 60);  // not a variant: there is no tok.2
  {
    SdlAudio audio(dir.str());
    audio.setVolume(1.0);
    for (const char* sound : {"spark", "spark", "spark", "spark", "tok", "tok"}) {
      audio.playEffect(sound);
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
  }
  const Samples rec = readRaw(file);
  const std::vector<float> heard = peaksHeard(rec);
  EXPECT_EQ(heard, (std::vector<float>{4000, 8000, 12000, 4000, 16000, 16000}));
}

// An effect whose files are not there yet (the browser build's come with a later pack)
// is silent, and plays, variants and all, once they are.
TEST(SoundMixer, AnEffectWhoseFilesComeLaterPlaysOnceTheyAreThere) {
  test::TempDir dir;
  const std::string file = (dir.path() / "mix.raw").string();
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  writeTone(dir.path() / "tok.wav", 16000, 60);
  {
    SdlAudio audio(dir.str());
    audio.setVolume(1.0);
    audio.playEffect("tok");  // makes the mixer's output start
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    audio.playEffect("spark");  // not there yet
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    writeTone(dir.path() / "spark.wav", 4000, 60);
    writeTone(dir.path() / "spark.2.wav", 8000, 60);
    for (int i = 0; i < 3; ++i) {
      audio.playEffect("spark");
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
  }
  const Samples rec = readRaw(file);
  const std::vector<float> heard = peaksHeard(rec);
  EXPECT_EQ(heard, (std::vector<float>{16000, 4000, 8000, 4000}));
}

// Without a thread to decode on (the browser build), a tune asked for while the stream's
// tune fades out is not decoded whole onto a channel (seconds of the game's thread for a
// long tune): it waits for the stream, and streams once the fade has freed it.
TEST(SoundMixer, WithoutADecodingThreadATuneWaitsForTheFadingStream) {
  test::TempDir dir;
  const std::string file = (dir.path() / "mix.raw").string();
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  writeTone(dir.path() / "first.wav", 4000, 3000);
  writeTone(dir.path() / "second.wav", 8000, 3000);
  SdlAudio audio(dir.str(), /*decodeOnThread=*/false);
  audio.setVolume(1.0);
  const int first = audio.playMusic("first", 1);
  ASSERT_NE(first, 0);
  audio.fadeOutMusic(first, 300);
  const int second = audio.playMusic("second", 1);
  ASSERT_NE(second, 0);
  ASSERT_NE(second, first);
  // Ticks through the fade and a little beyond.
  for (int i = 0; i < 60; ++i) {
    EXPECT_EQ(audio.takeFinished(), std::vector<int>{}) << "tick " << i;
    EXPECT_EQ(Mix_Playing(-1), 0) << "tick " << i << ": a tune was put on a channel";
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(Mix_PlayingMusic(), 1) << "the second tune streams";
  audio.stopMusic(second);
  EXPECT_EQ(Mix_PlayingMusic(), 0) << "the stream was the second tune's";
}

// A tune whose file's name does not say its format (the browser build's tunes are Ogg under
// the desktop's .mp3 names) streams like any other: it is not decoded whole onto a channel,
// which holds the browser's only thread for seconds and keeps the whole tune in memory.
TEST(SoundMixer, ATuneWhoseNameDoesNotSayItsFormatStillStreams) {
  test::TempDir dir;
  const std::string file = (dir.path() / "mix.raw").string();
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  writeTone(dir.path() / "tune.mp3", 4000, 3000);  // a WAV file by its bytes
  SdlAudio audio(dir.str(), /*decodeOnThread=*/false);
  audio.setVolume(1.0);
  const int tune = audio.playMusic("tune.mp3", 1);
  ASSERT_NE(tune, 0);
  EXPECT_EQ(Mix_PlayingMusic(), 1) << "the tune streams";
  EXPECT_EQ(Mix_Playing(-1), 0) << "the tune was decoded whole onto a channel";
  audio.stopMusic(tune);
  EXPECT_EQ(Mix_PlayingMusic(), 0);
}

}  // namespace
}  // namespace pomrin
