#pragma once
// The transfer code (引き継ぎコード): the whole save record as a short text that a player
// copies by hand from one device to another. The same codec runs in every build, so a
// code made on the desktop opens in the browser and back.
//
// A code is groups of four characters from a 32-character alphabet without look-alikes
// (no 0/O, 1/I), shown with a hyphen between groups; on entry case, hyphens, spaces and
// full-width forms do not matter. It carries a version and a 16-bit checksum (CRC-16),
// so a mistyped, truncated or damaged code is refused and nothing changes.
//
// Packing (a bit stream, most significant bit first):
//   version 4 bits
//   the 27 flags, one bit each, in the order of kSaveKeys
//   one bit: whether any whole number is negative (then all are zigzag-mapped)
//   the 13 whole numbers as exponential-Golomb codes of an order fitted to each key (a
//   small number takes few bits: lev 0..5 takes 2-4 bits, expp below 400 up to 12)
//   the 2 time stamps, each a 2-bit tag: absent; whole seconds since 1970 in 32 bits;
//   whole seconds relative to the time before it (ct beside oldtime), exponential-Golomb;
//   or the stored number's 64 bits (a value no game writes: fractional, huge, infinite)
//   zero padding up to whole groups, then the checksum over the code's length and
//   everything before it.
// Every value is kept exactly as the game reads it: nothing is rounded.
// A fresh record takes 5 groups, a record with every ending seen and every picture open
// 10 (40 characters without the hyphens); only values no play gives (negative or far
// out of range) make a code longer.

#include <array>
#include <string>
#include <string_view>
#include <variant>

#include "shell/save_record.h"

namespace pomrin {

// The record as a code carries it: each key of kSaveKeys in its order, as the game reads
// it (a flag 0 or 1, a whole number, a time stamp in seconds or not-a-number).
using TransferValues = std::array<double, kSaveKeys.size()>;

// Why a code was refused.
enum class TransferError { Empty, BadCharacter, WrongLength, WrongChecksum, WrongVersion, Damaged };

// The values of a record, as the game reads them.
TransferValues transferValuesOf(const SaveRecord& record);
// The code of the values: groups of four joined by hyphens.
std::string encodeTransferCode(const TransferValues& values);
// The values of a code, or why it was refused.
std::variant<TransferValues, TransferError> decodeTransferCode(std::string_view code);
// Replaces every key of the record with the values and flushes once; true when the
// flush reached the file (see SaveRecord::flush).
bool applyTransferValues(SaveRecord& record, const TransferValues& values);

// The entry of a refusal's line in the transfer texts (assets/config/transfer.json).
const char* transferErrorKey(TransferError error);
// The runner's answer for a refusal (without "error: ").
const char* transferErrorReason(TransferError error);

}  // namespace pomrin
