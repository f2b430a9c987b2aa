#pragma once
// The searches and the scan that repair damaged cross-reference data.

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/pdf/reader/xref_map.h"

namespace pdf::reader {

// Start offset beyond the end: the last "xref" line in the 1000 bytes before
// the %%EOF marker at eof_marker (or the first 1000 bytes). The offset of
// the line break before it, or nothing.
std::optional<std::int64_t> locate_xref_line(std::string_view input, std::size_t eof_marker);

// No section where one should be: the last "xref" after a white-space byte
// other than NUL, anywhere in the input; the offset of "xref", or nothing.
std::optional<std::int64_t> find_last_xref_keyword(std::string_view input);

// The top-down scan: a map of every "N G obj" header of the input, earliest
// header winning among equal generations. Linear in the input.
XrefMap scan_object_headers(std::string_view input);

}  // namespace pdf::reader
