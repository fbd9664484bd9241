#pragma once
// [SECTION] Symbol definitions and the symbol library.
// A symbol is the shared, immutable definition of a clip: its frames, labels and the
// children its layout places on each frame. Clip instances (clip.h) are created from a
// symbol by its linkage name; a C++ class registered under that name supplies the
// clip's frame scripts and handlers.
//
// Layout files (assets/layout/*.json):
//   { "symbols": { "<linkage name>": {
//       "frames": N, "labels": { "<label>": frame, ... },
//       "stops": [frame, ...] (optional: the clip stops on entering these frames, as a
//                              frame script of a single stop would),
//       "class": "<clip class>" (optional: the C++ class behind the symbol, which must be
//                                registered under its linkage name; checked at start),
//       "children": [ {
//         "name": "instance name" (optional),
//         exactly one of: "symbol": "<linkage name>" | "picture": "<picture name>" |
//                         "text": { "value", "font", "size", "color", "align", "width",
//                                   "height", "lineSpacing" } |
//                         "rect": { "w", "h", "color" },
//         "frames": [first, last] (default: all frames),
//         "x", "y", "scaleX", "scaleY", "scale", "alpha", "visible", "mouse",
//         "beyondStage" (optional),
//         "keys": [ { "frame", "x", "y", "scaleX", "scaleY", "scale", "alpha" }, ... ]
//       } ] } },
//     "extend": { "<linkage name>": { "children": [ ... ] } } }
// "extend" adds children to a symbol that another file defines (after its own
// children, in file name order): each screen's file places its screen on the root clip.
// Children are listed back to front. "keys" are tween keyframes within the child's
// span: between two keys each property is interpolated linearly; a property a key
// leaves out keeps the value of the key before.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/phrases.h"

namespace pomrin {

class Clip;
class Stage;

// A layout file that cannot be used; the message names the file and the bad entry.
class LayoutError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TweenKey {
  int frame = 1;
  std::optional<double> x, y, scaleX, scaleY, alpha;
};

struct Placement {
  enum class Kind { Symbol, Picture, Text, Rect };
  Kind kind = Kind::Symbol;
  int depth = 0;        // index in the symbol's child list
  std::string name;     // instance name, may be empty
  std::string ref;      // symbol or picture name
  TextStyle text;       // Kind::Text
  std::string value;    // Kind::Text: initial text
  double w = 0, h = 0;  // Kind::Rect
  Color color;          // Kind::Rect
  int first = 1, last = 1;
  double x = 0, y = 0, scaleX = 1, scaleY = 1, alpha = 1;
  bool visible = true, mouse = true;
  // Drawn also where the screen shows more than the stage (a backdrop's margins on a
  // screen taller or wider than 2:3); everything else is cut at the stage's edge.
  bool beyondStage = false;
  std::vector<TweenKey> keys;

  bool spans(int frame) const { return frame >= first && frame <= last; }
};

struct SymbolDef {
  std::string name;
  std::string file;  // the layout file that defines it
  int frames = 1;
  std::map<std::string, int> labels;
  std::vector<int> stops;
  std::vector<Placement> children;
  // The clip class the layout names ("class"), or "" for a plain clip. Checked at start
  // against the registry (SymbolLibrary::validateClipClasses).
  std::string className;

  // Frame of a label, or 0 when the symbol has no such label.
  int frameOf(const std::string& label) const {
    auto it = labels.find(label);
    return it == labels.end() ? 0 : it->second;
  }
  // The label on exactly this frame, or "".
  std::string labelAt(int frame) const;
};

struct PictureInfo {
  double w = 0, h = 0, ax = 0, ay = 0;
  bool opaque = false;  // every pixel opaque: drawn without blending
};

// Everything a clip's constructor needs; passed through by the library.
struct ClipInit {
  Stage& stage;
  const SymbolDef& def;
};

using ClipFactory = std::function<std::unique_ptr<Clip>(const ClipInit&)>;

// A child that a clip class reaches by instance name. A class lists the children it uses
// in `static constexpr ChildNeed kChildren[]`; at start every symbol bound to the class
// must place each one that is not optional (SymbolLibrary::validateClipClasses), so code
// reaches them with Node::need and a layout that lacks one stops the start with a message
// naming the file, the symbol and the child. An optional child is one the class works
// without (it looks it up with child() and copes with nullptr); when it is placed, it
// must still be of the kind declared.
struct ChildNeed {
  enum Kind { Any, Clip, Text, Picture };
  enum Presence { Required, Optional };
  // The instance name, or names joined by '.' down through placed symbols ("bar1.bar2").
  std::string_view path;
  Kind kind = Any;
  Presence presence = Required;
};

// Registry of the C++ classes behind linkage names. It is filled explicitly, from one
// list per folder (shell/clip_classes.h), never by static initialisers: those run only
// for the object files a linker happens to keep.
class ClipClasses {
 public:
  // Registers a factory under a linkage name, with the class name the symbol's layout
  // gives as its "class".
  void add(const std::string& linkage, ClipFactory factory, std::string className = "");
  // Registers class T as the clip class of a linkage name.
  // The children it uses are the class's kChildren, when it declares them.
  template <class T>
  void add(const std::string& linkage, std::string className = "") {
    add(
        linkage, [](const ClipInit& init) { return std::make_unique<T>(init); },
        std::move(className));
    if constexpr (requires { T::kChildren; }) needs(linkage, T::kChildren);
  }
  // Declares the children the class registered under a linkage name uses.
  void needs(const std::string& linkage, std::span<const ChildNeed> children);
  // The children the class registered under a linkage name uses (empty when none).
  std::span<const ChildNeed> needsOf(const std::string& linkage) const;
  const ClipFactory* find(const std::string& linkage) const;
  // The class name registered under a linkage name ("" when none).
  std::string classOf(const std::string& linkage) const;
  std::vector<std::string> names() const;
  bool empty() const { return factories_.empty(); }

 private:
  struct Entry {
    ClipFactory factory;
    std::string className;
    std::vector<ChildNeed> needs;
  };
  std::map<std::string, Entry> factories_;
};

// Registers class T under a linkage name with its own name as the class name, which the
// symbol's layout names as its "class".
#define POMRIN_ADD_CLIP_CLASS(registry, T, linkage) (registry).add<T>(linkage, #T)

class SymbolLibrary {
 public:
  // Loads the picture manifest (may be absent: then no picture may be referenced).
  void loadPictures(const std::string& manifestPath);
  void addPicture(const std::string& name, PictureInfo info) { pictures_[name] = info; }
  // Loads every *.json file of a folder, in name order.
  void loadLayoutDir(const std::string& dir);
  // The *.json files of a layout folder, in name order (what loadLayoutDir loads);
  // throws LayoutError when the folder cannot be listed.
  static std::vector<std::string> layoutFiles(const std::string& dir);
  // Loads one layout file; throws LayoutError naming the file and entry.
  void loadLayoutFile(const std::string& path);
  // Loads layout JSON text (for tests); `file` names it in errors.
  void loadLayoutText(const std::string& text, const std::string& file);
  // Adds the children of every "extend" entry to their symbols; call after loading.
  void applyExtensions();
  // Checks references between symbols and pictures. Throws LayoutError.
  void validate() const;
  // Checks the binding of symbols to clip classes: every registered class has its
  // symbol, every symbol that names a class has that class registered under its linkage
  // name, every symbol with a registered class names it, and places every child that
  // class needs (ChildNeed). Throws LayoutError naming the file, the symbol and the child.
  void validateClipClasses() const;

  const SymbolDef* find(const std::string& name) const;
  // The clip classes behind linkage names (none until the game or a test hands in its
  // registry).
  const ClipClasses& classes() const { return *classes_; }
  void useClasses(const ClipClasses& classes) { classes_ = &classes; }
  const PictureInfo* picture(const std::string& name) const;
  const std::map<std::string, SymbolDef>& symbols() const { return symbols_; }
  // The phrase boundaries of the texts, for setting them in lines (engine/phrases.h).
  PhraseBook& phrases() { return phrases_; }
  const PhraseBook& phrases() const { return phrases_; }

 private:
  void validateChildren(const SymbolDef& def) const;

  std::map<std::string, SymbolDef> symbols_;
  PhraseBook phrases_;
  std::map<std::string, PictureInfo> pictures_;
  struct Extension {
    std::string symbol, file, children;
  };
  std::vector<Extension> extensions_;
  const ClipClasses* classes_ = &kNoClasses;
  static const ClipClasses kNoClasses;
};

}  // namespace pomrin
