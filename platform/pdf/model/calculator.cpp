#include "platform/pdf/model/calculator.h"

#include <string>

#include "platform/pdf/object/error.h"
#include "platform/pdf/syntax/number_conversion.h"

namespace pdf::model {
namespace {

// The calculator's own white space and delimiters: NUL, tab, line feed, form
// feed, carriage return and blank; then ( ) < > [ ] { } / %.
bool is_white_space(char c) { return c == 0 || c == 9 || c == 10 || c == 12 || c == 13 || c == 32; }
bool is_delimiter(char c) {
  switch (c) {
    case '(': case ')': case '<': case '>': case '[': case ']': case '{': case '}': case '/': case '%':
      return true;
    default:
      return is_white_space(c);
  }
}
bool is_digit(char c) { return c >= '0' && c <= '9'; }

class CalculatorParser {
 public:
  explicit CalculatorParser(std::string_view bytes) : bytes_(bytes) {}

  CalculatorProgram parse() {
    skip_white_space();
    if (remaining() < 2) throw Error("EOF");
    if (bytes_[position_] != '{') throw Error("Invalid PS Program not starting with {");
    return read_procedure(1);
  }

 private:
  std::size_t remaining() const { return bytes_.size() - position_; }
  void skip_white_space() {
    while (position_ < bytes_.size() && is_white_space(bytes_[position_])) ++position_;
  }
  bool next_is(std::string_view word) const { return bytes_.substr(position_, word.size()) == word; }

  // At a "{": its items up to the matching "}". Running out of data ends the
  // procedure: a missing "}" is not an error, and a last single byte is not read.
  CalculatorProgram read_procedure(int depth) {
    if (depth > kCalculatorNestingLimit) throw Error("PS Program nesting too deep");
    ++position_;  // the "{"
    CalculatorProgram items;
    for (;;) {
      skip_white_space();
      if (remaining() < 2) return items;
      const char c = bytes_[position_];
      if (c == '}') {
        ++position_;
        return items;
      }
      CalculatorItem& item = items.emplace_back();
      if (c == '{') {
        item.kind = CalculatorItem::Kind::procedure;
        item.procedure = read_procedure(depth + 1);
      } else if (is_digit(c) || (c == '-' && is_digit(bytes_[position_ + 1]))) {
        read_number(item);
      } else if (next_is("false")) {
        item.kind = CalculatorItem::Kind::boolean;
        position_ += 5;
      } else if (next_is("true")) {
        item.kind = CalculatorItem::Kind::boolean;
        item.boolean = true;
        position_ += 4;
      } else {
        read_word(item);
      }
    }
  }

  // Signs are taken at the start and after each "e", once each; digits do not
  // end that allowance, so "1-2" is taken whole (and then refused).
  void read_number(CalculatorItem& item) {
    const std::size_t start = position_;
    bool sign_allowed = true;
    bool real = false;
    while (position_ < bytes_.size()) {
      const char c = bytes_[position_];
      if ((c == '+' || c == '-') && sign_allowed) {
        sign_allowed = false;
      } else if (c == 'e') {
        sign_allowed = true;
        real = true;
      } else if (c == '.') {
        real = true;
      } else if (!is_digit(c)) {
        break;
      }
      ++position_;
    }
    const std::string_view text = bytes_.substr(start, position_ - start);
    const char* conversion = real ? "real conversion" : "integer conversion";
    try {
      if (real) {
        item.kind = CalculatorItem::Kind::real;
        item.real = syntax::to_real(text);
      } else {
        item.kind = CalculatorItem::Kind::integer;
        item.integer = syntax::to_integer(text);
      }
    } catch (const Error& error) {
      // The conversion's reason is the last part of its text.
      const std::string& reason = error.text();
      const std::size_t colon = reason.rfind(": ");
      throw Error(std::string(conversion) + ": parsing \"" + std::string(text) + "\": " +
                  (colon == std::string::npos ? reason : reason.substr(colon + 2)));
    }
  }

  void read_word(CalculatorItem& item) {
    const std::size_t start = position_;
    while (position_ < bytes_.size() && !is_delimiter(bytes_[position_])) ++position_;
    if (position_ == start) throw Error("Invalid operand (empty)");
    item.kind = CalculatorItem::Kind::word;
    item.word.assign(bytes_.substr(start, position_ - start));
  }

  std::string_view bytes_;
  std::size_t position_ = 0;
};

}  // namespace

CalculatorProgram parse_calculator_program(std::string_view bytes) { return CalculatorParser(bytes).parse(); }

}  // namespace pdf::model
