#pragma once
// Whole-number arithmetic that stops at the ends of its type instead of overflowing, and
// conversions from double that clamp into range (not-a-number gives 0). Counters and
// times that a stored record can drive go through these, so that no value a record may
// hold makes the game's arithmetic undefined.

#include <cstdint>
#include <limits>
#include <type_traits>

namespace pomrin {

template <typename T>
constexpr T satAdd(T a, T b) {
  static_assert(std::is_integral_v<T> && std::is_signed_v<T>);
  T r{};
  if (__builtin_add_overflow(a, b, &r))
    return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
  return r;
}

template <typename T>
constexpr T satSub(T a, T b) {
  static_assert(std::is_integral_v<T> && std::is_signed_v<T>);
  T r{};
  if (__builtin_sub_overflow(a, b, &r))
    return b < 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
  return r;
}

// The whole number of type T nearest to v toward zero, clamped to T's range.
template <typename T>
constexpr T clampTo(double v) {
  static_assert(std::is_integral_v<T> && std::is_signed_v<T>);
  if (v != v) return 0;
  // -2^(bits-1) is exact as a double; 2^(bits-1) is the first value past the top.
  constexpr double lo = static_cast<double>(std::numeric_limits<T>::min());
  if (v <= lo) return std::numeric_limits<T>::min();
  if (v >= -lo) return std::numeric_limits<T>::max();
  return static_cast<T>(v);
}

inline int clampToInt(double v) { return clampTo<int>(v); }
inline int64_t clampToInt64(double v) { return clampTo<int64_t>(v); }

}  // namespace pomrin
