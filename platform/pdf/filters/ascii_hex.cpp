#include "platform/pdf/filters/ascii_hex.h"

#include "platform/pdf/filters/white_space.h"
#include "platform/pdf/object/error.h"

namespace pdf::filters {
namespace {

int hex_digit_value(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The byte as a character of that code, UTF-8 encoded.
std::string as_character(unsigned char c) {
  if (c < 0x80) return std::string(1, static_cast<char>(c));
  return {static_cast<char>(0xC0 | c >> 6), static_cast<char>(0x80 | (c & 0x3F))};
}

}  // namespace

std::string decode_ascii_hex(std::string_view data) {
  std::string out;
  out.reserve(data.size() / 2 + 1);
  int high = -1;  // the first digit of a pair, while it waits for the second
  for (const char byte : data) {
    const auto c = static_cast<unsigned char>(byte);
    if (c == '>') {
      if (high >= 0) out.push_back(static_cast<char>(high << 4));
      return out;
    }
    if (is_filter_white_space(c)) continue;
    const int value = hex_digit_value(c);
    if (value < 0) throw Error("Invalid ascii hex character (" + as_character(c) + ")");
    if (high < 0) {
      high = value;
    } else {
      out.push_back(static_cast<char>(high << 4 | value));
      high = -1;
    }
  }
  throw Error("EOF");
}

}  // namespace pdf::filters
