#pragma once
// Conversion of a number's bytes to an integer or a real. Failures throw
// pdf::Error naming the bytes: ... "invalid syntax" or ... "value out of range".

#include <cstdint>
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
// Decimal real: sign, digits, point and exponent in the usual notation.
// Underflow gives zero; overflow is out of range.
double to_real(std::string_view bytes);

}  // namespace pdf::syntax
