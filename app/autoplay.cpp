#include "app/autoplay.h"

#include <array>
#include <chrono>

#include "app/scenario_runner.h"
#include "growth/growth_screen.h"
#include "growth/item.h"
#include "shell/save_record.h"
#include "story/event_scene.h"

namespace pomrin {

namespace {

using nlohmann::json;

// The six choices (def, then one scene of each level) that lead to each ending, by the
// counters the growth screen turns into an ending: end1 six cute, end2 four cute, end3
// five cute, end4 four passion, end5 six passion, end6 three cute, end7 two cute, end8
// six cool, end9 one cute and no passion.
constexpr std::array<const char*, 9> kPlans = {
    "cu cu cu cu cu cu", "cu cu cu cu co co", "cu cu cu cu cu co",
    "pa pa pa pa co co", "pa pa pa pa pa pa", "cu cu cu co co co",
    "cu cu co co co co", "co co co co co co", "cu co co co co co"};

bool visibleInTree(const Node& n) {
  for (const Node* p = &n; p; p = p->parent()) {
    if (!p->visible) return false;
  }
  return true;
}

bool isEndingScreen(const std::string& s) {
  return s.size() == 4 && s.compare(0, 3, "end") == 0 && s[3] >= '1' && s[3] <= '9';
}

class Player {
 public:
  Player(ScenarioRunner& r, AutoplayResult& out) : r_(r), out_(out) {}

  void play(int64_t maxTicks) {
    const int64_t start = r_.stage().ticks();
    std::string last;
    while (r_.stage().ticks() - start < maxTicks) {
      // A full-screen ad over the game: the player closes it.
      if (r_.ads().showing()) {
        r_.exec("ad close");
        r_.runTicks(1);
        continue;
      }
      const std::string s = screen();
      if (s != last) {
        if (isEndingScreen(s)) {
          out_.endings.push_back(s);
          choice_ = 0;
          ++plan_;
        }
        if (s == "ending2") out_.epilogue = true;
        if (s == "game" && out_.epilogue) {
          out_.finished = true;
          return;
        }
        last = s;
      }
      if (s == "game") {
        growth();
      } else if (r_.game().scenes().eventByScreen(s)) {
        scene(s);
      } else if (s == "ending") {
        if (!tap("ending/cmwd_btn") && !tap("ending/serect1Btn") && !tap("ending/rebBtn"))
          r_.runTicks(2);
        else
          r_.runTicks(2);
      } else if (s == "ending2") {
        if (tap("ending2/pabtn") || tap("ending2/cmwd_btn"))
          r_.runTicks(2);
        else
          release();
      } else {
        // The opening, an ending's lines, and whatever runs by itself.
        release();
      }
      // The event log is the runner's to read; nobody reads it here.
      if (++steps_ % 256 == 0) r_.events().take();
    }
  }

 private:
  std::string screen() const {
    const Clip* root = r_.stage().rootClip();
    return root ? root->currentLabel() : "";
  }

  bool tap(const std::string& path) {
    Node* n = r_.find(path);
    return n && visibleInTree(*n) && r_.exec("tap " + path) == "ok";
  }

  // One release away from every button, then two ticks.
  void release() {
    r_.stage().pointerDown(320, 120);
    r_.stage().pointerUp(320, 120);
    r_.runTicks(2);
  }

  // The growth screen: close what covers it, swipe across every item that can be sent,
  // then let the field go on.
  void growth() {
    if (tap("game/tyu1/cmwind_btn") || tap("cm/cmwind_btn")) {
      r_.runTicks(1);
      return;
    }
    auto* g = dynamic_cast<GrowthScreen*>(r_.find("game"));
    if (!g) {
      r_.runTicks(1);
      return;
    }
    int swiped = 0;
    for (Item* item : g->items()) {
      if (!visibleInTree(*item) || item->gliding() ||
          !item->listening(PointerEvent::TouchMove, *item, "swipe"))
        continue;
      const Rect b = item->stageBounds();
      const double x = b.x + b.w / 2, y = b.y + b.h / 2;
      // Only where the item is what the finger lands on (not a button over it).
      Node* hit = r_.stage().hitTest(Point{x, y});
      bool onItem = false;
      for (Node* n = hit; n; n = n->parent()) onItem = onItem || n == item;
      if (!onItem) continue;
      Stage& st = r_.stage();
      st.pointerDown(x, y);
      st.pointerMove(x + 4, y);
      st.pointerMove(x + 8, y);
      st.pointerUp(x + 8, y);
      ++swiped;
    }
    r_.runTicks(swiped > 0 ? 4 : 15);
  }

  // An event scene: release through its lines, take the plan's choice, release
  // through the reaction until the growth screen returns.
  void scene(const std::string& name) {
    auto* sc = dynamic_cast<EventScene*>(r_.find(name));
    if (sc && sc->currentFrame() == sc->choiceFrame()) {
      if (tap(name + "/tyu2/cmwind_btn")) {
        r_.runTicks(1);
        return;
      }
      const std::string plan = kPlans[static_cast<size_t>(plan_) % kPlans.size()];
      const std::string dir = plan.substr(static_cast<size_t>(choice_) * 3 % plan.size(), 2);
      if (tap(name + "/" + dir + "btn")) {
        ++choice_;
        r_.runTicks(2);
        return;
      }
    }
    release();
  }

  ScenarioRunner& r_;
  AutoplayResult& out_;
  int plan_ = 0;    // the ending being played for (index into kPlans)
  int choice_ = 0;  // choices made in this play-through
  uint64_t steps_ = 0;
};

}  // namespace

bool AutoplayResult::complete() const {
  for (int e = 1; e <= 9; ++e) {
    bool seen = false;
    for (const std::string& s : endings) seen = seen || s == "end" + std::to_string(e);
    if (!seen) return false;
  }
  return epilogue && finished;
}

std::string AutoplayResult::json() const {
  nlohmann::json album = nlohmann::json::object();
  for (int id = 2; id <= 25; ++id) {
    const std::string key = mName(id);
    album[key] = save.contains(key) ? save[key] : nlohmann::json(false);
  }
  nlohmann::json j;
  j["endings"] = endings;
  j["ending2"] = epilogue;
  j["complete"] = complete();
  j["ticks"] = ticks;
  j["game_time_s"] = gameTimeMs / 1000.0;
  j["wall_time_s"] = wallTimeMs / 1000.0;
  j["speed"] = wallTimeMs > 0 ? gameTimeMs / wallTimeMs : 0.0;
  j["endn"] = save.contains("endn") ? save["endn"] : nlohmann::json(nullptr);
  j["album"] = std::move(album);
  return j.dump();
}

AutoplayResult autoplay(ScenarioRunner& runner, int64_t maxTicks) {
  AutoplayResult out;
  const auto t0 = std::chrono::steady_clock::now();
  const int64_t tick0 = runner.stage().ticks();
  const double game0 = runner.stage().gameTimeMs();
  Player(runner, out).play(maxTicks);
  out.wallTimeMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  out.ticks = runner.stage().ticks() - tick0;
  out.gameTimeMs = runner.stage().gameTimeMs() - game0;
  auto state = nlohmann::json::parse(runner.exec("state"), nullptr, false);
  if (state.is_object() && state.contains("save")) out.save = state["save"];
  return out;
}

}  // namespace pomrin
