#include "growth/growth_screen.h"

#include <algorithm>
#include <cmath>

#include "engine/saturate.h"
#include "engine/stage.h"
#include "growth/cardboard_box.h"
#include "growth/growth_moments.h"
#include "growth/item.h"
#include "shell/game.h"
#include "shell/main_timeline.h"
#include "shell/resettable.h"

namespace pomrin {

namespace {

// Moves a named child of the root clip (one the root's class needs) to a frame.
void rootChildTo(const Node& from, const char* name, int frame) {
  rootOf(from).need<Clip>(name).gotoAndStop(frame);
}

// Calls `Reset` of a named child of the root clip (the fever music player, the
// cross-promotion window).
void resetRootChild(const Node& from, const char* name) {
  rootOf(from).need<Resettable>(name).Reset();
}

void showLook(Clip* look, const std::string& label) {
  if (look->hasLabel(label)) look->gotoAndStop(label);
}

}  // namespace

GrowthScreen::GrowthScreen(const ClipInit& init) : Clip(init) {
  script(2, [this] { setUp(); });
}

SaveRecord& GrowthScreen::so() {
  Game& game = gameOf(*this);
  return game.openSave(game.config().appId);
}

int GrowthScreen::needOf(int level) {
  static const int kNeed[] = {30, 50, 80, 120, 180, 270, 400};
  if (level <= 0) return kNeed[0];
  return kNeed[std::min(level, 6)];
}

std::string GrowthScreen::screenOfScene(int id) {
  if (id >= 2 && id <= 16) {
    static const char* const kDir[] = {"cu", "pa", "co"};
    return std::string(kDir[(id - 2) % 3]) + std::to_string((id - 2) / 3 + 1);
  }
  if (id >= 17 && id <= 25) return "end" + std::to_string(id - 16);
  // Only scene id 1 is left; an id outside 1..25 cannot follow the opening's reset,
  // and the first scene is the sound place to resume from.
  return "def";
}

int GrowthScreen::endingFor(int cu, int pa) {
  switch (cu) {
    case 6:
      return 17;
    case 5:
      return 19;
    case 4:
      return 18;
    case 3:
      return 22;
    case 2:
      return 23;
    case 1:
      return pa >= 3 ? 20 : 25;
    default:
      break;
  }
  if (pa >= 6) return 21;
  if (pa >= 4) return 20;
  if (pa == 3) return 22;
  if (pa >= 1) return 25;
  return 24;
}

CardboardBox* GrowthScreen::box() const { return &box_.need(*this); }

std::vector<Item*> GrowthScreen::items() const {
  std::vector<Item*> out;
  for (NodeId id : fruitMcList) {
    if (Item* item = stage().resolveAs<Item>(id)) out.push_back(item);
  }
  return out;
}

// [SECTION] Set-up

void GrowthScreen::setUp() {
  stop();
  // 1. The app going to the background and coming back.
  stage().onDeactivate(*this, "pauseControl", [this] { pauseControl(); });
  stage().onActivate(*this, "unPauseControl", [this] { unPauseControl(); });
  // 2.
  fruitMcList.clear();
  // 3.
  maxFruitCount = 20;
  fruitTime = 100;
  ttime = 50;
  flagad = false;
  mon = false;
  // 4.
  loadAndFill();
  // 5.
  need("movead").listen(PointerEvent::Click, *this, "moveadClick", [this] {
    btoff();
    need<Clip>("movew").gotoAndStop(2);
  });
  // 6.
  boostTimer_ = Timer(*this, 1000);
  boostTimer_.on("boost", [this] { ++bstcount; });
  spawnTimer_ = Timer(*this, fruitTime);
  spawnTimer_.on("spawn", [this] { count = satAdd(count, 1); });
  spawnTimer_.start();
  // 7.
  stage().onTick(*this, "displayListDepthOrder", [this] { displayListDepthOrder(); });
  // 8.
  mflag = true;
  sin = mName(mod);
  tcount = 0;
  t2count = 10;
  // 9.
  need("albumBtn").listen(PointerEvent::Click, *this, "albumBtnClick", [this] {
    Reset();
    rootOf(*this).gotoScreen("album");
  });
  need("setupBtn").listen(PointerEvent::Click, *this, "setupBtnClick", [this] {
    Reset();
    rootOf(*this).gotoScreen("setup");
  });
}

void GrowthScreen::loadAndFill() {
  SaveRecord& s = so();
  // 1.
  count = s.getInt(key::count);
  const double oldtime = s.getTime(key::oldtime);
  const int num = s.getInt(key::num);
  expp = s.getInt(key::expp);
  lev = s.getInt(key::lev);
  mod = s.getInt(key::mod);
  cp = s.getInt(key::cp);
  ft = s.getFlag(key::ft);
  gen = s.getInt(key::gen);
  cu = s.getInt(key::cu);
  pa = s.getInt(key::pa);
  co = s.getInt(key::co);
  endn = s.getInt(key::endn);
  // 2.
  if (!ft) {
    need<Clip>("tyu1").gotoAndStop(2);
  }
  // 3.
  sin2 = mName(gen);
  showLook(box()->zm(), sin2);
  // 4.
  const double now = secondsOf(stage().wallClockMs());
  // 5. Never set up before: 15 items and nothing else.
  if (std::isnan(oldtime) || oldtime == 0) {
    s.setTime(key::oldtime, now);
    s.flush();
    fruitSet(15);
    return;
  }
  // 6. The saved number (10 if no item was ever absorbed) plus one per 5 s away. The
  // count of items due is clamped to a whole number before it is added, so any time
  // away (a hand-edited oldtime, a wild clock) fills the field up to 20.
  const double elapsed = now - oldtime;
  const int n = cp == 0 ? 10 : std::max(num, 0);
  if (n >= maxFruitCount) {
    fruitSet(maxFruitCount);
    return;
  }
  const int a = clampToInt(std::trunc(elapsed / ttime));
  fruitSet(satAdd(n, a) < maxFruitCount ? satAdd(n, a) : maxFruitCount);
}

void GrowthScreen::fruitSet(int k) {
  for (int i = 0; i < k; ++i) {
    const int kind = static_cast<int>(stage().random() * 3 + 1);
    int px = static_cast<int>(std::floor(stage().random() * 600)) + 40;
    const int py = static_cast<int>(std::floor(stage().random() * 500)) + 250;
    px = awayFromHerFace(px, py);
    auto item = stage().create("cosu" + std::to_string(kind) + "Mc");
    item->x = px;
    item->y = py;
    fruitMcList.push_back(item->id());
    addChild(std::move(item));
  }
}

int GrowthScreen::awayFromHerFace(int px, int py) const {
  const CardboardBox* b = box();
  if (!b) return px;
  const double fx = b->x, fy = b->y - kFaceAboveBox;
  if (std::abs(px - fx) >= kFaceHalfWidth || std::abs(py - fy) >= kFaceHalfHeight) return px;
  // The same draws, moved sideways by the zone's width: to the nearer side where that
  // stays in the spawn range (40 .. 639), else to the other (one of the two always does).
  const int shift = static_cast<int>(2 * kFaceHalfWidth);
  const int left = px - shift, right = px + shift;
  const bool leftFirst = px < fx;
  if (leftFirst) return left >= kSpawnLeft ? left : right;
  return right <= kSpawnRight ? right : left;
}

void GrowthScreen::AddSet() {
  SaveRecord& s = so();
  count = s.getInt(key::count);
  const double oldtime = s.getTime(key::oldtime);
  // A negative saved number is no number of items: it counts as none.
  const int num = std::max(s.getInt(key::num), 0);
  if (num > maxFruitCount) return;
  const double elapsed = secondsOf(stage().wallClockMs()) - oldtime;
  const int a = clampToInt(std::trunc(elapsed / ttime));
  fruitSet(satAdd(num, a) < maxFruitCount ? a : maxFruitCount - num);
}

// [SECTION] Per tick

void GrowthScreen::displayListDepthOrder() {
  // 1. Fever boost start and end.
  if (flagad) {
    boostTimer_.start();
    ttime = 2;
    flagad = false;
    mon = true;
  }
  if (bstcount > 10) {
    endBoost();
    ttime = 50;
  }
  showFever();
  // 2. Timed spawn: while 20 or fewer are alive, so the field can reach 21.
  if (count >= ttime) {
    if (static_cast<int>(fruitMcList.size()) <= maxFruitCount) fruitSet(1);
    count = 0;
  }
  // 3.
  expm = needOf(lev);
  // 4. A full bar starts the level-up; 5. otherwise the fill and the empty-field counter.
  if (expp >= expm) {
    exmc_.need(*this).gotoAndStop(2);
  } else {
    // Kept in [0, 1]: a negative value (a hand-edited record) would draw it mirrored.
    bar2_.need(bar1_.need(*this)).scaleX = std::clamp(static_cast<double>(expp) / expm, 0.0, 1.0);
    if (fruitMcList.empty()) {
      if (cont) {
        if (cmc >= 10) {
          rootChildTo(*this, "instMc", 2);
          cmc = 0;
        } else {
          ++cmc;
          cont = false;
        }
      }
    } else {
      cont = true;
    }
  }
  // 6.
  updateHud();
  // 7. Depth order, back to front: bg, the wandering items by y, dBox, the items sent to
  // her (gliding or being absorbed) by y, then the rest (items of equal y in the order
  // they were created). Wandering items pass behind her, so none hides her face; the
  // ones she takes in come in front. One sort, one reorder.
  sortItemsByDepth();
  depthOrder_.clear();
  for (const DepthKey& k : depthKeys_) {
    if (!sentToHer(*k.item)) depthOrder_.push_back(k.item);
  }
  const size_t behind = depthOrder_.size();
  for (const DepthKey& k : depthKeys_) {
    if (sentToHer(*k.item)) depthOrder_.push_back(k.item);
  }
  moveToBack(depthOrder_);
  setChildIndex(box(), behind);
  setChildIndex(&bg_.need(*this), 0);
}

bool GrowthScreen::sentToHer(const Node& n) {
  const auto* item = dynamic_cast<const Item*>(&n);
  return item && (item->gliding() || item->overlapTestOn() || item->absorbing());
}

void GrowthScreen::showFever() {
  auto* state = &need<FeverState>("feverMc");
  if (!mon) {
    state->idle();
    feverTicks_ = 0;
    return;
  }
  // The time left by ticks: the boost's whole seconds, and the ticks since the last one.
  if (bstcount != feverSecond_) {
    feverSecond_ = bstcount;
    feverTicks_ = 0;
  } else {
    ++feverTicks_;
  }
  const double rate = stage().tickRate();
  const double run = bstcount + std::min(feverTicks_ / rate, 1.0);
  state->running(1.0 - run / kFeverSeconds);
}

void GrowthScreen::sortItemsByDepth() {
  // The items move a little each tick, so last tick's order is nearly right: while the
  // same items are alive, their keys are sorted again from that order by insertion
  // (close to linear); a new or gone item makes the keys anew.
  // The keys cover the list exactly when there are as many, each at its own place of
  // the list and alive (a gone item or a new one makes a difference here).
  bool same = depthKeys_.size() == fruitMcList.size();
  for (DepthKey& k : depthKeys_) {
    if (!same) break;
    Node* n =
        k.seq < fruitMcList.size() && fruitMcList[k.seq] == k.id ? stage().resolve(k.id) : nullptr;
    if (!n) {
      same = false;
    } else {
      k.item = n;
      k.y = n->y;
    }
  }
  auto before = [](const DepthKey& a, const DepthKey& b) {
    return a.y < b.y || (a.y == b.y && a.seq < b.seq);
  };
  if (!same) {
    depthKeys_.clear();
    for (size_t i = 0; i < fruitMcList.size(); ++i) {
      if (Node* n = stage().resolve(fruitMcList[i]))
        depthKeys_.push_back(DepthKey{n->y, i, fruitMcList[i], n});
    }
    std::sort(depthKeys_.begin(), depthKeys_.end(), before);
    return;
  }
  for (size_t i = 1; i < depthKeys_.size(); ++i) {
    DepthKey k = depthKeys_[i];
    size_t j = i;
    for (; j > 0 && before(k, depthKeys_[j - 1]); --j) depthKeys_[j] = depthKeys_[j - 1];
    depthKeys_[j] = k;
  }
}

void GrowthScreen::updateHud() {
  const Node& bar1 = bar1_.need(*this);
  auto set = [&bar1](const ChildRef<TextField>& field, const std::string& text) {
    field.need(bar1).setText(text);
  };
  set(cutext_, std::to_string(cu));
  set(patext_, std::to_string(pa));
  set(cotext_, std::to_string(co));
  set(levText_, lev == 6 ? "MAX" : std::to_string(lev));
  set(expmText_, std::to_string(expp) + "/" + std::to_string(expm));
}

// [SECTION] Pause, resume, leave

void GrowthScreen::pauseControl() {
  SaveRecord& s = so();
  s.setInt(key::num, static_cast<int32_t>(fruitMcList.size()));
  s.setInt(key::count, count);
  s.setTime(key::oldtime, secondsOf(stage().wallClockMs()));
  s.setInt(key::expp, expp);
  s.setInt(key::cp, cp);
  s.flush();
  box()->Pause();
  for (Item* item : items()) item->Pause();
  stage().offTick(*this, "displayListDepthOrder");
  spawnTimer_.stop();
}

void GrowthScreen::unPauseControl() {
  AddSet();
  box()->unPause();
  for (Item* item : items()) item->unPause();
  stage().onTick(*this, "displayListDepthOrder", [this] { displayListDepthOrder(); });
  spawnTimer_.start();
}

void GrowthScreen::Reset() {
  need("movead").unlisten(PointerEvent::Click, *this, "moveadClick");
  need("albumBtn").unlisten(PointerEvent::Click, *this, "albumBtnClick");
  need("setupBtn").unlisten(PointerEvent::Click, *this, "setupBtnClick");
  stage().offDeactivate(*this, "pauseControl");
  stage().offActivate(*this, "unPauseControl");
  pauseControl();
  // The boost belongs to this screen: its fever music stops when the screen goes.
  if (mon || flagad) endBoost();
}

void GrowthScreen::endBoost() {
  boostTimer_.stop();
  resetRootChild(*this, "bgmc3");
  bstcount = 0;
  flagad = false;
  mon = false;
}

void GrowthScreen::setControlsVisible(bool shown) {
  for (const char* name : {"matmc", "albumBtn", "setupBtn", "bar1", "movead", "lineBtn"}) {
    need(name).visible = shown;
  }
}

void GrowthScreen::btoff() { setControlsVisible(false); }
void GrowthScreen::bton() { setControlsVisible(true); }

void GrowthScreen::itemAbsorbed(Item& item) {
  expp = satAdd(expp, item.eee);
  cp = satAdd(cp, 1);
  // The burst and the experience gained, where she took the item in.
  auto pop = stage().create("AbsorbPop");
  pop->x = item.x;
  pop->y = item.y;
  if (auto* p = dynamic_cast<AbsorbPop*>(pop.get())) p->showGain(item.eee);
  addChild(std::move(pop));
  std::erase(fruitMcList, item.id());
  removeChild(&item);
}

// [SECTION] Fever boost use (called by the fever intro on its last frame)

void GrowthScreen::fever() {
  SaveRecord& s = so();
  const int u = satAdd(s.getInt(key::mcunt), 1);
  bton();
  if (u >= 5) {
    s.setTime(key::ct, secondsOf(stage().wallClockMs()));
    s.setInt(key::mcunt, 0);
  } else {
    s.setInt(key::mcunt, u);
  }
  s.flush();
  flagad = true;
}

// [SECTION] Level-up

void GrowthScreen::endkeisan() {
  mod = endingFor(cu, pa);
  sin = mName(mod);
  SaveRecord& s = so();
  s.setInt(key::mod, mod);
  s.flush();
}

void GrowthScreen::exmove() {
  if (!mflag) return;
  // The cross-promotion window closes; its web view goes with it.
  if (rootOf(*this).cmw) resetRootChild(*this, "cm");
  if (mon) endBoost();
  SaveRecord& s = so();
  s.setInt(key::exppp, satSub(expp, needOf(lev)));
  s.flush();
  stage().onTick(*this, "glide", [this] { glide(); });
}

void GrowthScreen::glide() {
  CardboardBox* b = box();
  mflag = false;
  b->Pause();
  if (Clip* k = b->k1()) k->gotoAndStop("ls");
  b->zm()->scaleX = 1;
  // The difference is truncated to a whole number before the tenth is taken.
  b->x -= std::trunc(b->x - 320) / 10;
  b->y -= std::trunc(b->y - 720) / 10;
  if (b->x >= 310 && b->x <= 330 && b->y >= 710 && b->y <= 730) {
    // the burst of light shines from behind her
    auto& kira = need<Clip>("kira");
    setChildIndex(&kira, childIndex(b));
    kira.gotoAndPlay(2);
    need<Clip>("bg").gotoAndStop(2);
    stage().offTick(*this, "glide");
    stage().onTick(*this, "blink", [this] { blink(); });
  }
}

void GrowthScreen::blink() {
  CardboardBox* b = box();
  if (t2count <= 0) {
    stage().offTick(*this, "blink");
    routing();
    return;
  }
  showLook(b->zm(), sin2);
  if (tcount > 4) b->visible = true;
  ++tcount;
  if (t2count < 6) showLook(b->zm(), sin);
  // surprised while she changes, laughing once the new look is hers
  if (Clip* k = b->k1()) k->gotoAndStop(t2count < 6 ? "joy" : "wow");
  // Her transformation fills the screen: over the first four blinks she grows from her
  // place to the middle of the burst, and stays that big while the new look is revealed.
  // The older looks stand taller out of the box: no bigger than keeps her head under the
  // "LEVEL UP!" banner, so the banner never covers her face.
  const double t = std::min(1.0, ((10 - t2count) * 13 + tcount) / 52.0);
  b->scaleX = b->scaleY = std::min(1 + 1.4 * t * (2 - t), revealFit(*b, bannerBottom()));
  if (tcount > 12) {
    --t2count;
    b->visible = false;
    tcount = 0;
    // a fresh burst of light as the new look appears
    if (t2count == 5) need<Clip>("kira").gotoAndPlay(2);
  }
}

double GrowthScreen::revealFit(const CardboardBox& b, double top) {
  constexpr double kTopMargin = 16;  // stage units kept above her head
  const Clip* pose = b.k1();
  if (!pose) return 1e9;
  double above = 0;  // how far her pictures reach above the box's origin, in the box's units
  for (const auto& child : pose->children()) {
    if (child->kind() == NodeKind::Picture) above = std::max(above, -child->ownBounds().y);
  }
  above *= pose->scaleY;
  return above > 0 ? (b.y - top - kTopMargin) / above : 1e9;
}

double GrowthScreen::bannerBottom() {
  const Clip& exmc = exmc_.need(*this);
  double bottom = 0;
  for (const auto& child : exmc.children()) {
    if (child->kind() != NodeKind::Picture || !child->visible) continue;
    const Rect r = child->ownBounds();
    bottom = std::max(bottom, exmc.y + (child->y + (r.y + r.h) * child->scaleY) * exmc.scaleY);
  }
  return bottom;
}

void GrowthScreen::routing() {
  SaveRecord& s = so();
  const int scene = s.getInt(key::mod);
  need<Clip>("bg").gotoAndStop(1);
  box()->scaleX = box()->scaleY = 1;
  Reset();
  if (scene >= 17 && scene <= 25) {
    const FlagKey flag = albumFlag(scene);
    if (!s.getFlag(flag)) {
      s.setInt(key::endn, satAdd(endn, 1));
      s.setFlag(flag, true);
      s.flush();
    }
  }
  rootOf(*this).gotoScreen(screenOfScene(scene));
}

}  // namespace pomrin
