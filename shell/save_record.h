#pragma once
// The save record: all progress and the one setting of the game, 42 keys. This file
// and save_record.cpp are the one place where every key and its kind is defined.
//
// Kinds: whole number (signed 32-bit, stored as INTEGER), flag (INTEGER 0 or 1), time
// stamp (whole seconds since 1970, stored as REAL). A key never written reads as 0,
// false or not-a-number. Every writer flushes right after its own group of writes.

#include <cstdint>
#include <memory>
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

// The 42 keys: ft, lev, expp, exppp, mod, gen, cu, pa, co, m2..m25, endn, endf,
// oldtime, num, count, cp, ct, mcunt, soundd.
const std::vector<SaveKey>& saveKeys();
// The kind of a key; asserts that the key exists.
KeyKind keyKind(std::string_view key);

class SaveRecord {
 public:
  explicit SaveRecord(std::unique_ptr<SaveStore> store) : store_(std::move(store)) {}

  int32_t getInt(std::string_view key) const;
  bool getFlag(std::string_view key) const;
  // Not-a-number when absent.
  double getTime(std::string_view key) const;
  bool has(std::string_view key) const;

  void setInt(std::string_view key, int32_t value);
  void setFlag(std::string_view key, bool value);
  // Stores whole seconds (any fraction is dropped toward negative infinity).
  void setTime(std::string_view key, double seconds);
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
