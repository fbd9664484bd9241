// The music players, the global volume and the press-feedback buttons.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "settings/music_players.h"
#include "shell/main_timeline.h"
#include "shell/save_record.h"
#include "test_support.h"

namespace pomrin {
namespace {

using nlohmann::json;

struct Sound {
  test::TempDir dir;
  std::unique_ptr<ScenarioRunner> runner;
  explicit Sound(const std::vector<std::string>& sets = {"ft true"}) {
    runner = std::make_unique<ScenarioRunner>(test::runnerOptions(dir.str()));
    for (const std::string& s : sets) test::ok(*runner, "set " + s);
    test::ok(*runner, "tick 20");
  }
  // The events of one kind since the last call.
  std::vector<json> take(const std::string& type) {
    std::vector<json> out;
    for (const json& e : test::query(*runner, "events")) {
      if (e["type"] == type) out.push_back(e);
    }
    return out;
  }
  MainMusicPlayer& bgmc() {
    return *rootOf(*runner->stage().rootClip()).childAs<MainMusicPlayer>("bgmc");
  }
  FeverMusicPlayer& bgmc3() {
    return *rootOf(*runner->stage().rootClip()).childAs<FeverMusicPlayer>("bgmc3");
  }
};

// A launch straight onto the growth screen (ft set) plays nothing louder than the saved
// setting: the back end starts silent, and the saved volume is applied before the first
// effect (the growth screen's Noise) or music is requested.
TEST(Sound, SoundOffIsSilentFromTheFirstSoundOfALaunch) {
  EventLog log;
  EXPECT_DOUBLE_EQ(HeadlessAudio(log).volume(), 0.0);
  for (bool soundOff : {true, false}) {
    SCOPED_TRACE(soundOff ? "sound off" : "sound on");
    test::TempDir dir;
    {
      SaveRecord so(SaveStore::open(dir.str()));
      so.setFlag(key::ft, true);
      so.setFlag(key::soundd, soundOff);
      so.flush();
    }
    ScenarioRunner r(test::runnerOptions(dir.str()));
    test::ok(r, "tick 60");
    std::optional<double> volume;
    int sounds = 0;
    for (const json& e : test::query(r, "events")) {
      if (e["type"] == "volume") volume = e["value"].get<double>();
      if (e["type"] != "effect" && e["type"] != "music_play") continue;
      ++sounds;
      ASSERT_TRUE(volume.has_value()) << e.dump() << " before any volume";
      EXPECT_DOUBLE_EQ(*volume, soundOff ? 0.0 : 0.4) << e.dump();
    }
    EXPECT_GE(sounds, 2);  // the Noise effect and the main music
  }
}

TEST(Sound, MainMusicStartsAtTenPlaysAndVolumeFollowsTheSetting) {
  for (bool muted : {false, true}) {
    SCOPED_TRACE(muted ? "soundd true" : "fresh install");
    Sound s(muted ? std::vector<std::string>{"ft true", "soundd true"}
                  : std::vector<std::string>{"ft true"});
    EXPECT_DOUBLE_EQ(s.runner->audio().volume(), muted ? 0.0 : 0.4);
    auto plays = s.take("music_play");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0]["file"], "bgm1.mp3");
    EXPECT_EQ(plays[0]["plays"], 10);
    EXPECT_TRUE(s.bgmc().sflag);  // muted music still runs, at volume 0
  }
}

TEST(Sound, BackgroundRestartsTheMainMusicAndLeavesTheFeverMusic) {
  Sound s;
  s.bgmc3().gotoAndStop(2);
  s.take("music_play");
  const int main = s.bgmc().bgm_channel, fever = s.bgmc3().bgm_channel;
  test::ok(*s.runner, "deactivate");
  auto stops = s.take("music_stop");
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_EQ(stops[0]["playback"], main);
  EXPECT_FALSE(s.bgmc().sflag);
  test::ok(*s.runner, "activate");
  auto plays = s.take("music_play");
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0]["file"], "bgm1.mp3");
  EXPECT_TRUE(s.runner->audio().playing().count(fever));
  // A second activate while the music plays starts no second copy.
  test::ok(*s.runner, "activate");
  EXPECT_TRUE(s.take("music_play").empty());
}

TEST(Sound, ACompletedPlaybackStartsAgainFromTheBeginning) {
  Sound s;
  s.take("music_play");
  s.runner->audio().finish(s.bgmc().bgm_channel);
  test::ok(*s.runner, "tick 1");
  auto plays = s.take("music_play");
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0]["file"], "bgm1.mp3");
  EXPECT_EQ(plays[0]["playback"], s.bgmc().bgm_channel);
}

TEST(Sound, FeverPlayerPlaysOnFrameTwoAndResetStopsIt) {
  Sound s;
  s.take("music_play");
  s.bgmc3().gotoAndStop(2);
  auto plays = s.take("music_play");
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0]["file"], "bgm2.mp3");
  const int fever = s.bgmc3().bgm_channel;
  s.bgmc3().Reset();
  EXPECT_EQ(s.bgmc3().currentFrame(), 1);
  EXPECT_FALSE(s.runner->audio().playing().count(fever));
  s.bgmc3().Reset();  // with nothing playing: still fine, still frame 1
  EXPECT_EQ(s.bgmc3().currentFrame(), 1);
}

// The mix while the fever music plays: each of its playbacks (the first and every
// restart) ducks the other music under it, and Reset fades it out instead of cutting it;
// the main music is never stopped for the boost.
TEST(Sound, FeverMusicDucksTheMainMusicAndFadesOutAtReset) {
  Sound s;
  const int main = s.bgmc().bgm_channel;
  s.take("music_duck");
  s.bgmc3().gotoAndStop(2);
  auto ducks = s.take("music_duck");
  ASSERT_EQ(ducks.size(), 1u);
  EXPECT_EQ(ducks[0]["under"], s.bgmc3().bgm_channel);
  EXPECT_EQ(ducks[0]["fadeMs"], kDuckMs);
  s.runner->audio().finish(s.bgmc3().bgm_channel);
  test::ok(*s.runner, "tick 1");
  ducks = s.take("music_duck");
  ASSERT_EQ(ducks.size(), 1u);
  EXPECT_EQ(ducks[0]["under"], s.bgmc3().bgm_channel) << "a restart of the fever music";
  const int fever = s.bgmc3().bgm_channel;
  s.take("music_stop");
  s.bgmc3().Reset();
  auto stops = s.take("music_stop");
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_EQ(stops[0]["playback"], fever);
  EXPECT_EQ(stops[0]["fadeMs"], kFeverFadeMs);
  EXPECT_EQ(s.bgmc().bgm_channel, main);
  EXPECT_TRUE(s.runner->audio().playing().count(main));
}

TEST(Sound, PressFeedbackButtonsShowThePressedLookUntilReleaseOrRollOut) {
  Sound s;
  // The growth screen's album button releases on release; check both kinds through the layout.
  struct Case {
    const char* symbol;
    bool releaseRestores;
  };
  for (Case c : {Case{"シンボル1040_211", true}, Case{"シンボル524_222", false}}) {
    SCOPED_TRACE(c.symbol);
    Stage& stage = s.runner->stage();
    Stage::Scope scope(stage);
    auto made = stage.create(c.symbol);
    auto hit = std::make_unique<RectShape>(stage, 100, 100, Color{0, 0, 0, 0});
    made->addChild(std::move(hit));
    made->x = 500;
    made->y = 700;
    Clip* b = static_cast<Clip*>(rootOf(*stage.rootClip()).addChild(std::move(made)));
    s.take("effect");
    stage.pointerDown(550, 750);
    EXPECT_EQ(b->currentLabel(), "on");
    EXPECT_EQ(s.take("effect").size(), 1u);
    stage.pointerUp(550, 750);
    EXPECT_EQ(b->currentLabel(), c.releaseRestores ? "off" : "on");
    stage.pointerMove(10, 10);  // the pointer leaves the button
    EXPECT_EQ(b->currentLabel(), "off");
    stage.pointerDown(550, 750);  // armed again
    EXPECT_EQ(b->currentLabel(), "on");
    stage.pointerUp(550, 750);
    stage.pointerMove(10, 10);
    rootOf(*stage.rootClip()).removeChild(b);
  }
}

}  // namespace
}  // namespace pomrin
