#pragma once
// Conversion of a number's bytes to an integer or a real. Failures throw
// pdf::Error naming the bytes: ... "invalid syntax" or ... "value out of range".

#include <cstdint>
#include <string_view>

namespace pdf::syntax {

// Decimal integer: an optional sign, then one or more digits.
std::int64_t to_integer(std::string_view bytes);
// Decimal real: sign, digits, point and exponent in the usual notation.
// Underflow gives zero; overflow is out of range.
double to_real(std::string_view bytes);

}  // namespace pdf::syntax
