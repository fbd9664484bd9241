// The stage runtime's semantics: frame entry order, same-frame moves, children created
// and discarded on frame changes, timeline advance, re-entrant dispatch, timers.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/child_ref.h"
#include "engine/stage.h"
#include "engine/timer.h"

namespace pomrin {
namespace {

// A clip whose frame scripts are given by the test, per symbol and frame.
using Hook = std::function<void(Clip&)>;
std::map<std::string, std::map<int, Hook>>& hooks() {
  static std::map<std::string, std::map<int, Hook>> h;
  return h;
}

class HookedClip : public Clip {
 public:
  explicit HookedClip(const ClipInit& init) : Clip(init) {
    for (auto& [frame, hook] : hooks()[init.def.name]) {
      script(frame, [this, f = frame] { hooks()[def().name][f](*this); });
    }
  }
  std::string data;  // something a parent sets before this clip's own script reads it
};

class StageTest : public ::testing::Test {
 protected:
  void SetUp() override { hooks().clear(); }
  void TearDown() override { hooks().clear(); }

  // Loads layout JSON, registers every symbol as a HookedClip and creates the root.
  Clip& start(const std::string& json, const std::string& rootSymbol = "root", int tickRate = 30) {
    library.loadLayoutText(json, "test.json");
    library.validate();
    for (const auto& [name, def] : library.symbols()) {
      classes.add(name, [](const ClipInit& init) { return std::make_unique<HookedClip>(init); });
    }
    library.useClasses(classes);
    stage = std::make_unique<Stage>(library, tickRate, 7);
    return stage->createRoot(rootSymbol);
  }

  SymbolLibrary library;
  ClipClasses classes;
  std::unique_ptr<Stage> stage;
  std::vector<std::string> log;
};

const char* kNested = R"({"symbols": {
  "root": {"frames": 3, "children": [
    {"name": "a", "symbol": "A", "frames": [2, 3]},
    {"name": "b", "symbol": "B", "frames": [2, 2]},
    {"name": "keep", "symbol": "B", "frames": [1, 3]}]},
  "A": {"frames": 2, "children": [{"name": "inner", "symbol": "B"}]},
  "B": {"frames": 2}
}})";

TEST_F(StageTest, FrameEntryRunsParentScriptBeforeNewChildrenAndChildrenInOrder) {
  hooks()["root"][1] = [&](Clip& c) {
    log.push_back("root1");
    c.stop();
  };
  hooks()["root"][2] = [&](Clip& c) {
    // The new children are there already, on their frame 1, before any of their scripts.
    auto* a = c.childAs<HookedClip>("a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->currentFrame(), 1);
    ASSERT_NE(a->child("inner"), nullptr);
    a->data = "set by root";
    log.push_back("root2");
  };
  hooks()["A"][1] = [&](Clip& c) { log.push_back("A1:" + static_cast<HookedClip&>(c).data); };
  hooks()["B"][1] = [&](Clip& c) { log.push_back("B1:" + c.name()); };
  Clip& root = start(kNested);
  // Creation of the root: its own script first, then its new child's.
  EXPECT_EQ(log, (std::vector<std::string>{"root1", "B1:keep"}));
  log.clear();
  root.gotoAndStop(2);
  EXPECT_EQ(log, (std::vector<std::string>{"root2", "A1:set by root", "B1:inner", "B1:b"}));
}

TEST_F(StageTest, ChildMovedByParentScriptSkipsItsFrameOneScript) {
  hooks()["root"][2] = [&](Clip& c) {
    log.push_back("root2");
    static_cast<Clip*>(c.child("b"))->gotoAndStop(2);
  };
  hooks()["B"][1] = [&](Clip& c) { log.push_back("B1:" + c.name()); };
  hooks()["B"][2] = [&](Clip& c) { log.push_back("B2:" + c.name()); };
  Clip& root = start(kNested);
  root.stop();
  log.clear();
  root.gotoAndStop(2);
  EXPECT_EQ(log, (std::vector<std::string>{"root2", "B2:b", "B1:inner"}));
}

TEST_F(StageTest, SameFrameMoveRunsNothingButGotoAndPlayStillPlays) {
  int runs = 0;
  hooks()["root"][1] = [&](Clip&) { ++runs; };
  Clip& root = start(kNested);
  EXPECT_EQ(runs, 1);
  root.stop();
  NodeId keep = root.child("keep")->id();
  root.gotoAndStop(1);
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(root.playing());
  root.gotoAndPlay(1);
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(root.playing());
  EXPECT_EQ(root.child("keep")->id(), keep);
}

TEST_F(StageTest, FrameChangesCreateAndDiscardChildrenByTheirSpans) {
  Clip& root = start(kNested);
  root.stop();
  NodeId keep = root.child("keep")->id();
  EXPECT_EQ(root.child("a"), nullptr);
  root.gotoAndStop(2);
  ASSERT_NE(root.child("a"), nullptr);
  ASSERT_NE(root.child("b"), nullptr);
  NodeId a = root.child("a")->id(), b = root.child("b")->id();
  // Drawing order follows the layout: a, b, keep.
  EXPECT_EQ(root.childAt(0)->name(), "a");
  EXPECT_EQ(root.childAt(2)->name(), "keep");
  root.gotoAndStop(3);
  EXPECT_EQ(root.child("b"), nullptr);
  EXPECT_FALSE(stage->isAlive(b));
  EXPECT_EQ(root.child("a")->id(), a);  // placed across both frames: goes on unchanged
  root.gotoAndStop(1);
  EXPECT_FALSE(stage->isAlive(a));
  EXPECT_EQ(root.child("keep")->id(), keep);
  root.gotoAndStop(2);
  EXPECT_NE(root.child("a")->id(), a);  // a new instance on a new visit
}

TEST_F(StageTest, PlayingClipsAdvanceLoopAndNewClipsWaitOneTick) {
  Clip& root = start(R"({"symbols": {
    "root": {"frames": 1, "children": [{"name": "p", "symbol": "P"}]},
    "P": {"frames": 3}}})");
  Clip* p = root.childAs<Clip>("p");
  std::vector<int> frames;
  for (int i = 0; i < 5; ++i) {
    stage->tick();
    frames.push_back(p->currentFrame());
  }
  // Created before the first tick: advances from tick 1 on and loops after frame 3.
  EXPECT_EQ(frames, (std::vector<int>{2, 3, 1, 2, 3}));
  // A clip made during a tick shows frame 1 and advances from the next tick.
  Node* made = nullptr;
  stage->onTick(root, "make", [&] {
    if (!made) made = root.addChild(stage->create("P"));
  });
  stage->tick();
  EXPECT_EQ(static_cast<Clip*>(made)->currentFrame(), 1);
  stage->tick();
  EXPECT_EQ(static_cast<Clip*>(made)->currentFrame(), 2);
}

TEST_F(StageTest, AdvanceVisitsParentsBeforeChildren) {
  hooks()["P"][2] = [&](Clip& c) { log.push_back("P2:" + c.name()); };
  hooks()["Q"][2] = [&](Clip& c) { log.push_back("Q2:" + c.name()); };
  start(R"({"symbols": {
    "root": {"frames": 1, "children": [{"name": "outer", "symbol": "Q"}, {"name": "second", "symbol": "P"}]},
    "Q": {"frames": 2, "children": [{"name": "nested", "symbol": "P"}]},
    "P": {"frames": 2}}})");
  stage->tick();
  EXPECT_EQ(log, (std::vector<std::string>{"Q2:outer", "P2:nested", "P2:second"}));
}

TEST_F(StageTest, ReentrantDispatchAddsRemovesAndDiscardsSafely) {
  Clip& root = start(kNested);
  root.stop();
  Node* keep = root.child("keep");
  int first = 0, second = 0, added = 0;
  // The first handler removes the second, adds a third and discards its own clip.
  stage->onTick(*keep, "first", [&] {
    ++first;
    stage->offTick(root, "second");
    stage->onTick(root, "third", [&] { ++added; });
    root.removeChild(keep);
  });
  stage->onTick(root, "second", [&] { ++second; });
  stage->tick();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);  // removed during the dispatch: not called after its removal
  EXPECT_EQ(added, 0);   // added during the dispatch: not called in it
  stage->tick();
  EXPECT_EQ(first, 1);  // its owner was discarded
  EXPECT_EQ(added, 1);
}

TEST_F(StageTest, AClipMayDiscardItselfFromItsOwnPointerHandler) {
  Clip& root = start(R"({"symbols": {
    "root": {"frames": 2, "labels": {"next": 2}, "children": [
      {"name": "btn", "symbol": "Btn", "frames": [1, 1]}]},
    "Btn": {"frames": 1, "children": [{"rect": {"w": 100, "h": 100, "color": "#ff0000"}}]}}})");
  root.stop();
  Clip* btn = root.childAs<Clip>("btn");
  int clicks = 0, releases = 0;
  btn->listen(PointerEvent::Click, *btn, "click", [&] {
    ++clicks;
    root.gotoAndStop("next");  // discards btn while its own handler runs
    btn->x = 5;                // still safe: freed only after the event
  });
  stage->onStageRelease(root, "release", [&] { ++releases; });
  stage->pointerDown(50, 50);
  stage->pointerUp(50, 50);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(releases, 1);
  EXPECT_EQ(root.child("btn"), nullptr);
  stage->pointerDown(50, 50);
  stage->pointerUp(50, 50);
  EXPECT_EQ(clicks, 1);
}

TEST_F(StageTest, StageReleaseHandlerAddedDuringARelease_IsNotCalledForIt) {
  Clip& root = start(kNested);
  root.stop();
  int firstLine = 0, nextLine = 0;
  stage->onStageRelease(root, "lineA", [&] {
    ++firstLine;
    stage->offStageRelease(root, "lineA");
    stage->onStageRelease(root, "lineB", [&] { ++nextLine; });
  });
  stage->pointerUp(1, 1);
  EXPECT_EQ(firstLine, 1);
  EXPECT_EQ(nextLine, 0);
  stage->pointerUp(1, 1);
  EXPECT_EQ(firstLine, 1);
  EXPECT_EQ(nextLine, 1);
}

TEST_F(StageTest, TimersFallingDueBetweenTicksFireInDueOrderBeforeTickHandlers) {
  Clip& root = start(kNested, "root", 10);  // 100 ms a tick
  root.stop();
  Timer a(root, 30), b(root, 50, 1);
  a.on("a", [&] { log.push_back("a@" + std::to_string(static_cast<int>(stage->gameTimeMs()))); });
  b.on("b", [&] { log.push_back("b@" + std::to_string(static_cast<int>(stage->gameTimeMs()))); });
  stage->onTick(root, "tick", [&] { log.push_back("tick"); });
  a.start();
  b.start();
  stage->tick();
  EXPECT_EQ(log, (std::vector<std::string>{"a@30", "b@50", "a@60", "a@90", "tick"}));
  EXPECT_FALSE(b.running());  // its one repeat is done
  EXPECT_EQ(a.currentCount(), 3);
  log.clear();
  a.stop();
  stage->tick();
  EXPECT_EQ(log, (std::vector<std::string>{"tick"}));
}

TEST_F(StageTest, TimerOfADiscardedClipNeverFires) {
  Clip& root = start(kNested);
  root.stop();
  Clip* keep = root.childAs<Clip>("keep");
  int fired = 0;
  auto timer = std::make_unique<Timer>(*keep, 10);
  timer->on("t", [&] { ++fired; });
  timer->start();
  stage->tick();
  EXPECT_EQ(fired, 3);
  {
    Stage::Scope scope(*stage);
    root.removeChild(keep);
  }
  stage->tick();
  EXPECT_EQ(fired, 3);
  timer.reset();  // destroying the handle after its owner is gone is fine
}

TEST_F(StageTest, ClipMadeByCodeRunsItsFrameOneScriptWhenAdded) {
  hooks()["B"][1] = [&](Clip& c) { log.push_back("B1:" + c.name()); };
  Clip& root = start(kNested);
  log.clear();
  auto made = stage->create("B");
  made->setName("made");
  EXPECT_TRUE(log.empty());
  root.addChild(std::move(made));
  EXPECT_EQ(log, (std::vector<std::string>{"B1:made"}));
}

TEST_F(StageTest, PointerEventsBubbleClickNeedsPressAndReleaseOnTheNode) {
  Clip& root = start(R"({"symbols": {
    "root": {"frames": 1, "children": [
      {"name": "left", "symbol": "Box", "x": 0}, {"name": "right", "symbol": "Box", "x": 200}]},
    "Box": {"frames": 1, "children": [{"rect": {"w": 100, "h": 100, "color": "#00ff00"}}]}}})");
  Node* left = root.child("left");
  Node* right = root.child("right");
  for (Node* n : {left, right}) {
    for (auto [type, tag] :
         {std::pair{PointerEvent::Press, "press"}, std::pair{PointerEvent::Release, "release"},
          std::pair{PointerEvent::Click, "click"}, std::pair{PointerEvent::RollOut, "out"},
          std::pair{PointerEvent::TouchMove, "move"}}) {
      n->listen(type, *n, tag,
                [&, n, t = std::string(tag)] { log.push_back(n->name() + ":" + t); });
    }
  }
  stage->pointerDown(50, 50);
  stage->pointerMove(60, 50);
  stage->pointerMove(250, 50);
  stage->pointerUp(250, 50);
  EXPECT_EQ(log, (std::vector<std::string>{"left:press", "left:move", "left:out", "right:move",
                                           "right:release"}));
  log.clear();
  stage->setInputMode(InputMode::Gesture);  // no touch moves in gesture mode
  stage->pointerDown(250, 50);
  stage->pointerMove(260, 50);
  stage->pointerUp(260, 50);
  EXPECT_EQ(log, (std::vector<std::string>{"right:press", "right:release", "right:click"}));
}

TEST_F(StageTest, SwipesOnlyInGestureModeAndHorizontalDragsAreSwipes) {
  Clip& root = start(kNested);
  std::vector<int> swipes;
  stage->onSwipe(root, "s", [&](int dx) { swipes.push_back(dx); });
  stage->swipe(1);
  stage->setInputMode(InputMode::Gesture);
  stage->swipe(1);
  stage->swipe(-1);
  stage->swipe(0);
  stage->pointerDown(400, 300);
  stage->pointerUp(200, 310);  // a drag to the left
  stage->pointerDown(100, 300);
  stage->pointerUp(120, 500);  // mostly vertical: no swipe
  EXPECT_EQ(swipes, (std::vector<int>{1, -1, 0, -1}));
}

TEST_F(StageTest, BoundsOverlapAndMirroring) {
  Clip& root = start(R"({"symbols": {
    "root": {"frames": 1, "children": [
      {"name": "a", "symbol": "Box", "x": 100, "y": 100},
      {"name": "b", "symbol": "Box", "x": 150, "y": 130, "scaleX": -1}]},
    "Box": {"frames": 1, "children": [{"rect": {"w": 40, "h": 40}}]}}})");
  Node* a = root.child("a");
  Node* b = root.child("b");
  Rect rb = b->stageBounds();
  EXPECT_DOUBLE_EQ(rb.x, 110);  // mirrored: extends to the left of its origin
  EXPECT_DOUBLE_EQ(rb.w, 40);
  EXPECT_TRUE(a->hitTestObject(*b));
  b->y = 141;
  EXPECT_FALSE(a->hitTestObject(*b));
}

TEST_F(StageTest, TweenKeysInterpolateWithinTheSpan) {
  Clip& root = start(R"({"symbols": {
    "root": {"frames": 5, "children": [
      {"name": "m", "symbol": "B", "x": 0, "alpha": 0, "keys": [{"frame": 1}, {"frame": 5, "x": 100, "alpha": 1}]}]},
    "B": {"frames": 1}}})");
  Node* m = root.child("m");
  stage->tick();
  stage->tick();
  EXPECT_EQ(root.currentFrame(), 3);
  EXPECT_DOUBLE_EQ(m->x, 50);
  EXPECT_DOUBLE_EQ(m->alpha, 0.5);
}

}  // namespace
}  // namespace pomrin

namespace pomrin {
namespace {

// moveToBack does in one pass what setChildIndex(nodes[i], i) for each i in turn does.
TEST_F(StageTest, MoveToBackOrdersChildrenAsOneSetChildIndexEachWould) {
  Clip& root = start(R"({"symbols": {"root": {"frames": 1}}})");
  struct Case {
    std::vector<int> front;  // indices of the children to put at the back, in order
  };
  for (const Case& c : {Case{{}}, Case{{3, 1}}, Case{{0, 1, 2, 3, 4}}, Case{{4, 3, 2, 1, 0}},
                        Case{{2}}, Case{{4, 0}}}) {
    std::vector<Node*> a, b;
    auto fill = [&](std::vector<Node*>& out) {
      while (root.numChildren()) root.removeChild(root.childAt(0));
      for (int i = 0; i < 5; ++i)
        out.push_back(root.addChild(std::make_unique<RectShape>(*stage, 1, 1, Color{})));
    };
    fill(a);
    for (size_t i = 0; i < c.front.size(); ++i) root.setChildIndex(a[c.front[i]], i);
    std::vector<int> expected;
    for (size_t i = 0; i < root.numChildren(); ++i)
      expected.push_back(
          static_cast<int>(std::find(a.begin(), a.end(), root.childAt(i)) - a.begin()));
    fill(b);
    std::vector<Node*> nodes;
    for (int i : c.front) nodes.push_back(b[i]);
    root.moveToBack(nodes);
    std::vector<int> got;
    for (size_t i = 0; i < root.numChildren(); ++i)
      got.push_back(static_cast<int>(std::find(b.begin(), b.end(), root.childAt(i)) - b.begin()));
    EXPECT_EQ(got, expected);
  }
}

// A child looked up once is found again after its parent's frame change replaced it,
// and is nullptr on a frame without it.
TEST_F(StageTest, ChildRefFindsTheChildAgainAfterAFrameChangeReplacedIt) {
  Clip& root = start(R"({"symbols": {
    "root": {"frames": 3, "children": [
      {"name": "c", "symbol": "B", "frames": [1, 1]},
      {"name": "c", "symbol": "B", "frames": [2, 2]}]},
    "B": {"frames": 1}}})");
  ChildRef<Clip> ref{"c"};
  Clip* first = ref.get(root);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(ref.get(root), first);
  root.gotoAndStop(2);
  Clip* second = ref.get(root);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second, root.child("c"));
  root.gotoAndStop(3);
  EXPECT_EQ(ref.get(root), nullptr);
}

}  // namespace
}  // namespace pomrin
