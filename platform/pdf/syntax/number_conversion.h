#pragma once
// Conversion of a number's bytes to an integer or a real. Failures throw
// pdf::Error naming the bytes: ... "invalid syntax" or ... "value out of range".

#include <cstdint>
#include <optional>
#include <string_view>

namespace pdf::syntax {

// Whether a scanned number is written as a real: it holds a point or an
// exponent. (A plain loop: find_first_of calls memchr once per byte.)
inline bool written_as_real(std::string_view bytes) {
  for (char c : bytes)
    if (c == '.' || c == 'e') return true;
  return false;
}

// Decimal integer: an optional sign, then one or more digits.
std::int64_t to_integer(std::string_view bytes);
// A non-empty run of decimal digits, leading zeros allowed, however long;
// nothing when its value exceeds the largest 64-bit integer. For digit runs
// matched by a pattern, where the caller decides what a value too large means.
std::optional<std::int64_t> digits_to_integer(std::string_view digits);
// Decimal real: sign, digits, point and exponent in the usual notation.
// Underflow gives zero; overflow is out of range.
double to_real(std::string_view bytes);

}  // namespace pdf::syntax
