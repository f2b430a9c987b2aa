#pragma once
// Reads PDF values (ISO 32000-1, 7.3) from a tokenizer's position into heap
// objects. Arrays and dictionaries are read with an explicit stack, so deep
// nesting costs heap memory up to the limit, never the call stack.

#include <cstddef>

#include "platform/pdf/object/heap.h"
#include "platform/pdf/object/object.h"
#include "platform/pdf/syntax/tokenizer.h"

namespace pdf::syntax {

inline constexpr std::size_t kDefaultNestingLimit = 500;

class ValueParser {
 public:
  ValueParser(Heap& heap, Tokenizer& tokens, std::size_t nesting_limit = kDefaultNestingLimit)
      : heap_(heap), tokens_(tokens), nesting_limit_(nesting_limit) {}

  // One value at a value position (white-space and comments first).
  // Throws pdf::Error; the tokenizer's position is then unspecified.
  Object* read_value();

 private:
  // A value that is not an array or a dictionary, at its first byte.
  Object* read_simple_value();

  Heap& heap_;
  Tokenizer& tokens_;
  std::size_t nesting_limit_;
};

}  // namespace pdf::syntax
