#pragma once
// The white space that the ASCII filters skip: NUL, tab, line feed, form feed,
// carriage return and space (ISO 32000-1, table 1).

namespace pdf::filters {

constexpr bool is_filter_white_space(unsigned char c) {
  return c == 0 || c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ';
}

}  // namespace pdf::filters
