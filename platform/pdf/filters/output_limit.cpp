/*
 * Shared bounds for decoders: check_decoded_size throws the size error, grow_output grows a buffer
 * geometrically up to the limit, and finish_output trims it when decoding ends.
 */
#include "platform/pdf/filters/output_limit.h"

#include <algorithm>

#include "platform/pdf/object/error.h"

namespace pdf::filters {

void check_decoded_size(std::size_t size, std::size_t limit) {
  if (size > limit) {
    throw Error("Decoded stream data too large (over " + std::to_string(limit) + " bytes)");
  }
}

void grow_output(std::string& out, std::size_t needed, std::size_t limit) {
  if (needed <= out.size()) return;
  check_decoded_size(needed, limit);
  // A size above half the limit jumps straight to the limit: with limit 4096 and size 3000, the
  // result is 4096.
  std::size_t doubled = out.size() > limit / 2 ? limit : out.size() * 2;
  out.resize(std::min(limit, std::max({needed, doubled, std::size_t{4096}})));
}

void finish_output(std::string& out, std::size_t produced) {
  out.resize(produced);
  // The copy is made only when the spare room exceeds the bytes in use.
  if (out.capacity() - produced > produced) out.shrink_to_fit();
}

}  // namespace pdf::filters
