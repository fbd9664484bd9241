/*
 * Builds the tables of pictures and symbols from JSON files and checks them against each other and
 * against the registry of clip classes. Layout text becomes symbols at once, but additions to
 * symbols wait in a queue until applyExtensions runs, so the file that defines the target may be
 * loaded later. Run validate and validateClipClasses after that, since they look at the finished
 * tables. Bad data ends in a LayoutError thrown through a small context object that builds the
 * place in the message. The picture manifest takes a separate route, through an event reader that
 * collects raw fields for loadPictures to check.
 */
#include "engine/symbol.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/check.h"
#include "engine/file_text.h"

namespace pomrin {

using nlohmann::json;

// Searches by value, since the map is keyed by label. The loader refuses two labels on one frame,
// so a loaded symbol has at most one match.
std::string SymbolDef::labelAt(int frame) const {
  for (const auto& [label, f] : labels) {
    if (f == frame) return label;
  }
  return "";
}

// A library points here until useClasses is called, so classes_ is not null at the start and the
// lookups need no check for it.
const ClipClasses SymbolLibrary::kNoClasses;

// Replaces the whole entry, including its list of needed children. needs() must therefore come
// after add(), as the template overload does it; adding a linkage again drops the list declared
// before.
void ClipClasses::add(const std::string& linkage, ClipFactory factory, std::string className) {
  factories_[linkage] = Entry{std::move(factory), std::move(className), {}};
}

// Replaces any earlier list. The ChildNeed values are copied, but their paths are string views, so
// the characters behind them must outlive the registry; string literals do.
void ClipClasses::needs(const std::string& linkage, std::span<const ChildNeed> children) {
  auto it = factories_.find(linkage);
  POMRIN_ASSERT(it != factories_.end(), "children are declared for a registered class");
  it->second.needs.assign(children.begin(), children.end());
}

// The span looks into the entry's own vector, so a later add() or needs() for the same linkage can
// leave it dangling. An unregistered linkage and a class without needs both give an empty span.
std::span<const ChildNeed> ClipClasses::needsOf(const std::string& linkage) const {
  auto it = factories_.find(linkage);
  if (it == factories_.end()) return {};
  return it->second.needs;
}

// The pointer stays valid while other linkages are added, because a std::map does not move its
// elements.
const ClipFactory* ClipClasses::find(const std::string& linkage) const {
  auto it = factories_.find(linkage);
  return it == factories_.end() ? nullptr : &it->second.factory;
}

std::string ClipClasses::classOf(const std::string& linkage) const {
  auto it = factories_.find(linkage);
  return it == factories_.end() ? std::string() : it->second.className;
}

// The map's order makes the result sorted, so validateClipClasses reports the same missing symbol
// first on every run.
std::vector<std::string> ClipClasses::names() const {
  std::vector<std::string> out;
  for (const auto& [name, f] : factories_) out.push_back(name);
  return out;
}

namespace {

std::string readFile(const std::string& path) {
  std::optional<std::string> text = readFileText(path);
  if (!text) throw LayoutError(path + ": cannot be read");
  return std::move(*text);
}

// Error context: "file: symbol 'X', child 3 ('name')".
struct Where {
  // The child index counts from 0, and -1 means that the error concerns the symbol or the file as
  // a whole.
  explicit Where(std::string f, std::string s = "", int c = -1, std::string cn = "")
      : file(std::move(f)), symbol(std::move(s)), child(c), childName(std::move(cn)) {}
  std::string file, symbol;
  int child = -1;
  std::string childName;
  std::string str() const {
    std::string s = file;
    if (!symbol.empty()) s += ": symbol '" + symbol + "'";
    if (child >= 0) {
      // Messages count children from 1: index 2 prints as "child 3".
      s += ", child " + std::to_string(child + 1);
      if (!childName.empty()) s += " ('" + childName + "')";
    }
    return s;
  }
  // Being noreturn, it lets callers use a value straight after its check without an else branch.
  [[noreturn]] void fail(const std::string& what) const { throw LayoutError(str() + ": " + what); }
};

// Turns a misspelt key into an error instead of a silently used default. Callers make sure first
// that obj is an object.
void onlyKeys(const json& obj, std::initializer_list<const char*> allowed, const Where& w,
              const char* what) {
  for (const auto& item : obj.items()) {
    const std::string& k = item.key();
    if (std::find_if(allowed.begin(), allowed.end(), [&](const char* a) { return k == a; }) ==
        allowed.end()) {
      w.fail(std::string("unknown field '") + k + "' in " + what);
    }
  }
}

// A default applies only to a missing key. A key written as null is present, is not a number, and
// so fails.
double num(const json& obj, const char* key, double fallback, const Where& w) {
  if (!obj.contains(key)) return fallback;
  if (!obj[key].is_number()) w.fail(std::string("'") + key + "' must be a number");
  return obj[key].get<double>();
}

// Keeps "not written" apart from a written 0, which tween keys depend on. The 0 passed on is never
// returned, since the key is known to exist here.
std::optional<double> optNum(const json& obj, const char* key, const Where& w) {
  if (!obj.contains(key)) return std::nullopt;
  return num(obj, key, 0, w);
}

bool flag(const json& obj, const char* key, bool fallback, const Where& w) {
  if (!obj.contains(key)) return fallback;
  if (!obj[key].is_boolean()) w.fail(std::string("'") + key + "' must be true or false");
  return obj[key].get<bool>();
}

std::string str(const json& obj, const char* key, const std::string& fallback, const Where& w) {
  if (!obj.contains(key)) return fallback;
  if (!obj[key].is_string()) w.fail(std::string("'") + key + "' must be a string");
  return obj[key].get<std::string>();
}

// The fallback covers a missing key only; text that parseColor rejects is an error and does not
// fall back.
Color color(const json& obj, const char* key, Color fallback, const Where& w) {
  if (!obj.contains(key)) return fallback;
  Color c;
  if (!obj[key].is_string() || !parseColor(obj[key].get<std::string>(), c)) {
    w.fail(std::string("'") + key + "' must be a colour like \"#rrggbb\" or \"#rrggbbaa\"");
  }
  return c;
}

// Takes w by value, so filling in the child's index and name does not leak into the caller's
// context for the symbol. def must already have its frame count, but its children may still be
// incomplete.
Placement parsePlacement(const json& j, int index, const SymbolDef& def, Where w) {
  w.child = index;
  if (!j.is_object()) w.fail("must be an object");
  Placement p;
  p.depth = index;
  // The name is read before the other checks so that their messages can include it.
  p.name = str(j, "name", "", w);
  w.childName = p.name;
  onlyKeys(j,
           {"name", "symbol", "picture", "text", "rect", "frames", "x", "y", "scaleX", "scaleY",
            "scale", "alpha", "visible", "mouse", "beyondStage", "keys"},
           w, "a child");
  // Each contains() counts as 0 or 1, so the sum catches both a child with no content (0) and one
  // with two kinds (2).
  int kinds = int(j.contains("symbol")) + int(j.contains("picture")) + int(j.contains("text")) +
              int(j.contains("rect"));
  if (kinds != 1) w.fail("needs exactly one of 'symbol', 'picture', 'text', 'rect'");
  if (j.contains("symbol")) {
    p.kind = Placement::Kind::Symbol;
    p.ref = str(j, "symbol", "", w);
  } else if (j.contains("picture")) {
    p.kind = Placement::Kind::Picture;
    p.ref = str(j, "picture", "", w);
  } else if (j.contains("text")) {
    p.kind = Placement::Kind::Text;
    const json& t = j["text"];
    if (!t.is_object()) w.fail("'text' must be an object");
    onlyKeys(t, {"value", "font", "size", "color", "align", "width", "height", "lineSpacing"}, w,
             "'text'");
    p.value = str(t, "value", "", w);
    // The fallbacks are the values a fresh TextStyle already holds, so a field that is left out
    // keeps the style's own default.
    p.text.font = str(t, "font", p.text.font, w);
    p.text.size = num(t, "size", p.text.size, w);
    p.text.color = color(t, "color", p.text.color, w);
    p.text.width = num(t, "width", p.text.width, w);
    p.text.height = num(t, "height", p.text.height, w);
    p.text.lineSpacing = num(t, "lineSpacing", p.text.lineSpacing, w);
    std::string align = str(t, "align", "left", w);
    if (align == "left")
      p.text.align = TextAlign::Left;
    else if (align == "center")
      p.text.align = TextAlign::Center;
    else if (align == "right")
      p.text.align = TextAlign::Right;
    else
      w.fail("'align' must be left, center or right");
  } else {
    p.kind = Placement::Kind::Rect;
    const json& r = j["rect"];
    if (!r.is_object()) w.fail("'rect' must be an object");
    onlyKeys(r, {"w", "h", "color"}, w, "'rect'");
    p.w = num(r, "w", 0, w);
    p.h = num(r, "h", 0, w);
    p.color = color(r, "color", Color{0, 0, 0, 0}, w);
    // A missing w or h was read as 0 above, so this check also makes both of them required.
    if (p.w <= 0 || p.h <= 0) w.fail("'rect' needs a positive w and h");
  }
  // Without "frames" the child spans the whole symbol. The key checks below use this span through
  // spans(), so it has to be settled before them.
  p.first = 1;
  p.last = def.frames;
  if (j.contains("frames")) {
    const json& f = j["frames"];
    // The size is tested before f[0] and f[1] are touched, because indexing a const array past its
    // end is undefined.
    if (!f.is_array() || f.size() != 2 || !f[0].is_number_integer() || !f[1].is_number_integer()) {
      w.fail("'frames' must be [first, last]");
    }
    p.first = f[0].get<int>();
    p.last = f[1].get<int>();
    // Both ends are inclusive. In a symbol of 10 frames [4, 4] is a valid single frame, while [3,
    // 12] and [5, 4] fail.
    if (p.first < 1 || p.last > def.frames || p.first > p.last) {
      w.fail("'frames' [" + std::to_string(p.first) + ", " + std::to_string(p.last) +
             "] outside 1.." + std::to_string(def.frames));
    }
  }
  p.x = num(j, "x", 0, w);
  p.y = num(j, "y", 0, w);
  // "scale" serves as the default for both axes, and an axis given by itself wins: scale 2 with
  // scaleX 3 gives 3 across and 2 down.
  double s = num(j, "scale", 1, w);
  p.scaleX = num(j, "scaleX", s, w);
  p.scaleY = num(j, "scaleY", s, w);
  p.alpha = num(j, "alpha", 1, w);
  p.visible = flag(j, "visible", true, w);
  p.mouse = flag(j, "mouse", true, w);
  p.beyondStage = flag(j, "beyondStage", false, w);
  if (j.contains("keys")) {
    if (!j["keys"].is_array()) w.fail("'keys' must be an array");
    // Frames start at 1, so 0 lets the first key pass the rising test. The test is strict, which
    // also rules out two keys on one frame.
    int lastFrame = 0;
    for (const json& k : j["keys"]) {
      if (!k.is_object()) w.fail("every key must be an object");
      onlyKeys(k, {"frame", "x", "y", "scaleX", "scaleY", "scale", "alpha"}, w, "a key");
      TweenKey key;
      if (!k.contains("frame") || !k["frame"].is_number_integer())
        w.fail("every key needs an integer 'frame'");
      key.frame = k["frame"].get<int>();
      if (!p.spans(key.frame))
        w.fail("key frame " + std::to_string(key.frame) + " outside the child's frames");
      if (key.frame <= lastFrame) w.fail("key frames must rise");
      lastFrame = key.frame;
      key.x = optNum(k, "x", w);
      key.y = optNum(k, "y", w);
      // Same precedence as for the child, but with no default of 1: if neither form is written the
      // value stays empty, meaning the key does not set that property.
      auto sc = optNum(k, "scale", w);
      key.scaleX = k.contains("scaleX") ? optNum(k, "scaleX", w) : sc;
      key.scaleY = k.contains("scaleY") ? optNum(k, "scaleY", w) : sc;
      key.alpha = optNum(k, "alpha", w);
      p.keys.push_back(key);
    }
  }
  return p;
}

}  // namespace

namespace {

// The picture list read straight from its text, without the whole document built first:
// it is the largest data file read at start (a thousand pictures), and building its
// document took most of its reading time on a phone. What it keeps of each picture is
// what the document would have held (the last of repeated keys), so that the checks
// afterwards, in the order of the names, fail as they would on the document.
class PictureListReader : public json::json_sax_t {
 public:
  // A field of a picture as written: absent, a number, true or false, or another value.
  struct Field {
    enum class Kind { kAbsent, kNumber, kBool, kOther } kind = Kind::kAbsent;
    double number = 0;
    bool on = false;
  };
  struct Entry {
    bool isObject = false;
    Field w, h, ax, ay, opaque;
  };
  // In the file's order; sorted() gives them in the names' order, the last of each name.
  std::vector<std::pair<std::string, Entry>> pictures;
  bool hasPictures = false;  // the root is an object with an object under "pictures"

  // The list is written in the names' order, so it is kept as it comes, without a map;
  // one that is not (or repeats a name) is put in order here.
  std::vector<std::pair<std::string, Entry>>& sorted() {
    const auto byName = [](const auto& a, const auto& b) { return a.first < b.first; };
    const bool ascending =
        std::adjacent_find(pictures.begin(), pictures.end(), [](const auto& a, const auto& b) {
          // True for equal names as well as for falling ones, so a repeated name also sends the
          // list to the sorting path.
          return !(a.first < b.first);
        }) == pictures.end();
    if (ascending) return pictures;
    // Stability matters: equal names stay in file order, so the loop below ends up with the last
    // one. For b, a (first), a (second), the sort gives a, a, b and the result is a (second), b.
    std::stable_sort(pictures.begin(), pictures.end(), byName);
    std::vector<std::pair<std::string, Entry>> last;
    for (auto& e : pictures) {
      if (!last.empty() && last.back().first == e.first)
        last.back() = std::move(e);
      else
        last.push_back(std::move(e));
    }
    pictures = std::move(last);
    return pictures;
  }

  explicit PictureListReader(std::string path) : path_(std::move(path)) {}

  // Null is recorded as kOther rather than kAbsent, so that a null width is refused later instead
  // of being read as 0.
  bool null() override { return value(Field{Field::Kind::kOther}); }
  bool boolean(bool v) override { return value(Field{Field::Kind::kBool, 0, v}); }
  bool number_integer(number_integer_t v) override { return number(static_cast<double>(v)); }
  bool number_unsigned(number_unsigned_t v) override { return number(static_cast<double>(v)); }
  bool number_float(number_float_t v, const string_t&) override { return number(v); }
  bool string(string_t&) override { return value(Field{Field::Kind::kOther}); }
  bool binary(binary_t&) override { return value(Field{Field::Kind::kOther}); }
  bool start_object(std::size_t) override { return open(true); }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(false); }
  bool end_array() override { return close(); }
  // Holds the latest key at any depth. Deeper keys overwrite it, which does no harm because the
  // next member of the outer object brings its own key first.
  bool key(string_t& k) override {
    key_ = k;
    return true;
  }
  // Throws instead of returning false, so loadPictures need not look at the result of sax_parse.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    throw LayoutError(path_ + ": not valid JSON: " + e.what());
  }

 private:
  // The containers open: the root (depth 1), the list (2), a picture (3), below it (4+).
  bool open(bool isObject) {
    // Counted up first, so the tests see the depth of the container being opened. value() leaves
    // the depth alone, so a picture written as an object is met here at 3, but one written as a
    // plain value is met there at 2.
    ++depth_;
    if (depth_ == 1) {
      rootIsObject_ = isObject;
    } else if (depth_ == 2 && inRoot()) {
      listOpen_ = key_ == "pictures";
      if (listOpen_) {
        // A repeated "pictures" replaces the one before, as in the document.
        pictures.clear();
        // An array under "pictures" clears the list, counts as no list, and has its elements
        // ignored.
        hasPictures = isObject;
        if (!isObject) listOpen_ = false;
      }
    } else if (depth_ == 3 && listOpen_) {
      Entry& e = pictures.emplace_back(key_, Entry{}).second;
      e.isObject = isObject;
      // The pointer into the vector holds until the next emplace_back, and close() clears it
      // before another picture can be added.
      current_ = isObject ? &e : nullptr;
    } else if (depth_ == 4 && current_) {
      set(Field{Field::Kind::kOther});
    }
    return true;
  }
  // Looks at the depth before lowering it, so that closing a container nested inside a picture (4
  // or deeper) leaves the picture current.
  bool close() {
    if (depth_ == 2) listOpen_ = false;
    if (depth_ == 3) current_ = nullptr;
    --depth_;
    return true;
  }
  bool inRoot() const { return rootIsObject_; }
  bool number(double v) { return value(Field{Field::Kind::kNumber, v}); }
  // Plain values deeper than a picture's own fields match no branch. For "w": {"h": 5}, opening
  // the inner object marks w as kOther, and the 5 then arrives at depth 4 and is dropped, so h
  // stays untouched.
  bool value(Field f) {
    if (depth_ == 1 && inRoot() && key_ == "pictures") {
      pictures.clear();  // not an object: no list
      hasPictures = false;
    } else if (depth_ == 2 && listOpen_) {
      pictures.emplace_back(key_, Entry{});
    } else if (depth_ == 3 && current_) {
      set(f);
    }
    return true;
  }
  // A repeated field overwrites the earlier one, so the last wins. Other field names are ignored
  // here, unlike in layout files, where onlyKeys rejects them.
  void set(Field f) {
    if (key_ == "w") current_->w = f;
    if (key_ == "h") current_->h = f;
    if (key_ == "ax") current_->ax = f;
    if (key_ == "ay") current_->ay = f;
    if (key_ == "opaque") current_->opaque = f;
  }

  std::string path_;
  int depth_ = 0;
  bool rootIsObject_ = false;
  bool listOpen_ = false;
  // Null except while a picture written as an object is open.
  Entry* current_ = nullptr;
  std::string key_;
};

}  // namespace

void SymbolLibrary::loadPictures(const std::string& manifestPath) {
  if (!std::filesystem::exists(manifestPath)) return;
  PictureListReader list(manifestPath);
  json::sax_parse(readFile(manifestPath), &list);
  if (!list.hasPictures) throw LayoutError(manifestPath + ": needs 'pictures'");
  using Field = PictureListReader::Field;
  // The list comes in the names' order, so each picture goes in at the end of the map; the
  // place in an error message is only made for a picture that fails.
  for (const auto& entry : list.sorted()) {
    const std::string& name = entry.first;
    const PictureListReader::Entry& e = entry.second;
    // Where::fail throws, so the checks below do not continue past a call to this.
    auto fail = [&](const std::string& what) {
      Where(manifestPath + ": picture '" + name + "'").fail(what);
    };
    // A missing number counts as 0; a value of another type is an error.
    auto num = [&](const Field& f, const char* key) {
      if (f.kind == Field::Kind::kAbsent) return 0.0;
      if (f.kind != Field::Kind::kNumber) fail(std::string("'") + key + "' must be a number");
      return f.number;
    };
    const double pw = num(e.w, "w"), ph = num(e.h, "h"), ax = num(e.ax, "ax"), ay = num(e.ay, "ay");
    const Field& o = e.opaque;
    if (o.kind != Field::Kind::kAbsent && o.kind != Field::Kind::kBool)
      fail("'opaque' must be true or false");
    // With names rising, the end is the right hint and insertion takes constant time on average.
    // The hint affects speed only: loading a second manifest still gives a correct map, with
    // pictures of the same name replaced.
    pictures_.insert_or_assign(pictures_.end(), name,
                               PictureInfo{pw, ph, ax, ay, o.kind == Field::Kind::kBool && o.on});
  }
}

std::vector<std::string> SymbolLibrary::layoutFiles(const std::string& dir) {
  std::vector<std::filesystem::path> files;
  // If the folder cannot be opened, the iterator starts at its end and ec is set, so the loop is
  // skipped and the check after it throws.
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
    if (e.path().extension() == ".json") files.push_back(e.path());
  }
  if (ec) throw LayoutError(dir + ": cannot list the layout folder");
  // A directory is listed in no particular order. Sorting fixes the load order, and with it the
  // order in which extensions stack their children.
  std::sort(files.begin(), files.end());
  std::vector<std::string> out;
  for (const auto& f : files) out.push_back(f.string());
  return out;
}

// Extensions are applied once all files are in, so a file may extend a symbol defined in a file
// that sorts after it.
void SymbolLibrary::loadLayoutDir(const std::string& dir) {
  for (const std::string& f : layoutFiles(dir)) loadLayoutFile(f);
  applyExtensions();
}

// Leaves any "extend" entries queued; a caller that loads single files has to call applyExtensions
// itself.
void SymbolLibrary::loadLayoutFile(const std::string& path) {
  loadLayoutText(readFile(path), path);
}

void SymbolLibrary::loadLayoutText(const std::string& text, const std::string& file) {
  json j;
  try {
    j = json::parse(text);
  } catch (const json::exception& e) {
    throw LayoutError(file + ": not valid JSON: " + e.what());
  }
  Where w(file);
  if (!j.is_object() || (!j.contains("symbols") && !j.contains("extend")))
    w.fail("needs 'symbols' or 'extend'");
  if (j.contains("symbols") && !j["symbols"].is_object()) w.fail("'symbols' must be an object");
  onlyKeys(j, {"symbols", "extend", "comment"}, w, "the file");
  if (j.contains("extend")) {
    if (!j["extend"].is_object()) w.fail("'extend' must be an object");
    for (const auto& [name, e] : j["extend"].items()) {
      Where ew(file, name);
      if (!e.is_object() || !e.contains("children") || !e["children"].is_array())
        ew.fail("'extend' needs 'children'");
      onlyKeys(e, {"children", "comment"}, ew, "an extension");
      // The children are kept as text because parsing them needs the frame count of the target
      // symbol, which may not be loaded yet.
      extensions_.push_back(Extension{name, file, e["children"].dump()});
    }
  }
  if (!j.contains("symbols")) return;
  for (const auto& [name, s] : j["symbols"].items()) {
    Where sw(file, name);
    if (!s.is_object()) sw.fail("must be an object");
    onlyKeys(s, {"frames", "labels", "stops", "children", "class", "comment"}, sw, "a symbol");
    // Catches a name that an earlier load already defined, and names the file that did so.
    if (auto it = symbols_.find(name); it != symbols_.end())
      sw.fail("already defined in " + it->second.file);
    SymbolDef def;
    def.name = name;
    def.file = file;
    if (!s.contains("frames") || !s["frames"].is_number_integer() || s["frames"].get<int>() < 1) {
      sw.fail("needs 'frames', a whole number of at least 1");
    }
    // Must be set before labels, stops and children are read, since all three are checked against
    // it.
    def.frames = s["frames"].get<int>();
    if (s.contains("class")) {
      if (!s["class"].is_string() || s["class"].get<std::string>().empty())
        sw.fail("'class' must name a clip class");
      def.className = s["class"].get<std::string>();
    }
    if (s.contains("labels")) {
      if (!s["labels"].is_object()) sw.fail("'labels' must be an object");
      std::set<int> used;
      for (const auto& [label, f] : s["labels"].items()) {
        if (!f.is_number_integer() || f.get<int>() < 1 || f.get<int>() > def.frames) {
          sw.fail("label '" + label + "' must name a frame 1.." + std::to_string(def.frames));
        }
        // insert() reports false for a frame already taken, so {"a": 3, "b": 3} fails. This is
        // what makes the answer of labelAt unique.
        if (!used.insert(f.get<int>()).second)
          sw.fail("two labels on frame " + std::to_string(f.get<int>()));
        def.labels[label] = f.get<int>();
      }
    }
    if (s.contains("stops")) {
      if (!s["stops"].is_array()) sw.fail("'stops' must be an array of frames");
      for (const json& f : s["stops"]) {
        if (!f.is_number_integer() || f.get<int>() < 1 || f.get<int>() > def.frames) {
          sw.fail("'stops' must name frames 1.." + std::to_string(def.frames));
        }
        def.stops.push_back(f.get<int>());
      }
    }
    if (s.contains("children")) {
      if (!s["children"].is_array()) sw.fail("'children' must be an array");
      int i = 0;
      // The index becomes the child's depth as well as its number in messages, so the order in the
      // file is the stacking order.
      for (const json& c : s["children"]) def.children.push_back(parsePlacement(c, i++, def, sw));
    }
    // Stored as the last step, so a symbol that fails a check does not enter the table.
    symbols_.emplace(name, std::move(def));
  }
}

void SymbolLibrary::applyExtensions() {
  for (const Extension& e : extensions_) {
    auto it = symbols_.find(e.symbol);
    if (it == symbols_.end()) Where(e.file, e.symbol).fail("extends a symbol that no file defines");
    SymbolDef& def = it->second;
    Where w(e.file, e.symbol);
    // Depths carry on after the children already there: a symbol with 3 children gives the first
    // added one depth 3, shown as "child 4" in errors. Several extensions of one symbol follow
    // each other in the same way.
    int i = static_cast<int>(def.children.size());
    for (const json& c : json::parse(e.children)) {
      Placement p = parsePlacement(c, i++, def, w);
      def.children.push_back(std::move(p));
    }
  }
  // Emptying the queue keeps a second call from adding the same children again.
  extensions_.clear();
}

// Checks the references first, then searches depth first for cycles. The search relies on the
// first pass, which has shown that each symbol reference resolves.
void SymbolLibrary::validate() const {
  for (const auto& [name, def] : symbols_) {
    for (const Placement& p : def.children) {
      Where w(def.file, name, p.depth, p.name);
      if (p.kind == Placement::Kind::Symbol && !symbols_.count(p.ref))
        w.fail("unknown symbol '" + p.ref + "'");
      if (p.kind == Placement::Kind::Picture && !pictures_.count(p.ref))
        w.fail("unknown picture '" + p.ref + "'");
    }
  }
  // A symbol must not contain itself, directly or through others.
  std::map<std::string, int> state;  // 1 visiting, 2 done
  // A std::function, so that the lambda can call itself by name.
  std::function<void(const SymbolDef&)> visit = [&](const SymbolDef& d) {
    state[d.name] = 1;
    for (const Placement& p : d.children) {
      if (p.kind != Placement::Kind::Symbol) continue;
      // Indexing creates a missing entry as 0, which stands for a symbol not visited yet.
      int st = state[p.ref];
      // State 1 means the symbol is still on the current path. If A places B and B places A,
      // visiting A marks it 1, then B marks itself 1 and finds A at 1, which is the cycle.
      if (st == 1)
        Where(d.file, d.name, p.depth, p.name).fail("symbol '" + p.ref + "' contains itself");
      if (st == 0) visit(symbols_.at(p.ref));
    }
    // A finished symbol is not walked again, so one that is placed in many others costs a single
    // visit.
    state[d.name] = 2;
  };
  // Starts from every unvisited symbol, because a cycle need not be reachable from the first one.
  for (const auto& [name, def] : symbols_) {
    if (state[name] == 0) visit(def);
  }
}

namespace {

const char* kindName(ChildNeed::Kind kind) {
  switch (kind) {
    case ChildNeed::Clip:
      return "a clip";
    case ChildNeed::Text:
      return "a text";
    case ChildNeed::Picture:
      return "a picture";
    case ChildNeed::Any:
      break;
  }
  return "a child";
}

// A clip need is met by a placed symbol. A rect has no need kind of its own, so it satisfies only
// Any.
bool placesKind(const Placement& p, ChildNeed::Kind kind) {
  switch (kind) {
    case ChildNeed::Clip:
      return p.kind == Placement::Kind::Symbol;
    case ChildNeed::Text:
      return p.kind == Placement::Kind::Text;
    case ChildNeed::Picture:
      return p.kind == Placement::Kind::Picture;
    case ChildNeed::Any:
      break;
  }
  return true;
}

// The placements that a path of instance names reaches from a symbol: each name but the
// last must be a placed symbol, searched in every placement of that name.
void placementsAt(const std::map<std::string, SymbolDef>& symbols, const SymbolDef& def,
                  std::string_view path, std::vector<const Placement*>& out) {
  // Without a dot, head is the whole path and the matches are the result. For "bar1.bar2" head is
  // "bar1", and the search goes on for "bar2" inside each symbol placed under that name.
  const size_t dot = path.find('.');
  const std::string_view head = path.substr(0, dot);
  for (const Placement& p : def.children) {
    // Names may repeat within a symbol, for instance on different frame spans, so the loop goes on
    // after a match.
    if (p.name != head) continue;
    if (dot == std::string_view::npos) {
      out.push_back(&p);
    } else if (p.kind == Placement::Kind::Symbol) {
      auto it = symbols.find(p.ref);
      // Each call drops one name from the path, so the recursion ends even if symbols contain each
      // other.
      if (it != symbols.end()) placementsAt(symbols, it->second, path.substr(dot + 1), out);
    }
  }
}

}  // namespace

void SymbolLibrary::validateChildren(const SymbolDef& def) const {
  for (const ChildNeed& need : classes_->needsOf(def.name)) {
    std::vector<const Placement*> found;
    placementsAt(symbols_, def, need.path, found);
    const std::string where = def.file + ": symbol '" + def.name + "' (class " + def.className +
                              "), child '" + std::string(need.path) + "': ";
    // One placement on any frame is enough to meet a required need; whether it spans all frames is
    // not checked. A missing optional child passes.
    if (found.empty() && need.presence == ChildNeed::Required)
      throw LayoutError(where + "the clip class needs it but the layout places none");
    // The kind is checked for every match, optional children included, so two placements sharing a
    // name must both fit.
    for (const Placement* p : found) {
      if (!placesKind(*p, need.kind)) throw LayoutError(where + "must be " + kindName(need.kind));
    }
  }
}

void SymbolLibrary::validateClipClasses() const {
  // First direction, from registry to layouts: a class registered under a linkage that no layout
  // defines is an error.
  for (const std::string& linkage : classes_->names()) {
    if (!symbols_.count(linkage))
      throw LayoutError("layout: no symbol '" + linkage +
                        "' for the clip class registered under it");
  }
  for (const auto& [name, def] : symbols_) {
    // Empty both when nothing is registered and when a class was registered without a name.
    const std::string registered = classes_->classOf(name);
    // Second direction, from layout to registry. It fails for a different registered name as well
    // as for none, and the message adds the registered name when there is one.
    if (!def.className.empty() && registered != def.className)
      throw LayoutError(def.file + ": symbol '" + name + "' names the clip class '" +
                        def.className + "', which is not registered for it" +
                        (registered.empty() ? "" : " (its class is " + registered + ")"));
    if (def.className.empty() && !registered.empty())
      throw LayoutError(def.file + ": symbol '" + name + "' has the clip class " + registered +
                        " but its layout names none (\"class\": \"" + registered + "\")");
    // Runs for plain symbols too, where needsOf gives an empty span and nothing is checked.
    validateChildren(def);
  }
}

// The pointer refers to the library's own entry, so it is valid at most as long as the library is.
const SymbolDef* SymbolLibrary::find(const std::string& name) const {
  auto it = symbols_.find(name);
  return it == symbols_.end() ? nullptr : &it->second;
}

const PictureInfo* SymbolLibrary::picture(const std::string& name) const {
  auto it = pictures_.find(name);
  return it == pictures_.end() ? nullptr : &it->second;
}

}  // namespace pomrin
