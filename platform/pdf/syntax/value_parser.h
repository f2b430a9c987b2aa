#pragma once
// Reads PDF values (ISO 32000-1, 7.3) from a tokenizer's position into heap
// objects. Arrays and dictionaries are read with an explicit stack, so deep
// nesting costs heap memory up to the limit, never the call stack.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/pdf/object/heap.h"
#include "platform/pdf/object/object.h"
#include "platform/pdf/syntax/tokenizer.h"

namespace pdf::syntax {

inline constexpr std::size_t kDefaultNestingLimit = 500;

// The stacks of a read: the open arrays and dictionaries, and the elements
// and entries waiting for their "]" or ">>", so that each array and dictionary
// is sized once, at its end. A reader of many values keeps one, so that each
// read reuses their room instead of growing new ones.
class ParseStacks {
 public:
  struct Frame {
    Object* container;  // an Array or a Dictionary
    DictionaryKey key;  // a dictionary's key whose value is being read
    // Where its elements (an array's) or entries (a dictionary's) begin on
    // their waiting stack.
    std::size_t first_waiting;
  };
  struct PendingEntry {
    DictionaryKey key;
    Object* value;
  };

  // How many elements, entries and name bytes the stacks keep room for
  // between reads.
  std::size_t kept_room() const noexcept {
    return elements_.capacity() + entries_.capacity() + decoded_name_.capacity();
  }

 private:
  friend class ValueParser;
  std::vector<Frame> open_;
  std::vector<Object*> elements_;
  std::vector<PendingEntry> entries_;
  std::string decoded_name_;  // a name with escapes, decoded
};

class ValueParser {
 public:
  // `stacks`, when given, must outlive the parser and serve one read at a
  // time (a read never starts another); nullptr reads with stacks of its own.
  ValueParser(Heap& heap, Tokenizer& tokens, ParseStacks* stacks = nullptr,
              std::size_t nesting_limit = kDefaultNestingLimit)
      : heap_(heap), tokens_(tokens), stacks_(stacks), nesting_limit_(nesting_limit) {}

  // One value at a value position (white-space and comments first).
  // Throws pdf::Error; the tokenizer's position is then unspecified.
  Object* read_value();

 private:
  // A value that is not an array or a dictionary, at its first byte.
  Object* read_simple_value(std::string& decoded_name);
  Object* read_value_with(std::vector<ParseStacks::Frame>& open, std::vector<Object*>& elements,
                          std::vector<ParseStacks::PendingEntry>& entries, std::string& decoded_name);

  Heap& heap_;
  Tokenizer& tokens_;
  ParseStacks* stacks_;
  std::size_t nesting_limit_;
};

}  // namespace pdf::syntax
