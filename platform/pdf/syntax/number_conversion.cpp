/*
 * Converts number tokens to values, throwing Error with the token and a reason on failure.
 * to_integer checks the sign and digits itself before std::from_chars, which rejects a leading
 * plus, so that syntax and overflow get separate messages. digits_to_integer returns nothing
 * instead of throwing. to_real checks the grammar before strtod.
 */
#include "platform/pdf/syntax/number_conversion.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/pdf/object/error.h"
#include "platform/pdf/syntax/byte_class.h"

namespace pdf::syntax {

namespace {

[[noreturn]] void fail(std::string_view bytes, std::string_view reason) {
  throw Error("Number \"" + std::string(bytes) + "\": " + std::string(reason));
}

// [+-]? digits* (. digits*)? (e [+-]? digits+)? with a digit in the mantissa.
bool is_real_syntax(std::string_view s) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t mantissa_digits = 0;
  while (i < s.size() && is_digit(s[i])) ++i, ++mantissa_digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && is_digit(s[i])) ++i, ++mantissa_digits;
  }
  // .5 and 1. pass, but . and -e3 fail; only a lowercase e starts an exponent.
  if (mantissa_digits == 0) return false;
  if (i < s.size() && s[i] == 'e') {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t exponent_digits = 0;
    while (i < s.size() && is_digit(s[i])) ++i, ++exponent_digits;
    if (exponent_digits == 0) return false;
  }
  return i == s.size();
}

}  // namespace

std::int64_t to_integer(std::string_view bytes) {
  std::string_view digits = bytes;
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  if (digits.empty() || (digits.front() == '-' && digits.size() == 1)) fail(bytes, "invalid syntax");
  for (std::size_t i = digits.front() == '-' ? 1 : 0; i < digits.size(); ++i)
    if (!is_digit(digits[i])) fail(bytes, "invalid syntax");
  std::int64_t value = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error == std::errc::result_out_of_range) fail(bytes, "value out of range");
  if (error != std::errc() || end != digits.data() + digits.size()) fail(bytes, "invalid syntax");
  return value;
}

std::optional<std::int64_t> digits_to_integer(std::string_view digits) {
  std::int64_t value = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Empty text, bytes from_chars leaves unconsumed, or an int64 overflow give nothing.
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

double to_real(std::string_view bytes) {
  if (!is_real_syntax(bytes)) fail(bytes, "invalid syntax");
  std::string text(bytes);  // strtod needs a terminated string
  errno = 0;
  double value = std::strtod(text.c_str(), nullptr);
  // Only overflow to infinity fails; an underflow that sets ERANGE returns strtod's small value.
  if (errno == ERANGE && std::isinf(value)) fail(bytes, "value out of range");
  return value;
}

}  // namespace pdf::syntax
