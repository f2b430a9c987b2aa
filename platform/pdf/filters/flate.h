#pragma once
// zlib-wrapped deflate data (RFC 1950, RFC 1951), as FlateDecode stores it.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/pdf/filters/output_limit.h"

namespace pdf::filters {

// Checks the zlib header, then inflates. The header's faults are errors
// ("unexpected EOF", "zlib: invalid header", "zlib: invalid dictionary"); a
// preset dictionary whose identifier is 1 (the Adler-32 of no bytes) is taken
// as no dictionary. Damage after the header (corrupt or truncated deflate data,
// a wrong Adler-32) is tolerated as many PDF writers produce it: the result is
// what inflated before the fault. Bytes after the deflate data are ignored.
// Throws pdf::Error; output beyond `limit` bytes is refused.
std::string inflate_zlib(std::string_view data, std::size_t limit = max_decoded_size);

}  // namespace pdf::filters
