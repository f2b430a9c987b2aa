#pragma once
// Readers of the small values a page dictionary holds: dates, rectangles, and
// numbers taken as integers.

#include <cstdint>
#include <string_view>

#include "platform/pdf/model/page.h"
#include "platform/pdf/object/object.h"

namespace pdf::model {

// The first "D", white space, ":", white space and fourteen digits in the
// text, then an optional sign, two-digit hours, an apostrophe and two-digit
// minutes. Throws "Invalid date string (%s)" when there is no such place.
Date read_date(std::string_view text);

// Exactly four numbers, taken as found (neither followed nor resolved).
// Throws "Invalid rectangle array, len != 4" or "Not a number".
Rectangle read_rectangle(const Array& array);

// An integer as it is, a real truncated toward zero (saturated at the ends of
// the 64-bit range, 0 for NaN). Anything else throws "Not a number".
std::int64_t integer_from_number(const Object* object);

}  // namespace pdf::model
