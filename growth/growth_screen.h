#pragma once
// [SECTION] The growth screen `ゲーム画面_10`: the root clip's child `game` on screen `game`.
// Set-up (frame 2), item spawning and offline accrual, the per-tick update, the HUD and
// buttons, pause / resume / leave, and the level-up steps that the level-up clip `exmc`
// drives (exmove, endkeisan, the glide, the blinks and the routing to the scene).

#include <string>
#include <vector>

#include "engine/child_ref.h"
#include "engine/clip.h"
#include "engine/timer.h"

namespace pomrin {

class Item;
class CardboardBox;
class SaveRecord;

class GrowthScreen : public Clip {
 public:
  explicit GrowthScreen(const ClipInit& init);

  static constexpr ChildNeed kChildren[] = {
      {"bg", ChildNeed::Clip},
      {"dBox", ChildNeed::Clip},
      {"dBox.zm", ChildNeed::Clip},
      {"kira", ChildNeed::Clip},
      {"feverMc", ChildNeed::Clip},
      {"bar1", ChildNeed::Clip},
      {"bar1.bar2"},
      {"bar1.cutext", ChildNeed::Text},
      {"bar1.patext", ChildNeed::Text},
      {"bar1.cotext", ChildNeed::Text},
      {"bar1.levTextField", ChildNeed::Text},
      {"bar1.expmTextField", ChildNeed::Text},
      {"matmc"},
      {"albumBtn"},
      {"setupBtn"},
      {"movead"},
      {"lineBtn"},
      {"exmc", ChildNeed::Clip},
      {"box", ChildNeed::Clip},
      {"movew", ChildNeed::Clip},
      {"tyu1", ChildNeed::Clip},
  };

  // Constants, set on every set-up.
  int maxFruitCount = 20;
  int fruitTime = 100;  // ms, period of the spawn timer
  int ttime = 50;       // spawn interval in spawn-timer steps (2 during a fever boost)

  // Working state of one visit.
  std::vector<NodeId> fruitMcList;  // live items, in the order they were created
  int count = 0;                    // spawn counter
  int expp = 0, lev = 0, mod = 0, gen = 0, cu = 0, pa = 0, co = 0, cp = 0, endn = 0;
  bool ft = false;
  int expm = 30;      // experience need of the current level
  int cmc = 0;        // empty-field counter
  bool cont = false;  // the field has had items since the last count
  // Fever boost: requested, running, seconds of the running boost.
  bool flagad = false, mon = false;
  int bstcount = 0;
  // Level-up state.
  bool mflag = true;
  std::string sin, sin2;
  int tcount = 0, t2count = 10;

  // Experience need of a level: 30, 50, 80, 120, 180, 270, 400 (levels 0 and below, 1..6).
  static int needOf(int level);
  // Screen label of a scene id (1 def, 2..16 cu1..co5, 17..25 end1..end9).
  static std::string screenOfScene(int sceneId);
  // Scene id of the ending chosen by the counters of a finished play-through.
  static int endingFor(int cu, int pa);

  // Her face, around this far above the box's origin, and the zone kept clear of new items.
  static constexpr double kFaceAboveBox = 160, kFaceHalfWidth = 100, kFaceHalfHeight = 90;
  static constexpr int kSpawnLeft = 40, kSpawnRight = 639;
  static constexpr double kFeverSeconds = 11;  // a boost ends after its 11th second

  // Operations other clips call.
  void btoff();
  void bton();
  void Reset();
  // Ends a running (or requested) fever boost: its timer and its music stop.
  void endBoost();
  void fever();
  void exmove();
  void endkeisan();
  // Spawns k items of random kinds at random places (none when k <= 0).
  void fruitSet(int k);
  void pauseControl();
  void unPauseControl();

  // The live items, resolved (for the items and the level-up clip).
  std::vector<Item*> items() const;
  CardboardBox* box() const;
  // Called by an item whose absorb animation has ended.
  void itemAbsorbed(Item& item);

 private:
  void setUp();
  void loadAndFill();
  void AddSet();
  void displayListDepthOrder();
  void glide();
  void blink();
  // The largest zoom of the level-up at which her pose, on box b, stays below the stage
  // line `top` (her pictures hang from the bottom of her box).
  static double revealFit(const CardboardBox& b, double top);
  // The lowest stage line the level-up banner (exmc's picture) reaches while it shows.
  double bannerBottom();
  void routing();
  void updateHud();
  // A spawn place (x) moved out of the zone of her face, so that a new item never fades
  // in over it: the place keeps its y and moves sideways by the zone's width. It uses no
  // random draw, so the items, their kinds and times stay those of the random sequence.
  int awayFromHerFace(int px, int py) const;
  static bool sentToHer(const Node& item);
  // The fever state's look (feverMc) while a boost runs, and its gauge of the time left.
  void showFever();
  int feverSecond_ = 0, feverTicks_ = 0;
  void setControlsVisible(bool shown);
  SaveRecord& so();

  Timer boostTimer_;
  Timer spawnTimer_;
  // The children the per-tick update uses, looked up once.
  // (The class needs them all: see kChildren.)
  ChildRef<Node> bg_{"bg"}, bar1_{"bar1"}, bar2_{"bar2"};
  ChildRef<Clip> exmc_{"exmc"};
  ChildRef<CardboardBox> box_{"dBox"};
  ChildRef<TextField> cutext_{"cutext"}, patext_{"patext"}, cotext_{"cotext"},
      levText_{"levTextField"}, expmText_{"expmTextField"};
  // The depth order's working lists, kept so that a steady tick allocates nothing.
  struct DepthKey {
    double y;
    size_t seq;  // index in fruitMcList: the order of creation
    NodeId id;
    Node* item;
  };
  void sortItemsByDepth();
  std::vector<DepthKey> depthKeys_;
  std::vector<Node*> depthOrder_;
};

}  // namespace pomrin
