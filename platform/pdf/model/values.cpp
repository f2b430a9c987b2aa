/*
 * Reads value forms the model shares: dates from string bytes, rectangles from four-number arrays,
 * and integers from numbers, truncating reals and clamping them to the int64 range.
 */
#include "platform/pdf/model/values.h"

#include <cmath>
#include <limits>

#include "platform/pdf/object/error.h"

namespace pdf::model {
namespace {

bool is_date_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// No checks here; callers first confirm the digits with digits_at.
std::int64_t digits(std::string_view text, std::size_t at, std::size_t count) {
  std::int64_t value = 0;
  for (std::size_t i = 0; i < count; ++i) value = value * 10 + (text[at + i] - '0');
  return value;
}

bool digits_at(std::string_view text, std::size_t at, std::size_t count) {
  // Checking the end first keeps the loop inside the text.
  if (at + count > text.size()) return false;
  for (std::size_t i = 0; i < count; ++i)
    if (!is_digit(text[at + i])) return false;
  return true;
}

// The position of the fourteen digits after "D", white space, ":", white
// space starting at `d`, or npos.
std::size_t date_digits_after(std::string_view text, std::size_t d) {
  // Starts past the 'D'; spaces may stand on both sides of the colon.
  std::size_t i = d + 1;
  while (i < text.size() && is_date_space(text[i])) ++i;
  if (i >= text.size() || text[i] != ':') return std::string_view::npos;
  ++i;
  while (i < text.size() && is_date_space(text[i])) ++i;
  return digits_at(text, i, 14) ? i : std::string_view::npos;
}

}  // namespace

Date read_date(std::string_view text) {
  std::size_t at = std::string_view::npos;
  // Each 'D' is tried in turn until one is followed by the colon and fourteen digits. For
  // "D:20240131235959Z", at is 2, giving 2024, 01, 31, 23, 59, 59 and offset sign 'Z'.
  // "2024-01-31" has no 'D' and throws.
  for (std::size_t d = text.find('D'); d != std::string_view::npos; d = text.find('D', d + 1)) {
    at = date_digits_after(text, d);
    if (at != std::string_view::npos) break;
  }
  if (at == std::string_view::npos) throw Error("Invalid date string (" + std::string(text) + ")");

  Date date;
  date.year = digits(text, at, 4);
  date.month = digits(text, at + 4, 2);
  date.day = digits(text, at + 6, 2);
  date.hour = digits(text, at + 8, 2);
  date.minute = digits(text, at + 10, 2);
  date.second = digits(text, at + 12, 2);
  std::size_t i = at + 14;
  // Without a sign, offset_sign keeps its default '+'.
  if (i < text.size() && (text[i] == '+' || text[i] == '-' || text[i] == 'Z')) date.offset_sign = text[i++];
  // Offset hours and minutes are each taken only when two digits stand there; the apostrophe
  // between them is optional, and anything after the minutes is ignored.
  if (digits_at(text, i, 2)) {
    date.offset_hours = digits(text, i, 2);
    i += 2;
  }
  if (i < text.size() && text[i] == '\'') ++i;
  if (digits_at(text, i, 2)) date.offset_minutes = digits(text, i, 2);
  return date;
}

Rectangle read_rectangle(const Array& array) {
  // The four numbers keep the array's order; corners are not reordered.
  if (array.elements.size() != 4) throw Error("Invalid rectangle array, len != 4");
  double n[4];
  for (std::size_t i = 0; i < 4; ++i) {
    const Object* e = array.elements[i];
    // Elements are not followed, so a reference counts as not a number.
    if (const auto* r = as<Real>(e)) {
      n[i] = r->value;
    } else if (const auto* k = as<Integer>(e)) {
      n[i] = static_cast<double>(k->value);
    } else {
      throw Error("Not a number");
    }
  }
  return Rectangle{n[0], n[1], n[2], n[3]};
}

std::int64_t integer_from_number(const Object* object) {
  if (const auto* k = as<Integer>(object)) return k->value;
  const auto* r = as<Real>(object);
  if (r == nullptr) throw Error("Not a number");
  // Truncation is toward zero: -2.7 becomes -2.
  const double v = std::trunc(r->value);
  // A NaN real gives 0.
  if (std::isnan(v)) return 0;
  // 2^63 is exactly representable; anything at or beyond it saturates.
  if (v >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
  // -2^63 itself is representable, so only values below it clamp to the minimum.
  if (v < -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(v);
}

}  // namespace pdf::model
