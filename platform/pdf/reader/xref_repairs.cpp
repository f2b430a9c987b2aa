#include "platform/pdf/reader/xref_repairs.h"

#include <limits>

#include "platform/pdf/syntax/byte_class.h"
#include "platform/pdf/syntax/number_conversion.h"

namespace pdf::reader {

namespace {

using syntax::is_digit;
using syntax::is_end_of_line;
using syntax::is_separator;
using syntax::is_white_space;

constexpr std::size_t kLocateWindow = 1000;
// From the object number's first digit to the "j" of "obj".
constexpr std::size_t kLongestHeader = 19;

}  // namespace

std::optional<std::int64_t> locate_xref_line(std::string_view input, std::size_t eof_marker) {
  std::size_t begin = eof_marker >= kLocateWindow ? eof_marker - kLocateWindow : 0;
  std::size_t end = eof_marker >= kLocateWindow ? eof_marker : std::min(input.size(), kLocateWindow);
  std::string_view window = input.substr(begin, end - begin);
  for (std::size_t at = window.rfind("xref"); at != std::string_view::npos;
       at = at == 0 ? std::string_view::npos : window.rfind("xref", at - 1)) {
    // After the keyword: separators that include a line break.
    bool break_after = false;
    for (std::size_t i = at + 4; i < window.size() && is_separator(window[i]) && !break_after; ++i)
      break_after = is_end_of_line(window[i]);
    if (!break_after) continue;
    // Before it: separators back to (and including) a line break.
    std::size_t line_break = std::string_view::npos;
    for (std::size_t i = at; i > 0 && is_separator(window[i - 1]); --i)
      if (is_end_of_line(window[i - 1])) line_break = i - 1;
    if (line_break != std::string_view::npos) return static_cast<std::int64_t>(begin + line_break);
  }
  return std::nullopt;
}

std::optional<std::int64_t> find_last_xref_keyword(std::string_view input) {
  for (std::size_t at = input.rfind("xref"); at != std::string_view::npos && at > 0;
       at = input.rfind("xref", at - 1)) {
    if (is_separator(input[at - 1])) return static_cast<std::int64_t>(at);
  }
  return std::nullopt;
}

XrefMap scan_object_headers(std::string_view input) {
  XrefMap map;
  for (std::size_t keyword = input.find("obj"); keyword != std::string_view::npos;
       keyword = input.find("obj", keyword + 1)) {
    // Walk back over: white-space (one or more), generation digits,
    // white-space (one or more), object number digits. The header is short,
    // so the walk never goes further back than its longest form.
    std::size_t floor = keyword + 3 > kLongestHeader ? keyword + 3 - kLongestHeader : 0;
    std::size_t i = keyword;
    bool nul_inside = false;
    auto back_over = [&](auto belongs) {
      std::size_t start = i;
      while (i > floor && belongs(input[i - 1])) {
        nul_inside = nul_inside || input[i - 1] == '\0';
        --i;
      }
      return start - i;
    };
    if (back_over(is_white_space) == 0) continue;
    std::size_t generation_end = i;
    if (back_over(is_digit) == 0) continue;
    std::size_t generation_begin = i;
    if (back_over(is_white_space) == 0) continue;
    std::size_t number_end = i;
    if (back_over(is_digit) == 0) continue;
    // A NUL between the numbers is no header for the object reader: skip it
    // rather than file an entry that can never be read.
    if (nul_inside) continue;
    if (i == floor && i > 0 && is_digit(input[i - 1])) continue;  // longer than a header can be
    std::int64_t number = syntax::to_integer(input.substr(i, number_end - i));
    std::int64_t generation = syntax::to_integer(input.substr(generation_begin, generation_end - generation_begin));
    map.record_at_offset(number, static_cast<std::int64_t>(i), generation);
  }
  return map;
}

}  // namespace pdf::reader
