#include "shell/save_record.h"

#include <cassert>
#include <cmath>
#include <limits>

namespace pomrin {

const std::vector<SaveKey>& saveKeys() {
  static const std::vector<SaveKey> keys = [] {
    std::vector<SaveKey> k = {
        {"ft", KeyKind::Flag},     {"lev", KeyKind::Whole}, {"expp", KeyKind::Whole},
        {"exppp", KeyKind::Whole}, {"mod", KeyKind::Whole}, {"gen", KeyKind::Whole},
        {"cu", KeyKind::Whole},    {"pa", KeyKind::Whole},  {"co", KeyKind::Whole},
    };
    // Album flags of the event scenes m2..m16 and of the endings m17..m25.
    static const char* const album[] = {"m2",  "m3",  "m4",  "m5",  "m6",  "m7",  "m8",  "m9",
                                        "m10", "m11", "m12", "m13", "m14", "m15", "m16", "m17",
                                        "m18", "m19", "m20", "m21", "m22", "m23", "m24", "m25"};
    for (const char* m : album) k.push_back({m, KeyKind::Flag});
    for (SaveKey s : {SaveKey{"endn", KeyKind::Whole}, SaveKey{"endf", KeyKind::Flag},
                      SaveKey{"oldtime", KeyKind::Time}, SaveKey{"num", KeyKind::Whole},
                      SaveKey{"count", KeyKind::Whole}, SaveKey{"cp", KeyKind::Whole},
                      SaveKey{"ct", KeyKind::Time}, SaveKey{"mcunt", KeyKind::Whole},
                      SaveKey{"soundd", KeyKind::Flag}}) {
      k.push_back(s);
    }
    return k;
  }();
  return keys;
}

KeyKind keyKind(std::string_view key) {
  for (const SaveKey& k : saveKeys()) {
    if (key == k.name) return k.kind;
  }
  assert(false && "unknown save key");
  return KeyKind::Whole;
}

namespace {
double asDouble(const StoredValue& v) {
  if (auto* i = std::get_if<int64_t>(&v)) return static_cast<double>(*i);
  return std::get<double>(v);
}
}  // namespace

bool SaveRecord::has(std::string_view key) const {
  return store_->get(std::string(key)).has_value();
}

int32_t SaveRecord::getInt(std::string_view key) const {
  assert(keyKind(key) == KeyKind::Whole);
  auto v = store_->get(std::string(key));
  if (!v) return 0;
  double d = std::trunc(asDouble(*v));
  if (!(d >= std::numeric_limits<int32_t>::min() && d <= std::numeric_limits<int32_t>::max()))
    return 0;
  return static_cast<int32_t>(d);
}

bool SaveRecord::getFlag(std::string_view key) const {
  assert(keyKind(key) == KeyKind::Flag);
  auto v = store_->get(std::string(key));
  return v && asDouble(*v) != 0;
}

double SaveRecord::getTime(std::string_view key) const {
  assert(keyKind(key) == KeyKind::Time);
  auto v = store_->get(std::string(key));
  return v ? asDouble(*v) : std::numeric_limits<double>::quiet_NaN();
}

void SaveRecord::setInt(std::string_view key, int32_t value) {
  assert(keyKind(key) == KeyKind::Whole);
  store_->set(std::string(key), static_cast<int64_t>(value));
}

void SaveRecord::setFlag(std::string_view key, bool value) {
  assert(keyKind(key) == KeyKind::Flag);
  store_->set(std::string(key), static_cast<int64_t>(value ? 1 : 0));
}

void SaveRecord::setTime(std::string_view key, double seconds) {
  assert(keyKind(key) == KeyKind::Time);
  store_->set(std::string(key), std::floor(seconds));
}

bool SaveRecord::flush() { return store_->flush(); }

void SaveRecord::storyReset() {
  setInt("lev", 0);
  setInt("expp", 0);
  setInt("cu", 0);
  setInt("pa", 0);
  setInt("co", 0);
  setInt("mod", 1);
  setInt("gen", 1);
  flush();
}

}  // namespace pomrin
