#pragma once
// ASCII85Decode (ISO 32000-1, 7.4.3).

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/pdf/filters/output_limit.h"

namespace pdf::filters {

// Groups of five base-85 digits ('!' to 'u') give four bytes (the value modulo
// 2^32); 'z' opening a group gives four zero bytes; "~>" ends the data and
// white space is skipped anywhere. A last group of n digits (2 to 4) is padded
// with 'u' and gives n - 1 bytes, a last group of one digit gives nothing;
// this holds too when the data simply ends without "~>". Any other byte, 'z'
// inside a group and '~' without '>' throw pdf::Error "Invalid code
// encountered".
std::string decode_ascii85(std::string_view data, std::size_t limit = max_decoded_size);

}  // namespace pdf::filters
