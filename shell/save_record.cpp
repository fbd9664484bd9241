/*
 * Reads and writes typed keys on the store a SaveRecord owns, giving a fixed default when a value
 * is absent. Names known only at run time pass through KeyLookup, which checks name and kind
 * against kSaveKeys before it builds a typed key. Setters just hand values to the store, so a
 * caller ends its group of writes with flush, as storyReset does.
 */
#include "shell/save_record.h"

#include <cmath>
#include <limits>

#include "engine/check.h"

namespace pomrin {

void detail::undeclaredSaveKey() {}

const std::vector<SaveKey>& saveKeys() {
  static const std::vector<SaveKey> keys(kSaveKeys.begin(), kSaveKeys.end());
  return keys;
}

const SaveKey* findSaveKey(std::string_view name) {
  for (const SaveKey& k : kSaveKeys) {
    if (name == k.name) return &k;
  }
  return nullptr;
}

std::string mName(int id) {
  // Built by appending: GCC 12 warns falsely (-Wrestrict) on "m" + std::to_string(id).
  std::string s = "m";
  s += std::to_string(id);
  return s;
}

namespace {
template <KeyKind K>
const char* declaredName(std::string_view name) {
  const SaveKey* k = findSaveKey(name);
  // A wrong kind gives the same nullptr as an undeclared name. The pointer returned is the table's
  // own, not the caller's `name`, because a typed key keeps only a view and albumFlag passes in a
  // temporary string.
  return k && k->kind == K ? k->name : nullptr;
}
}  // namespace

std::optional<WholeKey> KeyLookup::whole(std::string_view name) {
  const char* n = declaredName<KeyKind::Whole>(name);
  return n ? std::optional(WholeKey(WholeKey::FromTable{}, n)) : std::nullopt;
}

std::optional<FlagKey> KeyLookup::flag(std::string_view name) {
  const char* n = declaredName<KeyKind::Flag>(name);
  return n ? std::optional(FlagKey(FlagKey::FromTable{}, n)) : std::nullopt;
}

std::optional<TimeKey> KeyLookup::time(std::string_view name) {
  const char* n = declaredName<KeyKind::Time>(name);
  return n ? std::optional(TimeKey(TimeKey::FromTable{}, n)) : std::nullopt;
}

FlagKey albumFlag(int id) {
  POMRIN_ASSERT(id >= 2 && id <= 25, "album flags are m2..m25");
  std::optional<FlagKey> k = KeyLookup::flag(mName(id));
  POMRIN_ASSERT(k, "every album flag is declared");
  return *k;
}

namespace {
// Takes either number type, so a whole number held as REAL or a time stamp held as INTEGER still
// reads.
double asDouble(const StoredValue& v) {
  if (auto* i = std::get_if<int64_t>(&v)) return static_cast<double>(*i);
  return std::get<double>(v);
}
}  // namespace

bool SaveRecord::has(std::string_view key) const {
  return store_->get(std::string(key)).has_value();
}

int32_t SaveRecord::getInt(WholeKey key) const {
  auto v = store_->get(std::string(key.name()));
  if (!v) return 0;
  double d = std::trunc(asDouble(*v));
  // Written as a negated range test so that not-a-number, which fails both comparisons, also gives
  // 0. Truncating first means 2147483647.5 still reads as 2147483647, while 2147483648 gives 0.
  if (!(d >= std::numeric_limits<int32_t>::min() && d <= std::numeric_limits<int32_t>::max()))
    return 0;
  return static_cast<int32_t>(d);
}

bool SaveRecord::getFlag(FlagKey key) const {
  auto v = store_->get(std::string(key.name()));
  return v && asDouble(*v) != 0;
}

double SaveRecord::getTime(TimeKey key) const {
  auto v = store_->get(std::string(key.name()));
  return v ? asDouble(*v) : std::numeric_limits<double>::quiet_NaN();
}

void SaveRecord::setInt(WholeKey key, int32_t value) {
  store_->set(std::string(key.name()), static_cast<int64_t>(value));
}

void SaveRecord::setFlag(FlagKey key, bool value) {
  store_->set(std::string(key.name()), static_cast<int64_t>(value ? 1 : 0));
}

void SaveRecord::setTime(TimeKey key, double seconds) {
  store_->set(std::string(key.name()), std::floor(seconds));
}

bool SaveRecord::flush() { return store_->flush(); }

// Keys not named here, such as exppp, the album flags, endn and the time stamps, keep their
// values.
void SaveRecord::storyReset() {
  setInt(key::lev, 0);
  setInt(key::expp, 0);
  setInt(key::cu, 0);
  setInt(key::pa, 0);
  setInt(key::co, 0);
  setInt(key::mod, 1);
  setInt(key::gen, 1);
  flush();
}

}  // namespace pomrin
