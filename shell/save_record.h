#pragma once
// The save record: all progress and the one setting of the game, 42 keys, and two
// settings of the browser build about keeping the record (44 in all). This file and
// save_record.cpp are the one place where every key and its kind is defined.
//
// Kinds: whole number (signed 32-bit, stored as INTEGER), flag (INTEGER 0 or 1), time
// stamp (whole seconds since 1970, stored as REAL). A key never written reads as 0,
// false or not-a-number. Every writer flushes right after its own group of writes.
//
// Keys are typed by their kind (WholeKey, FlagKey, TimeKey): a flag cannot be read as a
// number, and a key that the table below does not declare cannot be named at all (the
// constructor runs at compile time and fails on an undeclared name or a wrong kind).

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/save_store.h"

namespace pomrin {

enum class KeyKind { Whole, Flag, Time };

struct SaveKey {
  const char* name;
  KeyKind kind;
};

// The 42 keys of the game: ft, lev, expp, exppp, mod, gen, cu, pa, co, m2..m25 (album
// flags of the event scenes m2..m16 and of the endings m17..m25), endn, endf, oldtime,
// num, count, cp, ct, mcunt, soundd. Then the browser's two answers, which only the web
// host writes and nothing in the game's rules reads (0 = not asked yet):
// - keep: the browser's answer to the request to keep the site's storage
//   (navigator.storage.persist), 1 granted, 2 refused, 3 the browser cannot be asked;
// - homeh: the line on adding the game to the home screen (iOS, page not installed),
//   1 closed with "OK", 2 closed with "no"; either way it is not shown again.
inline constexpr std::array<SaveKey, 44> kSaveKeys = {{
    {"ft", KeyKind::Flag},     {"lev", KeyKind::Whole},   {"expp", KeyKind::Whole},
    {"exppp", KeyKind::Whole}, {"mod", KeyKind::Whole},   {"gen", KeyKind::Whole},
    {"cu", KeyKind::Whole},    {"pa", KeyKind::Whole},    {"co", KeyKind::Whole},
    {"m2", KeyKind::Flag},     {"m3", KeyKind::Flag},     {"m4", KeyKind::Flag},
    {"m5", KeyKind::Flag},     {"m6", KeyKind::Flag},     {"m7", KeyKind::Flag},
    {"m8", KeyKind::Flag},     {"m9", KeyKind::Flag},     {"m10", KeyKind::Flag},
    {"m11", KeyKind::Flag},    {"m12", KeyKind::Flag},    {"m13", KeyKind::Flag},
    {"m14", KeyKind::Flag},    {"m15", KeyKind::Flag},    {"m16", KeyKind::Flag},
    {"m17", KeyKind::Flag},    {"m18", KeyKind::Flag},    {"m19", KeyKind::Flag},
    {"m20", KeyKind::Flag},    {"m21", KeyKind::Flag},    {"m22", KeyKind::Flag},
    {"m23", KeyKind::Flag},    {"m24", KeyKind::Flag},    {"m25", KeyKind::Flag},
    {"endn", KeyKind::Whole},  {"endf", KeyKind::Flag},   {"oldtime", KeyKind::Time},
    {"num", KeyKind::Whole},   {"count", KeyKind::Whole}, {"cp", KeyKind::Whole},
    {"ct", KeyKind::Time},     {"mcunt", KeyKind::Whole}, {"soundd", KeyKind::Flag},
    {"keep", KeyKind::Whole},  {"homeh", KeyKind::Whole},
}};

// The 44 keys, in the order above.
const std::vector<SaveKey>& saveKeys();
// The declared key of a name, or nullptr.
const SaveKey* findSaveKey(std::string_view name);

namespace detail {
// Not constexpr on purpose: reaching it while a key is built at compile time stops the
// build, and the compiler's message names this function.
void undeclaredSaveKey();
consteval bool declared(std::string_view name, KeyKind kind) {
  for (const SaveKey& k : kSaveKeys) {
    if (name == k.name) return k.kind == kind;
  }
  return false;
}
}  // namespace detail

// A declared save key of kind K.
template <KeyKind K>
class TypedKey {
 public:
  // Compile time only: the name must be declared in kSaveKeys with kind K.
  consteval TypedKey(const char* name) : name_(name) {  // NOLINT: implicit on purpose
    if (!detail::declared(name, K)) detail::undeclaredSaveKey();
  }
  constexpr std::string_view name() const { return name_; }
  friend constexpr bool operator==(TypedKey a, TypedKey b) { return a.name_ == b.name_; }

 private:
  struct FromTable {};
  constexpr TypedKey(FromTable, const char* name) : name_(name) {}
  std::string_view name_;
  friend class KeyLookup;
};

using WholeKey = TypedKey<KeyKind::Whole>;
using FlagKey = TypedKey<KeyKind::Flag>;
using TimeKey = TypedKey<KeyKind::Time>;

// The keys the game names in code.
namespace key {
inline constexpr FlagKey ft{"ft"}, endf{"endf"}, soundd{"soundd"};
inline constexpr WholeKey lev{"lev"}, expp{"expp"}, exppp{"exppp"}, mod{"mod"}, gen{"gen"},
    cu{"cu"}, pa{"pa"}, co{"co"}, endn{"endn"}, num{"num"}, count{"count"}, cp{"cp"},
    mcunt{"mcunt"}, keep{"keep"}, homeh{"homeh"};
inline constexpr TimeKey oldtime{"oldtime"}, ct{"ct"};
}  // namespace key

// The name "m<id>" shared by a look (the look clip's label), an album picture (the
// viewer's label) and its album flag: the one place that builds it.
std::string mName(int id);

// Looks keys up by name at run time (the runner's `set`, the picture numbers).
class KeyLookup {
 public:
  static std::optional<WholeKey> whole(std::string_view name);
  static std::optional<FlagKey> flag(std::string_view name);
  static std::optional<TimeKey> time(std::string_view name);
};

// The album flag of picture `id`, 2..25 (m2..m25); asserts the range.
FlagKey albumFlag(int id);

class SaveRecord {
 public:
  explicit SaveRecord(std::unique_ptr<SaveStore> store) : store_(std::move(store)) {}

  int32_t getInt(WholeKey key) const;
  bool getFlag(FlagKey key) const;
  // Not-a-number when absent.
  double getTime(TimeKey key) const;
  // Whether the key has ever been written (any kind).
  bool has(std::string_view key) const;

  void setInt(WholeKey key, int32_t value);
  void setFlag(FlagKey key, bool value);
  // Stores whole seconds (any fraction is dropped toward negative infinity).
  void setTime(TimeKey key, double seconds);
  // True when the writes reached the file (see SaveStore::flush).
  bool flush();

  // The story reset: lev 0, expp 0, cu 0, pa 0, co 0, mod 1, gen 1, then a flush.
  void storyReset();

  SaveStore& store() { return *store_; }
  const SaveStore& store() const { return *store_; }

 private:
  std::unique_ptr<SaveStore> store_;
};

// Whole seconds of a wall clock in ms (rounded down), the form of every time stamp.
// Division rounds toward zero; one is taken off below zero, so no value is negated.
inline double secondsOf(int64_t wallMs) {
  const int64_t q = wallMs / 1000;
  return static_cast<double>(wallMs % 1000 < 0 ? q - 1 : q);
}

}  // namespace pomrin
