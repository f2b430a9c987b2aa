#pragma once
// A tokenizer over a byte span with an explicit position. It never copies
// the span; only names and strings become bytes of their own. Reading past
// the end of the span throws pdf::Error("EOF") where a token is unfinished.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pdf::syntax {

// "N G obj" or "N G R": two digit runs, each followed by white-space other
// than NUL, then the keyword.
struct NumberPair {
  std::size_t begin = 0;  // the first digit
  std::size_t end = 0;    // just past the keyword
  std::int64_t number = 0;
  std::int64_t generation = 0;
};

// The pattern "digits sep+ digits sep+ <keyword>" starting exactly at
// `at`, ending no later than `limit`.
std::optional<NumberPair> match_number_pair(std::string_view data, std::size_t at, std::size_t limit,
                                            std::string_view keyword);
// The first "N G obj" header wholly inside data[from, limit).
std::optional<NumberPair> find_object_header(std::string_view data, std::size_t from, std::size_t limit);

class Tokenizer {
 public:
  explicit Tokenizer(std::string_view data, std::size_t position = 0) : data_(data), position_(position) {}

  std::string_view data() const { return data_; }
  std::size_t position() const { return position_; }
  void seek(std::size_t position) { position_ = position < data_.size() ? position : data_.size(); }
  bool at_end() const { return position_ >= data_.size(); }
  std::size_t remaining() const { return data_.size() - position_; }
  char peek() const { return data_[position_]; }  // not at the end
  bool starts_with(std::string_view text) const { return data_.substr(position_).starts_with(text); }
  void advance(std::size_t count) { seek(position_ + count); }

  void skip_white_space();
  // White-space and comments (a % up to, not including, the next CR or LF).
  void skip_white_space_and_comments();
  // To the next CR or LF (or the end), not consuming it.
  void skip_to_end_of_line();

  // At '/': the name's bytes with #xx escapes decoded. A name without
  // escapes is a view into the data; one with escapes is decoded into
  // `decoded`, which the view then points into.
  std::string_view read_name(std::string& decoded);
  // At '(': the string's bytes with escapes decoded.
  std::string read_literal_string();
  // At '<' (not "<<"): the bytes of the hexadecimal digits.
  std::string read_hex_string();
  // The bytes of a number from the position: sign first or after e, digits,
  // points, lower-case e. Possibly empty; never throws.
  std::string_view scan_number();

 private:
  std::string_view data_;
  std::size_t position_;
};

}  // namespace pdf::syntax
