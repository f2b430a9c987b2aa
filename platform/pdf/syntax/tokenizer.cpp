/*
 * Scans PDF syntax from a byte view with one moving position. The free functions match "N G obj"
 * and "N G R" patterns at a given offset. The Tokenizer methods skip white-space and comments and
 * read names, literal and hex strings, and number bytes. Each read method expects the position at
 * its token's first byte and leaves it just past the token, so a caller dispatches on peek() and
 * then calls one reader. Number bytes and names without escapes come back as views into the data;
 * escaped names are decoded into a string the caller owns.
 */
#include "platform/pdf/syntax/tokenizer.h"

#include "platform/pdf/object/error.h"
#include "platform/pdf/syntax/byte_class.h"
#include "platform/pdf/syntax/number_conversion.h"

namespace pdf::syntax {

namespace {

// Returns the index of the first non-digit at or after `at`, or `limit`. It equals `at` when no
// digit is there, which callers treat as no match.
std::size_t digit_run_end(std::string_view data, std::size_t at, std::size_t limit) {
  while (at < limit && is_digit(data[at])) ++at;
  return at;
}

std::size_t separator_run_end(std::string_view data, std::size_t at, std::size_t limit) {
  while (at < limit && is_separator(data[at])) ++at;
  return at;
}

// Printable ASCII other than space (0x21 to 0x7E) is shown as itself. Any other byte is shown as
// \xHH with upper-case digits: a line feed, 0x0A, has high nibble 0 and low nibble 10, giving
// \x0A.
std::string describe_byte(char c) {
  auto byte = static_cast<unsigned char>(c);
  if (byte >= 0x21 && byte < 0x7F) return std::string(1, c);
  const char* digits = "0123456789ABCDEF";
  return std::string("\\x") + digits[byte >> 4] + digits[byte & 15];
}

}  // namespace

// Each of the five parts needs at least one byte: a digit run, separators, a second digit run,
// separators, then the keyword. Nothing after the keyword is checked, so "12 0 Rx" matches with
// `end` just before the x.
std::optional<NumberPair> match_number_pair(std::string_view data, std::size_t at, std::size_t limit,
                                            std::string_view keyword) {
  // The clamp lets a caller pass at + window past the end of the data.
  if (limit > data.size()) limit = data.size();
  std::size_t number_end = digit_run_end(data, at, limit);
  if (number_end == at) return std::nullopt;
  std::size_t generation_begin = separator_run_end(data, number_end, limit);
  if (generation_begin == number_end) return std::nullopt;
  std::size_t generation_end = digit_run_end(data, generation_begin, limit);
  if (generation_end == generation_begin) return std::nullopt;
  std::size_t keyword_begin = separator_run_end(data, generation_end, limit);
  if (keyword_begin == generation_end) return std::nullopt;
  // The keyword is measured against `limit`, not against the data's end, so an R lying past the
  // limit does not match even when the data holds it.
  if (limit - keyword_begin < keyword.size() || data.substr(keyword_begin, keyword.size()) != keyword)
    return std::nullopt;
  // Digit runs this short (the limit keeps them under 20 bytes) fit 64 bits.
  return NumberPair{at, keyword_begin + keyword.size(), to_integer(data.substr(at, number_end - at)),
                    to_integer(data.substr(generation_begin, generation_end - generation_begin))};
}

std::optional<NumberPair> find_object_header(std::string_view data, std::size_t from, std::size_t limit) {
  if (limit > data.size()) limit = data.size();
  // Every digit is tried as a start, so a header is found after any bytes at all; the first match
  // wins.
  for (std::size_t at = from; at < limit; ++at) {
    if (!is_digit(data[at])) continue;
    if (auto header = match_number_pair(data, at, limit, "obj")) return header;
  }
  return std::nullopt;
}

void Tokenizer::skip_white_space() {
  while (position_ < data_.size() && is_white_space(data_[position_])) ++position_;
}

void Tokenizer::skip_white_space_and_comments() {
  // This loops because a comment may be followed by white-space and then another comment. It stops
  // at the first other byte or at the end.
  for (;;) {
    skip_white_space();
    if (at_end() || peek() != '%') return;
    skip_to_end_of_line();
  }
}

void Tokenizer::skip_to_end_of_line() {
  while (position_ < data_.size() && !is_end_of_line(data_[position_])) ++position_;
}

// The scan stops at a name-ending byte or at '#'. Without a '#', the result is a view into the
// data and `decoded` is left untouched. Otherwise the bytes so far are copied into `decoded`, and
// escapes and plain runs alternate. For "/A#42C", "A" is copied, #42 gives 4*16+2 = 66 ('B'), and
// then "C" is appended.
std::string_view Tokenizer::read_name(std::string& decoded) {
  ++position_;  // the solidus
  const std::size_t start = position_;
  while (position_ < data_.size() && !has_class(data_[position_], kNameEnd) && data_[position_] != '#') ++position_;
  if (position_ == data_.size() || data_[position_] != '#') return data_.substr(start, position_ - start);
  decoded.assign(data_.data() + start, position_ - start);
  for (;;) {
    // `remaining()` counts the '#' as well, so three bytes are the '#' and two digits. "/A#4"
    // leaves only two, so it throws EOF.
    if (remaining() < 3) throw Error("EOF");
    char high = data_[position_ + 1];
    char low = data_[position_ + 2];
    // The first bad digit is named: the high one if it is bad, otherwise the low one.
    if (!is_hex_digit(high) || !is_hex_digit(low))
      throw Error("Invalid hexadecimal digit '" + describe_byte(is_hex_digit(high) ? low : high) +
                  "' in name escape");
    decoded.push_back(static_cast<char>(hex_value(high) * 16 + hex_value(low)));
    position_ += 3;
    // A run of plain bytes goes in at once.
    const std::size_t run = position_;
    while (position_ < data_.size() && !has_class(data_[position_], kNameEnd) && data_[position_] != '#') ++position_;
    decoded.append(data_.data() + run, position_ - run);
    // The returned view points into `decoded`, so it lasts only until the caller changes that
    // string.
    if (position_ == data_.size() || data_[position_] != '#') return decoded;
  }
}

std::string Tokenizer::read_literal_string() {
  ++position_;  // the left parenthesis
  std::string bytes;
  // Balanced, unescaped parentheses are kept as bytes. Only the ')' that brings depth to zero ends
  // the string.
  int depth = 1;
  for (;;) {
    if (at_end()) throw Error("EOF");
    char c = data_[position_++];
    if (c == '(') {
      ++depth;
    } else if (c == ')') {
      if (--depth == 0) return bytes;
    } else if (c == '\\') {
      if (at_end()) throw Error("EOF");
      char escaped = data_[position_++];
      switch (escaped) {
        case 'n': bytes.push_back('\n'); break;
        case 'r': bytes.push_back('\r'); break;
        case 't': bytes.push_back('\t'); break;
        case 'b': bytes.push_back('\b'); break;
        case 'f': bytes.push_back('\f'); break;
        case '(': case ')': case '\\': bytes.push_back(escaped); break;
        default:
          if (escaped >= '0' && escaped <= '7') {
            // Up to three octal digits are read. The value keeps only its low eight bits, so \777
            // (511) gives 0xFF.
            int value = escaped - '0';
            for (int more = 0; more < 2 && !at_end() && peek() >= '0' && peek() <= '7'; ++more)
              value = value * 8 + (data_[position_++] - '0');
            bytes.push_back(static_cast<char>(value & 0xFF));
          }
          // Any other escaped byte, CR and LF included, is dropped with its backslash.
          continue;
      }
      continue;
    }
    bytes.push_back(c);
  }
}

std::string Tokenizer::read_hex_string() {
  ++position_;  // the less-than sign
  std::string bytes;
  // -1 means no high digit is waiting; otherwise the variable holds the high nibble.
  int pending = -1;
  for (;;) {
    if (at_end()) throw Error("EOF");
    char c = data_[position_++];
    if (c == '>') break;
    if (!is_hex_digit(c)) continue;  // white-space and stray bytes are dropped
    if (pending < 0) {
      pending = hex_value(c);
    } else {
      bytes.push_back(static_cast<char>(pending * 16 + hex_value(c)));
      pending = -1;
    }
  }
  // An odd digit count pads the last digit with 0: "<414>" gives 0x41, then 4*16 = 0x40.
  if (pending >= 0) bytes.push_back(static_cast<char>(pending * 16));
  return bytes;
}

// Takes bytes of kNumberByte until one fails. The first sign is accepted wherever it stands; a
// later sign only straight after an 'e'. So "-1e-5" scans whole, while "-1-2" stops before the
// second '-' and gives "-1". The conversion then judges the bytes.
std::string_view Tokenizer::scan_number() {
  std::size_t begin = position_;
  bool sign_seen = false;
  while (position_ < data_.size() && has_class(data_[position_], kNumberByte)) {
    char c = data_[position_];
    if (c == '+' || c == '-') {
      bool after_e = position_ > begin && data_[position_ - 1] == 'e';
      if (sign_seen && !after_e) break;
      sign_seen = true;
    }
    ++position_;
  }
  return data_.substr(begin, position_ - begin);
}

}  // namespace pdf::syntax
