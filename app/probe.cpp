/*
 * Turns the running game into JSON text. stateAnswer sums up the root clip and the save record;
 * treeAnswer finds its starting node with findNode and prints it with nodeJson, which calls itself
 * for the children. Both pass fractional values through jsonNumber, so numbers read alike in
 * either answer.
 */
#include "app/probe.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "shell/main_timeline.h"

namespace pomrin {

using nlohmann::json;

namespace {

// Whole doubles print as integers, so that a time stamp reads "ct":1800.
json jsonNumber(double v) {
  // NaN has no JSON form, so it becomes null.
  if (std::isnan(v)) return nullptr;
  // Below 9e15 a double holds whole numbers exactly (the limit is 2^53, about 9.007e15), so the
  // cast loses nothing. 0.5 stays 0.5, and infinity fails the range test before the cast.
  if (std::floor(v) == v && std::abs(v) < 9e15) return static_cast<int64_t>(v);
  return v;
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
  j["x"] = jsonNumber(node.x);
  j["y"] = jsonNumber(node.y);
  j["scaleX"] = jsonNumber(node.scaleX);
  j["scaleY"] = jsonNumber(node.scaleY);
  j["alpha"] = jsonNumber(node.alpha);
  json kids = json::array();
  for (const auto& c : node.children()) kids.push_back(nodeJson(*c));
  j["children"] = std::move(kids);
  return j;
}

Node* findNode(const Stage& stage, const std::string& path) {
  Node* root = stage.rootClip();
  if (!root) return nullptr;
  if (path.find('/') != std::string::npos) {
    Node* n = root;
    // For "game/albumBtn" the parts are 0 to 4 and 5 to 13; min() turns a missing last slash into
    // the end. Empty parts are skipped, a missing child ends the walk with null, and hidden nodes
    // are found too.
    for (size_t start = 0; n && start < path.size();) {
      const size_t slash = std::min(path.find('/', start), path.size());
      if (slash > start) n = n->child(path.substr(start, slash - start));
      start = slash + 1;
    }
    return n;
  }
  // One instance name: depth first among the visible nodes.
  std::function<Node*(Node*)> search = [&](Node* n) -> Node* {
    // A hidden node rules out its whole subtree, whatever the children's own flags say.
    if (!n->visible) return nullptr;
    if (n != root && n->name() == path) return n;
    for (const auto& c : n->children()) {
      if (Node* hit = search(c.get())) return hit;
    }
    return nullptr;
  };
  return search(root);
}

std::string stateAnswer(Game& game) {
  const Stage& stage = game.stage();
  json j;
  const Clip* root = stage.rootClip();
  const auto* main = dynamic_cast<const MainTimeline*>(root);
  j["screen"] = root ? root->currentLabel() : "";
  j["frame"] = root ? root->currentFrame() : 0;
  j["tick"] = stage.ticks();
  j["clock"] = stage.wallClockMs();
  // A root that is not a MainTimeline reports all three as false.
  j["flags"] = {
      {"opf", main && main->opf}, {"cmw", main && main->cmw}, {"adCheck", main && main->adCheck}};
  json save = json::object();
  for (const auto& [key, value] : game.save().store().all()) {
    double v = std::holds_alternative<int64_t>(value)
                   ? static_cast<double>(std::get<int64_t>(value))
                   : std::get<double>(value);
    bool known = false;
    for (const SaveKey& k : saveKeys()) {
      if (key == k.name) {
        known = true;
        save[key] = k.kind == KeyKind::Flag ? json(v != 0) : jsonNumber(v);
      }
    }
    // A key outside saveKeys() is still reported, as a plain number, since no kind is known for
    // it.
    if (!known) save[key] = jsonNumber(v);
  }
  j["save"] = std::move(save);
  return j.dump();
}

std::string treeAnswer(Game& game, const std::string& path) {
  const Node* n = path.empty() ? game.stage().rootClip() : findNode(game.stage(), path);
  if (!n) return "error: no node '" + path + "'";
  return nodeJson(*n).dump();
}

}  // namespace pomrin
