/*
 * Decodes RunLengthDecode data one length byte at a time, checking the output size against limit
 * before each append so no run grows the output past it.
 */
#include "platform/pdf/filters/run_length.h"

#include "platform/pdf/object/error.h"

namespace pdf::filters {

std::string decode_run_length(std::string_view data, std::size_t limit) {
  std::string out;
  std::size_t i = 0;
  for (;;) {
    // Empty input, or data without the 128 marker, ends here.
    if (i >= data.size()) throw Error("EOF");
    const auto length = static_cast<unsigned char>(data[i++]);
    if (length == 128) return out;
    if (length < 128) {
      const std::size_t count = length + 1u;
      if (data.size() - i < count) throw Error("EOF");
      check_decoded_size(out.size() + count, limit);
      out.append(data.substr(i, count));
      i += count;
    } else {
      if (i >= data.size()) throw Error("EOF");
      const std::size_t count = 257u - length;
      check_decoded_size(out.size() + count, limit);
      out.append(count, data[i++]);
    }
  }
}

}  // namespace pdf::filters
