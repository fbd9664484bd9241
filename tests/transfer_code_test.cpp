// The transfer code: every key of the record survives a round trip exactly; a code a
// player can copy by hand; every mistyped, truncated, damaged or foreign code is
// refused and leaves the record byte for byte as it was.
#include "shell/transfer_code.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "test_support.h"

namespace pomrin {
namespace {

namespace fs = std::filesystem;
// Exercises the encoder and decoder directly, then through a scenario runner with a save on disk.
// Records built by valuesOf become text in encodeTransferCode and come back from
// decodeTransferCode as either values or a TransferError, and expectSame compares both ends.
// Refusals start from one valid code and alter it, with the saved files and the runner's state
// held against snapshots taken beforehand. Values stand in the order of kSaveKeys, so a key is
// found by its place there, and an absent time is held as NaN.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// A character's place here is its five-bit value: '2' is 0, 'A' is 8 and 'Z' is 31. The tests
// below compute with these places, so the order matters as much as the set.
constexpr std::string_view kAlphabet = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";

// An unknown name marks the test as failed but still returns a usable index, so the caller carries
// on with the first key.
size_t indexOf(std::string_view name) {
  for (size_t i = 0; i < kSaveKeys.size(); ++i)
    if (name == kSaveKeys[i].name) return i;
  ADD_FAILURE() << "no key " << name;
  return 0;
}

// Values of a record, from a list of key = value (every other key 0, or absent times).
TransferValues valuesOf(std::initializer_list<std::pair<const char*, double>> set) {
  TransferValues v{};
  for (size_t i = 0; i < kSaveKeys.size(); ++i)
    v[i] = kSaveKeys[i].kind == KeyKind::Time ? kNaN : 0;
  // Applied after the defaults and in list order, so a key named twice keeps its last value.
  for (const auto& [k, value] : set) v[indexOf(k)] = value;
  return v;
}

// NaN never equals itself, so an absent time has to be recognised by isnan on both sides.
// Everything else is compared by bit pattern, which is stricter than ==: 0.0 and -0.0 count as
// different.
void expectSame(const TransferValues& a, const TransferValues& b) {
  for (size_t i = 0; i < a.size(); ++i) {
    SCOPED_TRACE(kSaveKeys[i].name);
    if (std::isnan(a[i])) {
      EXPECT_TRUE(std::isnan(b[i])) << b[i];
    } else {
      EXPECT_EQ(std::bit_cast<uint64_t>(a[i]), std::bit_cast<uint64_t>(b[i]))
          << a[i] << " became " << b[i];
    }
  }
}

bool wellFormed(const std::string& code) {
  for (size_t i = 0; i < code.size(); ++i) {
    if (i % 5 == 4) {
      if (code[i] != '-') return false;
    } else if (kAlphabet.find(code[i]) == std::string_view::npos) {
      return false;
    }
  }
  // A complete last group leaves remainder 4, as the 9 characters of "ABCD-EFGH" do. The empty
  // string (0), a trailing hyphen (5 characters, 0) and a cut group (8 characters, 3) fail here.
  return code.size() % 5 == 4;
}

// A file that cannot be opened reads as the empty string, so one that is absent both before and
// after an action compares equal.
std::string bytesOf(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// [SECTION] Round trips

TEST(TransferCode, EveryKeyComesBackExactlyAndGameRecordsFitFortyCharacters) {
  // Flags are gathered by kind, so one added to kSaveKeys joins the fullest record without an edit
  // here.
  std::vector<std::pair<const char*, double>> allFlags;
  for (const SaveKey& k : kSaveKeys)
    if (k.kind == KeyKind::Flag) allFlags.emplace_back(k.name, 1);
  TransferValues finished = valuesOf({{"lev", 6},
                                      {"expp", 412},
                                      {"exppp", 38},
                                      {"mod", 14},
                                      {"gen", 5},
                                      {"cu", 3},
                                      {"pa", 2},
                                      {"co", 1},
                                      {"endn", 9},
                                      {"num", 20},
                                      {"count", 95},
                                      {"cp", 4},
                                      {"mcunt", 7},
                                      {"oldtime", 1'798'230'000},
                                      {"ct", 1'798'228'800}});
  for (const auto& [k, v] : allFlags) finished[indexOf(k)] = v;
  struct Case {
    const char* name;
    TransferValues values;
    bool madeByTheGame;  // a record that play makes: its code fits 40 characters
  };
  // The stamp ct lies 1,200 before oldtime in the finished record and 9,999 after it in the
  // cool-down case, so a difference of either sign has to survive.
  const Case cases[] = {
      {"a fresh record", valuesOf({}), true},
      {"the first day",
       valuesOf({{"ft", 1},
                 {"lev", 1},
                 {"expp", 30},
                 {"mod", 2},
                 {"gen", 1},
                 {"num", 12},
                 {"count", 75},
                 {"oldtime", 1'798'230'000},
                 {"ct", 1800}}),
       true},
      {"every ending seen, every flag set", finished, true},
      {"cool-down start after the last visit",
       valuesOf({{"oldtime", 1'798'230'000}, {"ct", 1'798'239'999}}), true},
      {"whole numbers at both ends of 32 bits",
       valuesOf({{"lev", std::numeric_limits<int32_t>::max()},
                 {"count", std::numeric_limits<int32_t>::min()},
                 {"cp", -1}}),
       false},
      {"time stamps no game writes",
       valuesOf({{"oldtime", -1e300}, {"ct", std::numeric_limits<double>::infinity()}}), false},
      {"a fractional and a negative time stamp", valuesOf({{"oldtime", 12.5}, {"ct", -3}}), false},
      {"only the second time stamp", valuesOf({{"ct", 1800}}), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string code = encodeTransferCode(c.values);
    EXPECT_TRUE(wellFormed(code)) << code;
    if (c.madeByTheGame) {
      // Hyphens are not counted: 40 characters are ten groups, or 49 characters with the nine
      // hyphens.
      size_t letters = 0;
      for (char ch : code) letters += ch != '-';
      EXPECT_LE(letters, 40u) << code;
    }
    const auto decoded = decodeTransferCode(code);
    ASSERT_TRUE(std::holds_alternative<TransferValues>(decoded)) << code;
    expectSame(c.values, std::get<TransferValues>(decoded));

    // Into a record on disk and out again: the record reads every value back.
    test::TempDir dir;
    {
      // The braces end this record's life before the folder is opened again, so the values below
      // are read by a new object and not by the one that wrote them.
      SaveRecord so(SaveStore::open(dir.str()));
      // In a fresh record lev and m9 are both 0, so applying it has to overwrite with zeros too,
      // not just with the values that are set.
      so.setInt(key::lev, 3);  // replaced
      so.setFlag("m9", true);  // replaced
      ASSERT_TRUE(applyTransferValues(so, std::get<TransferValues>(decoded)));
    }
    SaveRecord back(SaveStore::open(dir.str()));
    expectSame(c.values, transferValuesOf(back));
    EXPECT_EQ(encodeTransferCode(transferValuesOf(back)), code);
  }
}

TEST(TransferCode, AsAPlayerTypesItCaseSpacesAndFullWidthFormsDoNotMatter) {
  const TransferValues v = valuesOf({{"lev", 4}, {"m3", 1}, {"oldtime", 1'798'230'000}});
  const std::string code = encodeTransferCode(v);
  std::string lower, spaced, fullWidth;
  for (char c : code) {
    // The cast matters because std::tolower is undefined for negative values, which a plain char
    // can hold.
    lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    spaced += c == '-' ? std::string("  ") : std::string(1, c);
    if (c == '-') {
      fullWidth += "ー";  // the long-vowel mark a Japanese keyboard gives for a hyphen
    } else {
      // Full-width forms lie 0xFEE0 above ASCII, and the next three lines write one as three UTF-8
      // bytes: 'A' (0x41) becomes U+FF21, written EF BC A1.
      const char32_t wide = static_cast<char32_t>(c) + 0xFEE0;
      fullWidth += static_cast<char>(0xE0 | (wide >> 12));
      fullWidth += static_cast<char>(0x80 | ((wide >> 6) & 0x3F));
      fullWidth += static_cast<char>(0x80 | (wide & 0x3F));
    }
  }
  for (const std::string& typed : {lower, spaced, fullWidth, " " + code + " "}) {
    SCOPED_TRACE(typed);
    const auto decoded = decodeTransferCode(typed);
    ASSERT_TRUE(std::holds_alternative<TransferValues>(decoded));
    expectSame(v, std::get<TransferValues>(decoded));
  }
}

// [SECTION] Refusals

// A code whose last characters are chosen again so that its checksum matches: what a
// code of another version, or one damaged inside, looks like to the reader.
std::string withGoodChecksum(std::string code, TransferError wanted) {
  const size_t n = code.size();
  // Each five bits of tail choose one character, the lowest bits the last one: tail 33 ends the
  // code in "2233". The code must end in a whole group, or a hyphen would be overwritten.
  for (uint32_t tail = 0; tail < (1u << 20); ++tail) {
    // The last four characters (20 bits) hold the checksum and a little padding.
    for (int i = 0; i < 4; ++i) code[n - 1 - i] = kAlphabet[(tail >> (5 * i)) & 31];
    const auto d = decodeTransferCode(code);
    // Endings that decode to a record or fail for another reason are passed over.
    if (const auto* e = std::get_if<TransferError>(&d); e && *e == wanted) return code;
  }
  ADD_FAILURE() << "no code found";
  return code;
}

TEST(TransferCode, EveryRefusedCodeGivesItsErrorAndLeavesTheRecordAsItWas) {
  const std::string good = encodeTransferCode(
      valuesOf({{"ft", 1}, {"lev", 2}, {"count", 300}, {"m5", 1}, {"oldtime", 1'798'230'000}}));
  std::string otherVersion = good;
  // Adding 8 changes only the upper two of the five bits, and the remainder keeps the place inside
  // the alphabet: '2' (0) becomes 'A' (8), 'S' (24) becomes '2'.
  otherVersion[0] = kAlphabet[(kAlphabet.find(good[0]) + 8) % 32];  // the version's bits
  std::string zeroed = good;
  // The last hyphen and group stay as they are, since withGoodChecksum chooses that group again.
  for (size_t i = 2; i + 5 < zeroed.size(); ++i)
    if (zeroed[i] != '-') zeroed[i] = '2';  // runs of zero bits: no whole number ends
  std::string oneTypo = good;
  // Index 7 is the third character of the second group, so no hyphen is hit, and choosing between
  // A and B guarantees a real change.
  oneTypo[7] = oneTypo[7] == 'A' ? 'B' : 'A';
  std::string swapped = good;
  std::swap(swapped[5], swapped[6]);
  // Swapping two equal characters changes nothing, so another neighbour is tried.
  if (swapped == good) std::swap(swapped[5], swapped[7]);
  struct Case {
    const char* name;
    std::string code;
    TransferError error;
  };
  // Cutting five characters removes a hyphen and a whole group, which the checksum finds; cutting
  // one leaves a group of three, refused for its length. A single group is whole but still too
  // short.
  const std::vector<Case> cases = {
      {"nothing typed", "", TransferError::Empty},
      {"only separators", " - - ", TransferError::Empty},
      {"a zero, which no code has", "0" + good.substr(1), TransferError::BadCharacter},
      {"a letter O", "O" + good.substr(1), TransferError::BadCharacter},
      {"a one", "1" + good.substr(1), TransferError::BadCharacter},
      {"punctuation", good + "!", TransferError::BadCharacter},
      {"the last group missing", good.substr(0, good.size() - 5), TransferError::WrongChecksum},
      {"one character missing", good.substr(0, good.size() - 1), TransferError::WrongLength},
      {"one group only", good.substr(0, 4), TransferError::WrongLength},
      {"a group too many", good + "-2222", TransferError::WrongChecksum},
      {"one character mistyped", oneTypo, TransferError::WrongChecksum},
      {"two characters swapped", swapped, TransferError::WrongChecksum},
      {"another version", withGoodChecksum(otherVersion, TransferError::WrongVersion),
       TransferError::WrongVersion},
      {"damaged inside, checksum good", withGoodChecksum(zeroed, TransferError::Damaged),
       TransferError::Damaged},
  };
  test::TempDir dir;
  ScenarioRunner r(test::runnerOptions(dir.str()));
  // These values differ from those in good, so even a partly imported record would show.
  test::ok(r, "set lev 5");
  test::ok(r, "set m8 true");
  const fs::path file = dir.path() / "save.sqlite3";
  // SQLite in write-ahead mode puts new data in the -wal file first, so the main file alone could
  // look unchanged after a write.
  const std::string before = bytesOf(file), walBefore = bytesOf(file.string() + "-wal");
  const std::string stateBefore = r.exec("state");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ": " + c.code);
    // An altered code that happened to equal the valid one would be imported over the record, so
    // the test stops here first.
    ASSERT_NE(c.code, good);
    const auto decoded = decodeTransferCode(c.code);
    ASSERT_TRUE(std::holds_alternative<TransferError>(decoded));
    EXPECT_EQ(std::get<TransferError>(decoded), c.error);
    EXPECT_EQ(r.exec("transfer import " + c.code),
              std::string("error: ") + transferErrorReason(c.error));
    EXPECT_EQ(bytesOf(file), before);
    EXPECT_EQ(bytesOf(file.string() + "-wal"), walBefore);
    EXPECT_EQ(r.exec("state"), stateBefore);
  }
}

// Every single mistyped character anywhere in a code is refused: none reads as another
// record.
TEST(TransferCode, NoSingleMistypedCharacterIsAccepted) {
  const std::string good =
      encodeTransferCode(valuesOf({{"lev", 3}, {"cu", 2}, {"oldtime", 1'798'230'000}}));
  int tried = 0;
  for (size_t i = 0; i < good.size(); ++i) {
    if (good[i] == '-') continue;
    // Each position gets its 31 other characters, so a code of 20 characters means 620 decodes.
    // Which error comes back is left open.
    for (char c : kAlphabet) {
      if (c == good[i]) continue;
      std::string typo = good;
      typo[i] = c;
      EXPECT_TRUE(std::holds_alternative<TransferError>(decodeTransferCode(typo))) << typo;
      ++tried;
    }
  }
  // Fails if the loops tried nothing, as with an empty code, when the test would otherwise pass
  // unchecked.
  EXPECT_GT(tried, 0);
}

// [SECTION] Through the runner

TEST(TransferCode, TheRunnerCarriesARecordToAnotherDevice) {
  // Two folders play the two devices, and only the string code passes between them.
  test::TempDir from, to;
  std::string code;
  {
    ScenarioRunner r(test::runnerOptions(from.str()));
    test::ok(r, "tick 16");
    for (const char* s : {"set ft true", "set lev 4", "set m8 true", "set m17 true", "set endn 2",
                          "set count 930", "set oldtime 1700000100", "set ct 1800"})
      test::ok(r, s);
    code = r.exec("transfer export");
    EXPECT_TRUE(wellFormed(code)) << code;
  }
  ScenarioRunner r(test::runnerOptions(to.str()));
  test::ok(r, "set lev 1");
  test::ok(r, "set m3 true");  // not in the code: replaced by false
  test::ok(r, "transfer import " + code);
  // Compares the whole record at once, including ct and endn, which the single checks below leave
  // out.
  EXPECT_EQ(r.exec("transfer export"), code);
  const auto save = test::query(r, "state")["save"];
  EXPECT_EQ(save["lev"], 4);
  EXPECT_EQ(save["m17"], true);
  EXPECT_EQ(save["m3"], false);
  EXPECT_EQ(save["count"], 930);
  EXPECT_EQ(save["oldtime"], 1700000100);
  EXPECT_EQ(r.exec("transfer"), "error: transfer takes export or import CODE");
}

}  // namespace
}  // namespace pomrin
