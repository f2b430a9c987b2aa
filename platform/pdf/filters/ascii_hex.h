#pragma once
// ASCIIHexDecode (ISO 32000-1, 7.4.2).

#include <string>
#include <string_view>

namespace pdf::filters {

// Pairs of hexadecimal digits up to '>', white space skipped; an odd last
// digit stands for its high half. Throws pdf::Error: "EOF" without '>',
// "Invalid ascii hex character (%c)" for any other byte.
std::string decode_ascii_hex(std::string_view data);

}  // namespace pdf::filters
