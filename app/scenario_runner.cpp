/*
 * Drives a whole game from text lines, with no window and no real waiting. exec splits a line into
 * words, finds the first word in the command table, checks the least number of arguments and calls
 * the handler, which works on the game's stage, its save record or the simulated services and
 * returns the answer as text. Every handler shares the one game, service set and virtual clock
 * that the constructor makes, services before game. The clock stands still between commands: ticks
 * move it along with the game, and the clock command moves it alone. Bad input and exceptions come
 * back as answers that start with "error: ".
 */
#include "app/scenario_runner.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <map>
#include <sstream>

#include "app/probe.h"
#include "platform/sdl/screenshot.h"
#include "shell/transfer_code.h"

namespace pomrin {

using nlohmann::json;

namespace {

// Read once, to start the virtual clock when the options give no time; from then on the run does
// not follow the machine's clock.
double realNowMs() {
  using namespace std::chrono;
  return static_cast<double>(
      duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

// Splits at any white space and drops it, so a handler whose argument may hold spaces has to go
// back to the line as typed.
std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

// The whole word must be a number: "12px" stops after 2 of 4 characters and is refused. std::stod
// throws for an empty word or one out of range, and it accepts "inf" and "nan", which the isfinite
// test turns away. The output may have been written even when the answer is false.
bool toDouble(const std::string& s, double& out) {
  try {
    size_t used = 0;
    out = std::stod(s, &used);
    return used == s.size() && std::isfinite(out);
  } catch (...) {
    return false;
  }
}

bool toInt(const std::string& s, int64_t& out) {
  try {
    size_t used = 0;
    out = std::stoll(s, &used);
    return used == s.size();
  } catch (...) {
    return false;
  }
}

// The most moves one `drag` makes.
constexpr int64_t kMaxDragSteps = 10'000;

// A node whose own flag is set still counts as hidden when a parent further up is hidden, so the
// walk goes on to the root.
bool visibleInTree(const Node& n) {
  for (const Node* p = &n; p; p = p->parent()) {
    if (!p->visible) return false;
  }
  return true;
}

}  // namespace

// Holds references to exec's own words and line, so it is good only while the handler runs; a
// handler that needs a word later must copy it.
struct ScenarioRunner::Call {
  const Command& command;
  const std::vector<std::string>& w;  // the words, the command's name first
  const std::string& line;            // as typed

  // The answer to missing or malformed arguments.
  std::string wrong() const { return std::string("error: ") + command.name + " " + command.takes; }
  // The argument at i (1 = the first), or "".
  const std::string& arg(size_t i) const {
    // Static, because the function returns a reference that has to outlive the call.
    static const std::string none;
    return i < w.size() ? w[i] : none;
  }
  // `count` numbers from the argument at `from` on; false when one is missing or is not
  // a finite number.
  bool numbers(size_t from, size_t count, std::vector<double>& out) const {
    // The command's name is word 0, so two numbers from argument 1 on need at least three words.
    // Words after the last number are ignored.
    if (w.size() < from + count) return false;
    for (size_t i = 0; i < count; ++i) {
      double v;
      if (!toDouble(w[from + i], v)) return false;
      out.push_back(v);
    }
    return true;
  }
  // The argument at i as on or off; false when it is neither.
  bool onOff(size_t i, bool& out) const {
    if (arg(i) != "on" && arg(i) != "off") return false;
    out = arg(i) == "on";
    return true;
  }
};

// The first entry with a matching name wins. The least count is what lets a handler index its
// words directly: a handler that reads c.w[2] needs 2 here. Handlers with a 0 test their optional
// or varying arguments themselves. The three pointer commands share one handler, which tells them
// apart by the name.
const ScenarioRunner::Command ScenarioRunner::kCommands[] = {
    {"tick", 0, "takes a count of 0 or more", &ScenarioRunner::cmdTick},
    {"wait", 1, "takes milliseconds", &ScenarioRunner::cmdWait},
    {"clock", 1, "takes seconds", &ScenarioRunner::cmdClock},
    {"down", 2, "takes X Y", &ScenarioRunner::cmdPointer},
    {"move", 2, "takes X Y", &ScenarioRunner::cmdPointer},
    {"up", 2, "takes X Y", &ScenarioRunner::cmdPointer},
    {"drag", 4, "takes X1 Y1 X2 Y2 [STEPS]", &ScenarioRunner::cmdDrag},
    {"tap", 1, "takes a node path", &ScenarioRunner::cmdTap},
    {"swipe", 1, "takes left, right or none", &ScenarioRunner::cmdSwipe},
    {"deactivate", 0, "", &ScenarioRunner::cmdDeactivate},
    {"activate", 0, "", &ScenarioRunner::cmdActivate},
    {"state", 0, "", &ScenarioRunner::cmdState},
    {"tree", 0, "", &ScenarioRunner::cmdTree},
    {"events", 0, "", &ScenarioRunner::cmdEvents},
    {"screenshot", 1, "takes a file name", &ScenarioRunner::cmdScreenshot},
    {"device", 0, "takes a manufacturer string", &ScenarioRunner::cmdDevice},
    {"set", 2, "takes KEY VALUE", &ScenarioRunner::cmdSet},
    {"ad", 0, "takes close, reward, fill on|off, showfail on|off, supported on|off",
     &ScenarioRunner::cmdAd},
    {"web", 0, "takes ok, fail, supported on|off, navigate ADDRESS", &ScenarioRunner::cmdWeb},
    {"share", 0, "takes completed, closed, cancelled, failed, supported on|off",
     &ScenarioRunner::cmdShare},
    {"transfer", 1, "takes export or import CODE", &ScenarioRunner::cmdTransfer},
    {"text", 1,
     "takes type TEXT, erase N, clipboard, clipboard on|off, paste TEXT, "
     "copies now|refused|later, answer copied|refused",
     &ScenarioRunner::cmdText},
    {"quit", 0, "", &ScenarioRunner::cmdQuit},
};

// The clock's start reads options_, not the parameter, which has been moved from by then; options_
// must therefore stay declared before clock_.
ScenarioRunner::ScenarioRunner(GameConfig options, AudioService* audio, ContentService* content)
    : options_(std::move(options)),
      clock_(options_.clockMs ? static_cast<double>(*options_.clockMs) : realNowMs()) {
  const FontFiles fonts = loadFontFiles(options_.assetsDir);
  services_ = std::make_unique<HeadlessServiceSet>(options_, fonts, HeadlessServiceSet::Options{});
  // The replacements go into this bundle before the game is made from it. The set keeps its own
  // recording services, which audio() goes on returning.
  Services services = services_->services();
  if (audio) services.audio = audio;
  if (content) services.content = content;
  game_ = std::make_unique<Game>(options_, services, clock_);
  checkLayoutFonts(game_->library(), fonts);
  game_->start();
}

// Members go in reverse order of declaration, so the game is destroyed before the services and the
// clock it was given.
ScenarioRunner::~ScenarioRunner() = default;

// The clock takes the exact fraction of a tick: at 30 ticks a second a step is 33.33 ms, and 30
// steps come to 1000 ms, where whole steps of 33 would lose 10. There is no upper limit here; the
// tick and wait commands check theirs first.
void ScenarioRunner::runTicks(int64_t n) {
  const double step = 1000.0 / game_->stage().tickRate();
  for (int64_t i = 0; i < n; ++i) game_->step([&] { clock_.advance(step); });
}

Node* ScenarioRunner::find(const std::string& path) const { return findNode(game_->stage(), path); }

std::string ScenarioRunner::exec(const std::string& line) {
  const std::vector<std::string> w = words(line);
  if (w.empty()) return "error: empty command";
  for (const Command& command : kCommands) {
    if (w[0] != command.name) continue;
    const Call call{command, w, line};
    // Cannot wrap below zero, as an empty line has already been answered. "drag 1 2 3" has 3
    // arguments of 4 and gets "error: drag takes X1 Y1 X2 Y2 [STEPS]".
    if (w.size() - 1 < command.minArgs) return call.wrong();
    // A handler's exception becomes the command's answer, so one failed command does not end the
    // run. What the handler did before throwing stays done.
    try {
      return (this->*command.run)(call);
    } catch (const std::exception& e) {
      return std::string("error: ") + e.what();
    }
  }
  return "error: unknown command '" + w[0] + "'";
}

// [SECTION] Time

std::string ScenarioRunner::cmdTick(const Call& c) {
  int64_t n = 1;
  if (c.w.size() > 1 && (!toInt(c.w[1], n) || n < 0)) return c.wrong();
  // Too large a count is refused whole, before the first tick, not cut down to the limit.
  if (n > options_.maxTicks)
    return "error: tick runs at most " + std::to_string(options_.maxTicks) + " ticks";
  runTicks(n);
  return "ok";
}

std::string ScenarioRunner::cmdWait(const Call& c) {
  double ms;
  if (!toDouble(c.w[1], ms) || ms < 0) return c.wrong();
  // Only whole ticks run and the rest is dropped, not carried to the next wait: at 30 ticks a
  // second, 50 ms is 1.5 ticks and runs 1. The small addition keeps a product that rounding left
  // just under a whole number from losing a tick.
  const double ticks = std::floor(ms * game_->stage().tickRate() / 1000.0 + 1e-9);
  // Compared as doubles before the cast, since casting a double too large for 64 bits is
  // undefined.
  if (ticks > static_cast<double>(options_.maxTicks))
    return "error: wait runs at most " + std::to_string(options_.maxTicks) + " ticks";
  runTicks(static_cast<int64_t>(ticks));
  return "ok";
}

std::string ScenarioRunner::cmdClock(const Call& c) {
  double s;
  if (!toDouble(c.w[1], s)) return c.wrong();
  const double to = static_cast<double>(clock_.nowMs()) + s * 1000.0;
  // The target is tested before the clock moves, so a refused command changes nothing. Seconds may
  // be negative. A huge finite count such as 1e306 overflows to infinity in the multiplication and
  // is refused here too.
  if (!(std::abs(to) <= kMaxClockMs)) return "error: the clock stays within 1e12 seconds of 1970";
  clock_.advance(s * 1000.0);
  return "ok";
}

// [SECTION] Input

std::string ScenarioRunner::cmdPointer(const Call& c) {
  std::vector<double> p;
  if (!c.numbers(1, 2, p)) return c.wrong();
  Stage& stage = game_->stage();
  const std::string& cmd = c.w[0];
  if (cmd == "down") stage.pointerDown(p[0], p[1]);
  if (cmd == "move") stage.pointerMove(p[0], p[1]);
  if (cmd == "up") stage.pointerUp(p[0], p[1]);
  return "ok";
}

std::string ScenarioRunner::cmdDrag(const Call& c) {
  std::vector<double> p;
  if (!c.numbers(1, 4, p)) return c.wrong();
  int64_t steps = 8;
  // Tested before the pointer goes down, so a bad STEPS does not leave a press without its
  // release.
  if (c.w.size() > 5 && (!toInt(c.w[5], steps) || steps < 1 || steps > kMaxDragSteps))
    return "error: STEPS must be 1 to " + std::to_string(kMaxDragSteps);
  Stage& stage = game_->stage();
  stage.pointerDown(p[0], p[1]);
  // Starts at 1 because the press already stands at the first point. With 8 steps from X 0 to 80
  // the moves go to 10, 20 and so on up to 80. No tick runs in between: the game sees the whole
  // drag between two ticks.
  for (int64_t i = 1; i <= steps; ++i) {
    double t = static_cast<double>(i) / static_cast<double>(steps);
    stage.pointerMove(p[0] + (p[2] - p[0]) * t, p[1] + (p[3] - p[1]) * t);
  }
  stage.pointerUp(p[2], p[3]);
  return "ok";
}

std::string ScenarioRunner::cmdTap(const Call& c) {
  const std::string& path = c.w[1];
  Node* n = find(path);
  // A path can lead to a node under a hidden parent, so the whole chain is tested, not just the
  // node.
  if (!n || !visibleInTree(*n)) return "error: no visible node '" + path + "'";
  Rect b = n->stageBounds();
  if (b.empty()) return "error: node '" + path + "' has no area";
  // The press goes to a point on the stage, not to the node itself. The centre is worked out once,
  // so press and release share it even if the press moves or removes the node.
  const double x = b.x + b.w / 2, y = b.y + b.h / 2;
  game_->stage().pointerDown(x, y);
  game_->stage().pointerUp(x, y);
  return "ok";
}

std::string ScenarioRunner::cmdSwipe(const Call& c) {
  const std::string& way = c.w[1];
  // 2 stands for an unknown word, as -1, 0 and 1 are all real offsets.
  const int offset = way == "left" ? -1 : way == "right" ? 1 : way == "none" ? 0 : 2;
  if (offset == 2) return c.wrong();
  game_->stage().swipe(offset);
  return "ok";
}

std::string ScenarioRunner::cmdDeactivate(const Call&) {
  game_->stage().deactivate();
  return "ok";
}

std::string ScenarioRunner::cmdActivate(const Call&) {
  game_->stage().activate();
  return "ok";
}

// [SECTION] Reading the game back

std::string ScenarioRunner::cmdState(const Call&) { return stateAnswer(*game_); }

std::string ScenarioRunner::cmdTree(const Call& c) { return treeAnswer(*game_, c.arg(1)); }

std::string ScenarioRunner::cmdEvents(const Call&) {
  // Made an array explicitly, so that no events answer "[]" and not "null".
  json arr = json::array();
  for (auto& e : services_->log.take()) arr.push_back(std::move(e));
  return arr.dump();
}

std::string ScenarioRunner::cmdScreenshot(const Call& c) {
  // Made at the first screenshot and kept for later ones, so a run that takes none does not pay
  // for it.
  if (!offscreen_) {
    offscreen_ =
        std::make_unique<OffscreenStage>(options_.artDir, loadFontFiles(options_.assetsDir));
  }
  std::string error;
  if (!offscreen_->savePng(*game_->stage().rootClip(), c.w[1], error)) return "error: " + error;
  return "ok";
}

// [SECTION] The device, the record and the services

std::string ScenarioRunner::cmdDevice(const Call& c) {
  // The rest of the line as typed: a manufacturer string may hold spaces.
  std::string rest = c.line.substr(c.line.find("device") + 6);
  // When only spaces follow, the search finds nothing and the erase empties the string, which the
  // next line answers as a missing argument. Spaces inside or after the name stay.
  rest.erase(0, rest.find_first_not_of(' '));
  if (rest.empty()) return c.wrong();
  services_->device.setManufacturer(rest);
  return "ok";
}

std::string ScenarioRunner::cmdSet(const Call& c) {
  const std::string &key = c.w[1], &value = c.w[2];
  const SaveKey* k = findSaveKey(key);
  if (!k) return "error: no save key '" + key + "'";
  SaveRecord& so = game_->save();
  double v;
  // The key's kind picks the typed setter. Flags come first because their values are words, which
  // the number test of the next branch would refuse; that test also fills v for the two number
  // branches.
  if (k->kind == KeyKind::Flag) {
    if (value != "true" && value != "false") return "error: a flag is true or false";
    so.setFlag(*KeyLookup::flag(key), value == "true");
  } else if (!toDouble(value, v)) {
    return "error: '" + value + "' is not a number";
  } else if (k->kind == KeyKind::Whole) {
    // Tested before the cast, which is undefined for a double outside 32 bits. A fraction is cut
    // off, not refused: 2.7 is stored as 2.
    if (!(v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()))
      return "error: '" + value + "' is outside the range of a whole number (32 bits)";
    so.setInt(*KeyLookup::whole(key), static_cast<int32_t>(v));
  } else {
    so.setTime(*KeyLookup::time(key), v);
  }
  // Done only when it reached the file; otherwise the game holds it in memory.
  if (!so.flush())
    return "error: the save record could not be written; the value is kept in memory";
  return "ok";
}

// The on or off test is part of each condition, so "ad fill maybe" falls through to the usage
// answer without changing a setting. The web and share commands work the same way.
std::string ScenarioRunner::cmdAd(const Call& c) {
  SimulatedAds& ads = services_->ads;
  const std::string& what = c.arg(1);
  bool on = false;
  if (what == "close")
    ads.close();
  else if (what == "reward")
    ads.reward();
  else if (what == "fill" && c.onOff(2, on))
    ads.setFill(on);
  else if (what == "showfail" && c.onOff(2, on))
    ads.setShowFails(on);
  else if (what == "supported" && c.onOff(2, on))
    ads.setSupported(on);
  else
    return c.wrong();
  return "ok";
}

std::string ScenarioRunner::cmdWeb(const Call& c) {
  SimulatedWebViews& web = services_->web;
  const std::string& what = c.arg(1);
  bool on = false;
  if (what == "ok")
    web.setLoadsFail(false);
  else if (what == "fail")
    web.setLoadsFail(true);
  else if (what == "supported" && c.onOff(2, on))
    web.setSupported(on);
  else if (what == "navigate" && c.w.size() > 2)
    web.navigate(c.w[2]);
  else
    return c.wrong();
  return "ok";
}

std::string ScenarioRunner::cmdShare(const Call& c) {
  SimulatedShare& share = services_->share;
  const std::string& what = c.arg(1);
  bool on = false;
  if (what == "completed")
    share.setOutcome(ServiceEventKind::ShareCompleted);
  else if (what == "closed")
    share.setOutcome(ServiceEventKind::ShareClosed);
  else if (what == "cancelled")
    share.setOutcome(ServiceEventKind::ShareCancelled);
  else if (what == "failed")
    share.setOutcome(ServiceEventKind::ShareFailed);
  else if (what == "supported" && c.onOff(2, on))
    share.setSupported(on);
  else
    return c.wrong();
  return "ok";
}

// The rest of the line after its first `words` words (spaces in it kept).
std::string restOfLine(const std::string& line, size_t words) {
  size_t at = 0;
  for (size_t i = 0; i < words; ++i) {
    at = line.find_first_not_of(" \t", at);
    at = line.find_first_of(" \t", at);
    // Reached when the line ends with the last skipped word, so a missing argument gives an empty
    // text.
    if (at == std::string::npos) return "";
  }
  // Skips just the one separator after the last word: for "text type  a b" and 2 words the result
  // is " a b", with the second space kept as part of the text.
  return line.substr(at + 1);
}

std::string ScenarioRunner::cmdTransfer(const Call& c) {
  SaveRecord& so = game_->save();
  // An extra word after "export" fails this test and then the import test, and so gets the usage
  // answer.
  if (c.arg(1) == "export" && c.w.size() == 2) return encodeTransferCode(transferValuesOf(so));
  if (c.arg(1) != "import") return c.wrong();
  // The code is the rest of the line: spaces between its groups are allowed.
  const auto decoded = decodeTransferCode(restOfLine(c.line, 2));
  // The result holds either an error or the values. The error is answered before anything is
  // applied, so a bad code leaves the record as it was.
  if (const auto* e = std::get_if<TransferError>(&decoded))
    return std::string("error: ") + transferErrorReason(*e);
  if (!applyTransferValues(so, std::get<TransferValues>(decoded)))
    return "error: the save record could not be written; the values are kept in memory";
  return "ok";
}

// Each branch tests the word count along with the word, so a malformed form falls through to the
// usage answer at the end.
std::string ScenarioRunner::cmdText(const Call& c) {
  SimulatedText& text = services_->text;
  const std::string& what = c.arg(1);
  bool on = false;
  int64_t n = 0;
  if (what == "type" && c.w.size() > 2)
    return text.type(restOfLine(c.line, 2)) ? "ok" : "error: no text entry is open";
  if (what == "erase" && c.w.size() == 3 && toInt(c.arg(2), n) && n >= 0 && n <= 1000)
    return text.erase(static_cast<int>(n)) ? "ok" : "error: no text entry is open";
  // Answered as a JSON string, so a line break in the clipboard is escaped and the answer stays on
  // one line.
  if (what == "clipboard" && c.w.size() == 2) return json(text.clipboard()).dump();
  if (what == "clipboard" && c.onOff(2, on)) {
    text.setClipboardSupported(on);
    return "ok";
  }
  if (what == "copies" && c.w.size() == 3) {
    static const std::map<std::string, SimulatedText::Copies> kinds = {
        {"now", SimulatedText::Copies::Now},
        {"refused", SimulatedText::Copies::Refused},
        {"later", SimulatedText::Copies::Later}};
    // Tested first, as at() would throw for an unknown word and give its own message in place of
    // the usage answer.
    if (!kinds.count(c.arg(2))) return c.wrong();
    text.setCopies(kinds.at(c.arg(2)));
    return "ok";
  }
  if (what == "answer" && (c.arg(2) == "copied" || c.arg(2) == "refused") && c.w.size() == 3)
    return text.answer(c.arg(2) == "copied") ? "ok" : "error: no copy waits for its answer";
  if (what == "paste" && c.w.size() > 2) {
    text.setClipboard(restOfLine(c.line, 2));
    return "ok";
  }
  return c.wrong();
}

// Only raises the flag: exec would still run further lines, and it is up to the caller to ask
// quitRequested and stop.
std::string ScenarioRunner::cmdQuit(const Call&) {
  quit_ = true;
  return "ok";
}

}  // namespace pomrin
