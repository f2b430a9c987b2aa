#pragma once
// LZW data as LZWDecode stores it (ISO 32000-1, 7.4.4).

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/pdf/filters/output_limit.h"

namespace pdf::filters {

// Codes of 9 to 12 bits, most significant bit first; 256 clears the table and
// 257 ends the data. With `early_change` the code length grows one code before
// the table reaches the next power of two. A full table (4096 entries) takes
// no more entries until the next clear code. Throws pdf::Error: "unexpected
// EOF" when the data ends before code 257, "lzw: invalid code" for a code
// beyond the next free entry, and the size error beyond `limit` bytes.
std::string decode_lzw(std::string_view data, bool early_change, std::size_t limit = max_decoded_size);

}  // namespace pdf::filters
