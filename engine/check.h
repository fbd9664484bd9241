#pragma once
// POMRIN_ASSERT: a programmer's mistake stops the program, in every build (a contract
// that only holds in Debug is not a contract). Content and runtime faults are not
// asserted: they are handled where they enter (see CONVENTIONS.md).

namespace pomrin {

// Prints the failed condition, the message and the place to standard error, then aborts.
[[noreturn]] void assertFailed(const char* condition, const char* message, const char* file,
                               int line);

}  // namespace pomrin

#define POMRIN_ASSERT(condition, message) \
  ((condition) ? static_cast<void>(0)     \
               : ::pomrin::assertFailed(#condition, message, __FILE__, __LINE__))
