#include "shell/transfer_code.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

namespace pomrin {

namespace {

constexpr uint32_t kVersion = 1;
constexpr int kVersionBits = 4;
constexpr int kChecksumBits = 16;
constexpr int kSymbolBits = 5;
constexpr int kGroup = 4;                         // characters in a group
constexpr int kGroupBits = kGroup * kSymbolBits;  // bits in a group
constexpr std::string_view kAlphabet = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";
static_assert(kAlphabet.size() == 1u << kSymbolBits);

// The bits of a double and back (the browser build's standard library has no bit cast).
uint64_t bitsOf(double d) {
  uint64_t u;
  std::memcpy(&u, &d, sizeof u);
  return u;
}
double doubleOf(uint64_t u) {
  double d;
  std::memcpy(&d, &u, sizeof d);
  return d;
}

// Time stamp tags.
enum TimeTag : uint32_t { kAbsent = 0, kSeconds32 = 1, kRelative = 2, kRawDouble = 3 };

// [SECTION] Bits

class BitWriter {
 public:
  void put(uint64_t value, int bits) {
    for (int i = bits - 1; i >= 0; --i) bits_.push_back(((value >> i) & 1) != 0);
  }
  // Exponential-Golomb of order 0 (value below 2^64 - 1).
  void putGolomb(uint64_t value) {
    const uint64_t v = value + 1;
    const int width = std::bit_width(v);
    put(0, width - 1);
    put(v, width);
  }
  // Exponential-Golomb of order k: the value's high part, then its k low bits.
  void putGolomb(uint64_t value, int k) {
    putGolomb(value >> k);
    put(value, k);
  }
  std::vector<bool>& bits() { return bits_; }

 private:
  std::vector<bool> bits_;
};

class BitReader {
 public:
  BitReader(const std::vector<bool>& bits, size_t end) : bits_(bits), end_(end) {}
  // False once a read ran past the end.
  bool ok() const { return ok_; }
  size_t at() const { return at_; }
  uint64_t get(int bits) {
    uint64_t v = 0;
    for (int i = 0; i < bits; ++i) {
      if (at_ >= end_) {
        ok_ = false;
        return 0;
      }
      v = (v << 1) | (bits_[at_++] ? 1 : 0);
    }
    return v;
  }
  std::optional<uint64_t> getGolomb() {
    int zeros = 0;
    while (ok_ && get(1) == 0) {
      if (++zeros > 63) return std::nullopt;
    }
    if (!ok_) return std::nullopt;
    const uint64_t v = (uint64_t{1} << zeros) | get(zeros);
    if (!ok_) return std::nullopt;
    return v - 1;
  }
  std::optional<uint64_t> getGolomb(int k) {
    const auto high = getGolomb();
    if (!high || *high >= (uint64_t{1} << (63 - k))) return std::nullopt;
    const uint64_t low = get(k);
    if (!ok_) return std::nullopt;
    return (*high << k) | low;
  }

 private:
  const std::vector<bool>& bits_;
  size_t end_;
  size_t at_ = 0;
  bool ok_ = true;
};

// CRC-16 (polynomial 0x1021, start 0xFFFF, final xor 0xFFFF) over the code's length in
// characters and its first `count` bits: a code with groups added or taken away never
// keeps a matching checksum by the CRC's own algebra.
uint16_t checksum(const std::vector<bool>& bits, size_t count) {
  uint16_t crc = 0xFFFF;
  auto feed = [&](bool bit) {
    const bool top = ((crc >> 15) & 1) != bit;
    crc = static_cast<uint16_t>(crc << 1);
    if (top) crc ^= 0x1021;
  };
  const size_t symbols = (count + kChecksumBits) / kSymbolBits;
  for (int b = 7; b >= 0; --b) feed(((symbols >> b) & 1) != 0);
  for (size_t i = 0; i < count; ++i) feed(bits[i]);
  return static_cast<uint16_t>(crc ^ 0xFFFF);
}

// The order of the exponential-Golomb code of each whole number, fitted to the values
// play gives it (expp below 400, count below a few hundred, the rest below 30).
int golombOrder(std::string_view key) {
  if (key == "expp") return 4;
  if (key == "exppp" || key == "count") return 3;
  if (key == "mod" || key == "gen" || key == "num") return 2;
  return 1;
}

uint64_t zigzag(int64_t v) {
  return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63);
}
int64_t unzigzag(uint64_t u) { return static_cast<int64_t>(u >> 1) ^ -static_cast<int64_t>(u & 1); }

// A time stamp that is a whole number of seconds a 64-bit integer holds exactly.
bool wholeSeconds(double t) { return std::isfinite(t) && std::floor(t) == t && std::abs(t) < 9e15; }

// [SECTION] Text

// The code's characters as symbols; separators and full-width forms are read as the
// player meant them. nullopt when a character is none of these.
std::optional<std::vector<uint32_t>> symbolsOf(std::string_view text) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    uint32_t cp = c;
    size_t len = 1;
    if (c >= 0x80) {
      // UTF-8: the full-width forms and separators an input method gives.
      if ((c & 0xE0) == 0xC0 && i + 1 < text.size()) {
        cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu);
        len = 2;
      } else if ((c & 0xF0) == 0xE0 && i + 2 < text.size()) {
        cp = ((c & 0x0Fu) << 12) | ((static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 6) |
             (static_cast<unsigned char>(text[i + 2]) & 0x3Fu);
        len = 3;
      } else {
        return std::nullopt;
      }
      if (cp >= 0xFF01 && cp <= 0xFF5E) cp -= 0xFEE0;  // full-width ASCII
    }
    i += len;
    const bool separator = cp == '-' || cp == ' ' || cp == '\t' || cp == 0x3000 || cp == 0x30FC ||
                           (cp >= 0x2010 && cp <= 0x2015) || cp == 0x2212;
    if (separator) continue;
    if (cp >= 'a' && cp <= 'z') cp -= 'a' - 'A';
    const size_t at = cp < 0x80 ? kAlphabet.find(static_cast<char>(cp)) : std::string_view::npos;
    if (at == std::string_view::npos) return std::nullopt;
    out.push_back(static_cast<uint32_t>(at));
  }
  return out;
}

}  // namespace

// [SECTION] The record

TransferValues transferValuesOf(const SaveRecord& record) {
  TransferValues v{};
  for (size_t i = 0; i < kSaveKeys.size(); ++i) {
    const SaveKey& k = kSaveKeys[i];
    switch (k.kind) {
      case KeyKind::Flag:
        v[i] = record.getFlag(*KeyLookup::flag(k.name)) ? 1 : 0;
        break;
      case KeyKind::Whole:
        v[i] = record.getInt(*KeyLookup::whole(k.name));
        break;
      case KeyKind::Time:
        v[i] = record.getTime(*KeyLookup::time(k.name));
        break;
    }
  }
  return v;
}

bool applyTransferValues(SaveRecord& record, const TransferValues& values) {
  for (size_t i = 0; i < kSaveKeys.size(); ++i) {
    const SaveKey& k = kSaveKeys[i];
    switch (k.kind) {
      case KeyKind::Flag:
        record.setFlag(*KeyLookup::flag(k.name), values[i] != 0);
        break;
      case KeyKind::Whole:
        record.setInt(*KeyLookup::whole(k.name), static_cast<int32_t>(values[i]));
        break;
      case KeyKind::Time:
        // Stored as it is: a time stamp the game reads is kept to the last bit (an
        // absent one is stored as not-a-number, which reads as absent).
        record.store().set(k.name, values[i]);
        break;
    }
  }
  return record.flush();
}

// [SECTION] Encoding

std::string encodeTransferCode(const TransferValues& values) {
  BitWriter w;
  w.put(kVersion, kVersionBits);
  for (size_t i = 0; i < kSaveKeys.size(); ++i)
    if (kSaveKeys[i].kind == KeyKind::Flag) w.put(values[i] != 0 ? 1 : 0, 1);
  // Whole numbers: as they are when none is negative (as in every record play makes),
  // zigzag-mapped otherwise; one bit says which.
  bool negative = false;
  for (size_t i = 0; i < kSaveKeys.size(); ++i)
    negative = negative || (kSaveKeys[i].kind == KeyKind::Whole && values[i] < 0);
  w.put(negative ? 1 : 0, 1);
  for (size_t i = 0; i < kSaveKeys.size(); ++i) {
    if (kSaveKeys[i].kind != KeyKind::Whole) continue;
    const auto n = static_cast<int32_t>(values[i]);
    w.putGolomb(negative ? zigzag(n) : static_cast<uint64_t>(n), golombOrder(kSaveKeys[i].name));
  }
  std::optional<double> previous;
  for (size_t i = 0; i < kSaveKeys.size(); ++i) {
    if (kSaveKeys[i].kind != KeyKind::Time) continue;
    const double t = values[i];
    if (std::isnan(t)) {
      w.put(kAbsent, 2);
    } else {
      // The shortest form that keeps the value exactly.
      const bool fits32 = wholeSeconds(t) && t >= 0 && t <= 4294967295.0;
      std::optional<uint64_t> relative;
      if (previous && wholeSeconds(t) && wholeSeconds(*previous))
        relative = zigzag(static_cast<int64_t>(t) - static_cast<int64_t>(*previous));
      const int relBits = relative ? 2 * std::bit_width(*relative + 1) - 1 : 1000;
      if (relative && (!fits32 || relBits < 32)) {
        w.put(kRelative, 2);
        w.putGolomb(*relative);
      } else if (fits32) {
        w.put(kSeconds32, 2);
        w.put(static_cast<uint64_t>(t), 32);
      } else {
        w.put(kRawDouble, 2);
        w.put(bitsOf(t), 64);
      }
    }
    previous = t;
  }
  auto& bits = w.bits();
  const size_t used = bits.size() + kChecksumBits;
  const size_t total = (used + kGroupBits - 1) / kGroupBits * kGroupBits;
  bits.resize(total - kChecksumBits, false);
  w.put(checksum(bits, bits.size()), kChecksumBits);
  std::string out;
  for (size_t s = 0; s * kSymbolBits < bits.size(); ++s) {
    if (s > 0 && s % kGroup == 0) out += '-';
    uint32_t sym = 0;
    for (int b = 0; b < kSymbolBits; ++b) sym = (sym << 1) | (bits[s * kSymbolBits + b] ? 1 : 0);
    out += kAlphabet[sym];
  }
  return out;
}

// [SECTION] Decoding

std::variant<TransferValues, TransferError> decodeTransferCode(std::string_view code) {
  const auto symbols = symbolsOf(code);
  if (!symbols) return TransferError::BadCharacter;
  if (symbols->empty()) return TransferError::Empty;
  // The shortest code a record gives is two groups; a code is whole groups.
  if (symbols->size() % kGroup != 0 || symbols->size() < 2 * kGroup || symbols->size() > 64)
    return TransferError::WrongLength;
  std::vector<bool> bits;
  for (uint32_t s : *symbols)
    for (int b = kSymbolBits - 1; b >= 0; --b) bits.push_back(((s >> b) & 1) != 0);
  const size_t body = bits.size() - kChecksumBits;
  BitReader tail(bits, bits.size());
  for (size_t i = 0; i < body; ++i) tail.get(1);
  if (tail.get(kChecksumBits) != checksum(bits, body)) return TransferError::WrongChecksum;

  BitReader r(bits, body);
  if (r.get(kVersionBits) != kVersion) return TransferError::WrongVersion;
  TransferValues v{};
  for (size_t i = 0; i < kSaveKeys.size(); ++i)
    if (kSaveKeys[i].kind == KeyKind::Flag) v[i] = static_cast<double>(r.get(1));
  const bool negative = r.get(1) != 0;
  for (size_t i = 0; i < kSaveKeys.size(); ++i) {
    if (kSaveKeys[i].kind != KeyKind::Whole) continue;
    const auto u = r.getGolomb(golombOrder(kSaveKeys[i].name));
    if (!u || *u > (negative ? 0xFFFFFFFFull : 0x7FFFFFFFull)) return TransferError::Damaged;
    v[i] = static_cast<double>(negative ? unzigzag(*u) : static_cast<int64_t>(*u));
  }
  std::optional<double> previous;
  for (size_t i = 0; i < kSaveKeys.size(); ++i) {
    if (kSaveKeys[i].kind != KeyKind::Time) continue;
    double t = std::numeric_limits<double>::quiet_NaN();
    switch (r.get(2)) {
      case kAbsent:
        break;
      case kSeconds32:
        t = static_cast<double>(r.get(32));
        break;
      case kRelative: {
        const auto u = r.getGolomb();
        if (!u || !previous || !wholeSeconds(*previous)) return TransferError::Damaged;
        t = static_cast<double>(static_cast<int64_t>(*previous) + unzigzag(*u));
        if (!wholeSeconds(t)) return TransferError::Damaged;
        break;
      }
      default:
        t = doubleOf(r.get(64));
        if (std::isnan(t)) return TransferError::Damaged;  // absent has its own tag
        break;
    }
    v[i] = t;
    previous = t;
  }
  if (!r.ok()) return TransferError::Damaged;
  // What is left is the padding: zeros, less than one group.
  const size_t left = body - r.at();
  if (left >= static_cast<size_t>(kGroupBits)) return TransferError::Damaged;
  for (size_t i = 0; i < left; ++i)
    if (r.get(1) != 0) return TransferError::Damaged;
  return v;
}

const char* transferErrorKey(TransferError error) {
  switch (error) {
    case TransferError::Empty:
      return "empty";
    case TransferError::BadCharacter:
      return "badCharacter";
    case TransferError::WrongLength:
      return "wrongLength";
    case TransferError::WrongChecksum:
      return "wrongChecksum";
    case TransferError::WrongVersion:
      return "wrongVersion";
    case TransferError::Damaged:
      return "damaged";
  }
  return "damaged";
}

const char* transferErrorReason(TransferError error) {
  switch (error) {
    case TransferError::Empty:
      return "the transfer code is empty";
    case TransferError::BadCharacter:
      return "the transfer code has a character that no code uses";
    case TransferError::WrongLength:
      return "the transfer code is not of a code's length";
    case TransferError::WrongChecksum:
      return "the transfer code does not match its checksum (mistyped or damaged)";
    case TransferError::WrongVersion:
      return "the transfer code is of a version this game does not read";
    case TransferError::Damaged:
      return "the transfer code is damaged";
  }
  return "the transfer code is damaged";
}

}  // namespace pomrin
