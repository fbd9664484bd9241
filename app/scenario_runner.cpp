#include "app/scenario_runner.h"

#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <sstream>

#include "platform/sdl/screenshot.h"
#include "shell/main_timeline.h"

namespace pomrin {

using nlohmann::json;

namespace {

double realNowMs() {
  using namespace std::chrono;
  return static_cast<double>(
      duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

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

// Whole doubles print as integers, so that a time stamp reads "ct":1800.
json number(double v) {
  if (std::isnan(v)) return nullptr;
  if (std::floor(v) == v && std::abs(v) < 9e15) return static_cast<int64_t>(v);
  return v;
}

// The most moves one `drag` makes.
constexpr int64_t kMaxDragSteps = 10'000;

bool visibleInTree(const Node& n) {
  for (const Node* p = &n; p; p = p->parent()) {
    if (!p->visible) return false;
  }
  return true;
}

}  // namespace

json nodeJson(const Node& node) {
  json j;
  j["name"] = node.name();
  if (node.kind() == NodeKind::Clip) {
    const auto& c = static_cast<const Clip&>(node);
    j["symbol"] = c.symbolName();
    j["frame"] = c.currentFrame();
    j["label"] = c.currentLabel();
    j["playing"] = c.playing();
  }
  if (node.kind() == NodeKind::Picture) j["picture"] = static_cast<const Picture&>(node).picture();
  if (node.kind() == NodeKind::Text) j["text"] = static_cast<const TextField&>(node).text();
  j["visible"] = node.visible;
  j["x"] = number(node.x);
  j["y"] = number(node.y);
  j["scaleX"] = number(node.scaleX);
  j["scaleY"] = number(node.scaleY);
  j["alpha"] = number(node.alpha);
  json kids = json::array();
  for (const auto& c : node.children()) kids.push_back(nodeJson(*c));
  j["children"] = std::move(kids);
  return j;
}

ScenarioRunner::ScenarioRunner(RunnerOptions options)
    : options_(std::move(options)),
      clock_(options_.clockMs ? static_cast<double>(*options_.clockMs) : realNowMs()) {
  GameConfig config{options_.assetsDir, options_.artDir,   options_.dataDir,
                    options_.appId,     options_.tickRate, options_.seed};
  const FontFiles fonts = loadFontFiles(options_.assetsDir);
  capture_ = std::make_unique<SoftwareCapture>(options_.artDir, fonts);
  Services services{&audio_,        &opener_, &device_, &ads_,
                    capture_.get(), &web_,    &share_,  {&ads_, &web_, &share_}};
  services.content = options_.content;
  game_ = std::make_unique<Game>(config, services, clock_);
  checkLayoutFonts(game_->library(), fonts);
  game_->start();
}

ScenarioRunner::~ScenarioRunner() = default;

void ScenarioRunner::runTicks(int64_t n) {
  const double step = 1000.0 / game_->stage().tickRate();
  for (int64_t i = 0; i < n; ++i) game_->step([&] { clock_.advance(step); });
}

Node* ScenarioRunner::find(const std::string& path) const {
  Node* root = game_->stage().rootClip();
  if (!root) return nullptr;
  if (path.find('/') != std::string::npos) {
    Node* n = root;
    std::istringstream in(path);
    std::string part;
    while (n && std::getline(in, part, '/')) {
      if (!part.empty()) n = n->child(part);
    }
    return n;
  }
  // One instance name: depth first among the visible nodes.
  std::function<Node*(Node*)> search = [&](Node* n) -> Node* {
    if (!n->visible) return nullptr;
    if (n != root && n->name() == path) return n;
    for (const auto& c : n->children()) {
      if (Node* hit = search(c.get())) return hit;
    }
    return nullptr;
  };
  return search(root);
}

std::string ScenarioRunner::cmdState() const {
  const Stage& stage = game_->stage();
  json j;
  const Clip* root = stage.rootClip();
  const auto* main = dynamic_cast<const MainTimeline*>(root);
  j["screen"] = root ? root->currentLabel() : "";
  j["frame"] = root ? root->currentFrame() : 0;
  j["tick"] = stage.ticks();
  j["clock"] = stage.wallClockMs();
  j["flags"] = {
      {"opf", main && main->opf}, {"cmw", main && main->cmw}, {"adCheck", main && main->adCheck}};
  json save = json::object();
  for (const auto& [key, value] : game_->save().store().all()) {
    double v = std::holds_alternative<int64_t>(value)
                   ? static_cast<double>(std::get<int64_t>(value))
                   : std::get<double>(value);
    bool known = false;
    for (const SaveKey& k : saveKeys()) {
      if (key == k.name) {
        known = true;
        save[key] = k.kind == KeyKind::Flag ? json(v != 0) : number(v);
      }
    }
    if (!known) save[key] = number(v);
  }
  j["save"] = std::move(save);
  return j.dump();
}

std::string ScenarioRunner::cmdTree(const std::string& path) const {
  const Node* n = path.empty() ? game_->stage().rootClip() : find(path);
  if (!n) return "error: no node '" + path + "'";
  return nodeJson(*n).dump();
}

std::string ScenarioRunner::cmdTap(const std::string& path) {
  Node* n = find(path);
  if (!n || !visibleInTree(*n)) return "error: no visible node '" + path + "'";
  Rect b = n->stageBounds();
  if (b.empty()) return "error: node '" + path + "' has no area";
  const double x = b.x + b.w / 2, y = b.y + b.h / 2;
  game_->stage().pointerDown(x, y);
  game_->stage().pointerUp(x, y);
  return "ok";
}

std::string ScenarioRunner::cmdScreenshot(const std::string& file) {
  if (!offscreen_) {
    offscreen_ =
        std::make_unique<OffscreenStage>(options_.artDir, loadFontFiles(options_.assetsDir));
  }
  std::string error;
  if (!offscreen_->savePng(*game_->stage().rootClip(), file, error)) return "error: " + error;
  return "ok";
}

std::string ScenarioRunner::cmdSet(const std::string& key, const std::string& value) {
  const SaveKey* k = findSaveKey(key);
  if (!k) return "error: no save key '" + key + "'";
  SaveRecord& so = game_->save();
  double v;
  if (k->kind == KeyKind::Flag) {
    if (value != "true" && value != "false") return "error: a flag is true or false";
    so.setFlag(*KeyLookup::flag(key), value == "true");
  } else if (!toDouble(value, v)) {
    return "error: '" + value + "' is not a number";
  } else if (k->kind == KeyKind::Whole) {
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

std::string ScenarioRunner::cmdService(const std::vector<std::string>& w, const std::string& line) {
  const std::string& cmd = w[0];
  const std::string arg = w.size() > 1 ? w[1] : "";
  const std::string onOff = w.size() > 2 ? w[2] : "";
  auto flag = [&](bool& out) {
    if (onOff != "on" && onOff != "off") return false;
    out = onOff == "on";
    return true;
  };
  bool on = false;
  if (cmd == "ad") {
    if (arg == "close")
      ads_.close();
    else if (arg == "reward")
      ads_.reward();
    else if (arg == "fill" && flag(on))
      ads_.setFill(on);
    else if (arg == "showfail" && flag(on))
      ads_.setShowFails(on);
    else if (arg == "supported" && flag(on))
      ads_.setSupported(on);
    else
      return "error: ad takes close, reward, fill on|off, showfail on|off, supported on|off";
    return "ok";
  }
  if (cmd == "web") {
    if (arg == "ok")
      web_.setLoadsFail(false);
    else if (arg == "fail")
      web_.setLoadsFail(true);
    else if (arg == "supported" && flag(on))
      web_.setSupported(on);
    else if (arg == "navigate" && w.size() > 2)
      web_.navigate(w[2]);
    else
      return "error: web takes ok, fail, supported on|off, navigate ADDRESS";
    return "ok";
  }
  (void)line;
  if (arg == "completed")
    share_.setOutcome(ServiceEventKind::ShareCompleted);
  else if (arg == "closed")
    share_.setOutcome(ServiceEventKind::ShareClosed);
  else if (arg == "cancelled")
    share_.setOutcome(ServiceEventKind::ShareCancelled);
  else if (arg == "failed")
    share_.setOutcome(ServiceEventKind::ShareFailed);
  else if (arg == "supported" && flag(on))
    share_.setSupported(on);
  else
    return "error: share takes completed, closed, cancelled, failed, supported on|off";
  return "ok";
}

std::string ScenarioRunner::exec(const std::string& line) {
  std::vector<std::string> w = words(line);
  if (w.empty()) return "error: empty command";
  const std::string& cmd = w[0];
  Stage& stage = game_->stage();
  auto coords = [&](size_t from, size_t count, std::vector<double>& out) {
    if (w.size() < from + count) return false;
    for (size_t i = 0; i < count; ++i) {
      double v;
      if (!toDouble(w[from + i], v)) return false;
      out.push_back(v);
    }
    return true;
  };
  try {
    const std::string tooMany = "at most " + std::to_string(options_.maxTicks) + " ticks";
    if (cmd == "tick") {
      int64_t n = 1;
      if (w.size() > 1 && (!toInt(w[1], n) || n < 0))
        return "error: tick takes a count of 0 or more";
      if (n > options_.maxTicks) return "error: tick runs " + tooMany;
      runTicks(n);
      return "ok";
    }
    if (cmd == "wait") {
      double ms;
      if (w.size() < 2 || !toDouble(w[1], ms) || ms < 0) return "error: wait takes milliseconds";
      const double ticks = std::floor(ms * stage.tickRate() / 1000.0 + 1e-9);
      if (ticks > static_cast<double>(options_.maxTicks)) return "error: wait runs " + tooMany;
      runTicks(static_cast<int64_t>(ticks));
      return "ok";
    }
    if (cmd == "clock") {
      double s;
      if (w.size() < 2 || !toDouble(w[1], s)) return "error: clock takes seconds";
      const double to = static_cast<double>(clock_.nowMs()) + s * 1000.0;
      if (!(std::abs(to) <= kMaxClockMs))
        return "error: the clock stays within 1e12 seconds of 1970";
      clock_.advance(s * 1000.0);
      return "ok";
    }
    if (cmd == "down" || cmd == "move" || cmd == "up") {
      std::vector<double> c;
      if (!coords(1, 2, c)) return "error: " + cmd + " takes X Y";
      if (cmd == "down") stage.pointerDown(c[0], c[1]);
      if (cmd == "move") stage.pointerMove(c[0], c[1]);
      if (cmd == "up") stage.pointerUp(c[0], c[1]);
      return "ok";
    }
    if (cmd == "drag") {
      std::vector<double> c;
      if (!coords(1, 4, c)) return "error: drag takes X1 Y1 X2 Y2 [STEPS]";
      int64_t steps = 8;
      if (w.size() > 5 && (!toInt(w[5], steps) || steps < 1 || steps > kMaxDragSteps))
        return "error: STEPS must be 1 to " + std::to_string(kMaxDragSteps);
      stage.pointerDown(c[0], c[1]);
      for (int64_t i = 1; i <= steps; ++i) {
        double t = static_cast<double>(i) / static_cast<double>(steps);
        stage.pointerMove(c[0] + (c[2] - c[0]) * t, c[1] + (c[3] - c[1]) * t);
      }
      stage.pointerUp(c[2], c[3]);
      return "ok";
    }
    if (cmd == "tap") {
      if (w.size() < 2) return "error: tap takes a node path";
      return cmdTap(w[1]);
    }
    if (cmd == "swipe") {
      if (w.size() < 2) return "error: swipe takes left, right or none";
      if (w[1] == "left")
        stage.swipe(-1);
      else if (w[1] == "right")
        stage.swipe(1);
      else if (w[1] == "none")
        stage.swipe(0);
      else
        return "error: swipe takes left, right or none";
      return "ok";
    }
    if (cmd == "deactivate") {
      stage.deactivate();
      return "ok";
    }
    if (cmd == "activate") {
      stage.activate();
      return "ok";
    }
    if (cmd == "state") return cmdState();
    if (cmd == "tree") return cmdTree(w.size() > 1 ? w[1] : "");
    if (cmd == "events") {
      json arr = json::array();
      for (auto& e : log_.take()) arr.push_back(std::move(e));
      return arr.dump();
    }
    if (cmd == "screenshot") {
      if (w.size() < 2) return "error: screenshot takes a file name";
      return cmdScreenshot(w[1]);
    }
    if (cmd == "device") {
      const size_t at = line.find("device") + 6;
      std::string rest = line.substr(at);
      rest.erase(0, rest.find_first_not_of(' '));
      if (rest.empty()) return "error: device takes a manufacturer string";
      device_.setManufacturer(rest);
      return "ok";
    }
    if (cmd == "set") {
      if (w.size() < 3) return "error: set takes KEY VALUE";
      return cmdSet(w[1], w[2]);
    }
    if (cmd == "ad" || cmd == "web" || cmd == "share") return cmdService(w, line);
    if (cmd == "quit") {
      quit_ = true;
      return "ok";
    }
  } catch (const std::exception& e) {
    return std::string("error: ") + e.what();
  }
  return "error: unknown command '" + cmd + "'";
}

}  // namespace pomrin
