/*
 * Decodes ASCII85 by building each group's value digit by digit in a 64-bit accumulator and
 * emitting four bytes for every five digits. 'z' and the "~>" end are handled inline, and a short
 * last group is completed after the loop.
 */
#include "platform/pdf/filters/ascii85.h"

#include <cstdint>

#include "platform/pdf/filters/white_space.h"
#include "platform/pdf/object/error.h"

namespace pdf::filters {
namespace {

[[noreturn]] void invalid_code() { throw Error("Invalid code encountered"); }

// Appends the first `count` bytes of a group's value, most significant first.
void append_group(std::uint64_t value, int count, std::string& out) {
  // Five digits can reach 85^5 - 1 = 4437053124, above 2^32; "uuuuu" thus gives 0x08780EC4.
  const auto word = static_cast<std::uint32_t>(value);  // modulo 2^32
  const char group[4] = {static_cast<char>(word >> 24), static_cast<char>(word >> 16), static_cast<char>(word >> 8),
                         static_cast<char>(word)};
  out.append(group, static_cast<std::size_t>(count));
}

// A last group of 2 to 4 digits, padded with the highest digit.
void append_partial_group(std::uint64_t value, int digits, std::string& out) {
  if (digits < 2) return;
  // Each missing digit counts as 84 ('u'): "Bla" becomes "Blauu" and gives its first two bytes,
  // "is".
  for (int i = digits; i < 5; ++i) value = value * 85 + 84;
  append_group(value, digits - 1, out);
}

}  // namespace

std::string decode_ascii85(std::string_view data, std::size_t limit) {
  std::string out;
  // At most four bytes per five digits plus a partial group, but never more than limit.
  out.reserve(data.size() / 5 * 4 + 4 > limit ? limit : data.size() / 5 * 4 + 4);
  std::uint64_t value = 0;
  int digits = 0;
  for (std::size_t i = 0; i < data.size(); ++i) {
    const auto c = static_cast<unsigned char>(data[i]);
    if (is_filter_white_space(c)) continue;
    if (c == '~') {
      std::size_t next = i + 1;
      while (next < data.size() && is_filter_white_space(static_cast<unsigned char>(data[next]))) ++next;
      // White space may sit between '~' and '>'; whatever follows "~>" is ignored.
      if (next == data.size() || data[next] != '>') invalid_code();
      break;
    }
    if (c == 'z') {
      if (digits != 0) invalid_code();
      check_decoded_size(out.size() + 4, limit);
      out.append(4, '\0');
      continue;
    }
    if (c < '!' || c > 'u') invalid_code();
    value = value * 85 + (c - '!');
    if (++digits == 5) {
      check_decoded_size(out.size() + 4, limit);
      append_group(value, 4, out);
      value = 0;
      digits = 0;
    }
  }
  append_partial_group(value, digits, out);
  return out;
}

}  // namespace pdf::filters
