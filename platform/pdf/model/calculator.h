#pragma once
// The program of a type 4 (PostScript calculator) function: parsed when the
// input is opened, so that a malformed program refuses the function, and kept
// with the function record. It is never run: nothing on the filter's road
// evaluates a colour.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pdf::model {

struct CalculatorItem {
  enum class Kind : std::uint8_t { integer, real, boolean, word, procedure };
  Kind kind = Kind::integer;
  std::int64_t integer = 0;
  double real = 0;
  bool boolean = false;
  std::string word;                         // an operator, not checked against the calculator's own
  std::vector<CalculatorItem> procedure;    // the items of a nested { ... }
};
using CalculatorProgram = std::vector<CalculatorItem>;

// Procedures nest at most this deep (the outer one counts as 1): the parse,
// and the destruction of the items, recurse once per level.
inline constexpr int kCalculatorNestingLimit = 100;

// Parses the decoded bytes of a calculator stream: an outer { ... } whose end
// may be missing; what follows it is ignored. Throws pdf::Error: "EOF",
// "Invalid PS Program not starting with {", "Invalid operand (empty)", a
// number-conversion text, or "PS Program nesting too deep".
CalculatorProgram parse_calculator_program(std::string_view bytes);

}  // namespace pdf::model
