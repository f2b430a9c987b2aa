#include "platform/pdf/reader/xref_loading.h"

#include <limits>
#include <unordered_set>

#include "platform/pdf/object/error.h"
#include "platform/pdf/reader/input_file.h"
#include "platform/pdf/reader/xref_repairs.h"
#include "platform/pdf/syntax/byte_class.h"
#include "platform/pdf/syntax/number_conversion.h"
#include "platform/pdf/syntax/tokenizer.h"
#include "platform/pdf/syntax/value_parser.h"

namespace pdf::reader {

namespace {

using syntax::is_digit;
using syntax::is_end_of_line;
using syntax::is_separator;

constexpr std::size_t kStartxrefWindow = 64;
constexpr std::size_t kSectionWindow = 20;
constexpr std::size_t kVersionWindow = 20;

constexpr auto kLargest = std::numeric_limits<std::int64_t>::max();

// An offset or generation: a digit run too long for 64 bits counts as the
// largest value, past any input and above any other generation.
std::int64_t saturating_decimal(std::string_view digits) {
  return syntax::digits_to_integer(digits).value_or(kLargest);
}

// The line [begin, end) ends with "<digits> sep+ <digits> sep+ <letter> sep*"
// (letter 0: no letter). Gives the two digit runs, unconverted: which of
// them is read, and how, is the line's kind's to say.
struct LineFields {
  std::string_view first;
  std::string_view second;
  char letter = 0;
};
std::optional<LineFields> match_line_end(std::string_view line, bool with_letter) {
  std::size_t end = line.size();
  while (end > 0 && is_separator(line[end - 1])) --end;
  LineFields fields;
  if (with_letter) {
    if (end == 0 || (line[end - 1] != 'n' && line[end - 1] != 'f')) return std::nullopt;
    fields.letter = line[end - 1];
    std::size_t letter = --end;
    while (end > 0 && is_separator(line[end - 1])) --end;
    if (end == letter) return std::nullopt;
  }
  std::size_t second_end = end;
  while (end > 0 && is_digit(line[end - 1])) --end;
  if (end == second_end) return std::nullopt;
  std::size_t second_begin = end;
  while (end > 0 && is_separator(line[end - 1])) --end;
  if (end == second_begin) return std::nullopt;
  std::size_t first_end = end;
  while (end > 0 && is_digit(line[end - 1])) --end;
  if (end == first_end) return std::nullopt;
  fields.first = line.substr(end, first_end - end);
  fields.second = line.substr(second_begin, second_end - second_begin);
  return fields;
}

}  // namespace

std::int64_t find_start_offset(std::string_view input, std::size_t eof_marker) {
  std::size_t begin = eof_marker >= kStartxrefWindow ? eof_marker - kStartxrefWindow : 0;
  std::size_t end = eof_marker >= kStartxrefWindow ? eof_marker : std::min(input.size(), kStartxrefWindow);
  std::string_view window = input.substr(begin, end - begin);
  for (std::size_t at = window.find("start"); at != std::string_view::npos; at = window.find("start", at + 1)) {
    std::size_t i = at + 5;
    if (window.substr(i).starts_with("xref")) {
      i += 4;
    } else if (window.substr(i).starts_with("ref")) {
      i += 3;
    } else {
      continue;
    }
    while (i < window.size() && is_separator(window[i])) ++i;
    std::size_t digits = i;
    while (i < window.size() && is_digit(window[i])) ++i;
    if (i > digits) return saturating_decimal(window.substr(digits, i - digits));
  }
  throw Error("Startxref not found");
}

PdfVersion find_version(std::string_view input) {
  auto version_at = [&](std::size_t at) -> std::optional<PdfVersion> {
    if (input.size() - at < 3 || !is_digit(input[at]) || input[at + 1] != '.' || !is_digit(input[at + 2]))
      return std::nullopt;
    return PdfVersion{input[at] - '0', input[at + 2] - '0'};
  };
  std::size_t head = input.substr(0, kVersionWindow).find("%PDF-");
  if (head != std::string_view::npos && head + 8 <= kVersionWindow) {
    if (auto version = version_at(head + 5)) return *version;
  }
  for (std::size_t at = input.find("PDF-"); at != std::string_view::npos; at = input.find("PDF-", at + 1)) {
    if (auto version = version_at(at + 4)) return *version;
  }
  throw Error("Version not found");
}

XrefLoader::XrefLoader(InputFile& file) : file_(file), input_(file.input_) {}

void XrefLoader::load() {
  std::size_t eof_marker = input_.rfind("%%EOF");
  if (eof_marker == std::string_view::npos) throw Error("EOF not found");
  std::int64_t start = find_start_offset(input_, eof_marker);
  if (start > static_cast<std::int64_t>(input_.size())) {
    auto located = locate_xref_line(input_, eof_marker);
    if (!located) throw Error("Repair: xref not found");
    start = *located;
  }
  Dictionary* trailer = read_section(start);
  file_.trailer_ = trailer;
  if (Object* stream_offset = trailer->get("XRefStm")) {
    auto* offset = as<Integer>(stream_offset);
    if (offset == nullptr) throw Error("XRefStm != int");
    read_xref_stream(offset->value);
  }
  follow_prev_chain(trailer, start);
  if (file_.map_.empty()) throw Error("Empty XREF table - Invalid");
  file_.version_ = find_version(input_);
}

void XrefLoader::follow_prev_chain(Dictionary* newest, std::int64_t start) {
  std::unordered_set<std::int64_t> visited{start};
  Dictionary* section = newest;
  for (;;) {
    auto* prev = as<Integer>(section->get("Prev"));
    if (prev == nullptr || !visited.insert(prev->value).second) return;
    try {
      section = read_section(prev->value);
    } catch (const Error&) {
      return;  // an unreadable older section ends the chain silently
    }
    if (section == nullptr) return;
  }
}

Dictionary* XrefLoader::read_section(std::int64_t offset) {
  auto size = static_cast<std::int64_t>(input_.size());
  std::string_view window;
  if (offset >= 0 && offset < size) window = input_.substr(static_cast<std::size_t>(offset), kSectionWindow);
  if (syntax::find_object_header(window, 0, window.size())) return read_xref_stream(offset);
  if (window.find("xref") != std::string_view::npos) return read_table(static_cast<std::size_t>(offset));
  if (!marker_table_) {
    marker_table_ = find_last_xref_keyword(input_);
    if (!marker_table_) throw Error("xref not found ");
  }
  // Reading the same repaired table again would only record its entries again.
  if (marker_table_read_) return nullptr;
  marker_table_read_ = true;
  return read_table(static_cast<std::size_t>(*marker_table_));
}

Dictionary* XrefLoader::read_table(std::size_t offset) {
  XrefMap& map = file_.map_;
  std::size_t position = offset;
  while (position < input_.size() && !is_end_of_line(input_[position])) ++position;  // the "xref" line
  bool in_subsection = false;
  // The object number of the next entry; none past the largest 64-bit number.
  std::optional<std::int64_t> current;
  for (;;) {
    while (position < input_.size() && syntax::is_white_space(input_[position])) ++position;
    std::size_t line_end = position;
    while (line_end < input_.size() && !is_end_of_line(input_[line_end])) ++line_end;
    if (line_end >= input_.size()) throw Error("EOF");
    std::string_view line = input_.substr(position, line_end - position);
    if (auto subsection = match_line_end(line, false)) {
      // The count is never used, so any digit run will do. A first number
      // too large for 64 bits names no object: the entries under it record
      // nothing, but still stand inside a subsection.
      in_subsection = true;
      current = syntax::digits_to_integer(subsection->first);
    } else if (auto entry = match_line_end(line, true)) {
      if (!in_subsection) throw Error("Xref invalid format");
      if (entry->letter == 'n' && current) {
        std::int64_t offset = saturating_decimal(entry->first);
        if (offset > 1) map.record_at_offset(*current, offset, saturating_decimal(entry->second));
      }
      current = current && *current < kLargest ? std::optional(*current + 1) : std::nullopt;
    } else if (line.starts_with("trailer")) {
      return read_table_trailer(position, line_end);
    } else if (line == "%%EOF") {
      throw Error("End of file - trailer not found");
    }
    position = line_end;
  }
}

Dictionary* XrefLoader::read_table_trailer(std::size_t keyword, std::size_t line_end) {
  // "trailer" alone (or "trailer<<") on its line: the dictionary is sought
  // after the line; with more on the line, right after the keyword.
  constexpr std::size_t kShortLine = 9;
  syntax::Tokenizer tokens(input_, line_end - keyword > kShortLine ? keyword + 7 : line_end);
  tokens.skip_white_space_and_comments();
  if (!tokens.starts_with("<<")) throw Error("Invalid dict");
  syntax::ValueParser values(file_.heap_, tokens);
  return as<Dictionary>(values.read_value());
}

}  // namespace pdf::reader
