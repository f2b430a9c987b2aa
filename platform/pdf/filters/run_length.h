#pragma once
// RunLengthDecode (ISO 32000-1, 7.4.5).

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/pdf/filters/output_limit.h"

namespace pdf::filters {

// Length byte 0-127: copy the next length + 1 bytes; 129-255: repeat the next
// byte 257 - length times; 128: end of data, the rest is ignored. Throws
// pdf::Error "EOF" when the data ends before 128 or inside a run.
std::string decode_run_length(std::string_view data, std::size_t limit = max_decoded_size);

}  // namespace pdf::filters
