#pragma once
// Reading an indirect object ("N G obj ... endobj") or a stream object at an
// offset of the input buffer.

#include <cstdint>
#include <string_view>

#include "platform/pdf/object/heap.h"
#include "platform/pdf/object/object.h"
#include "platform/pdf/syntax/value_parser.h"

namespace pdf::reader {

// What reading a stream needs from the open document.
class StreamContext {
 public:
  virtual ~StreamContext() = default;
  // The object a Length reference points to (a length lookup). Throws pdf::Error.
  virtual Object* resolve_length(const Reference& length) = 0;
  // The smallest object offset of the map greater than position, or 0.
  virtual std::int64_t next_object_offset(std::int64_t position) = 0;
  // Stacks for the value parser to reuse, or nullptr.
  virtual syntax::ParseStacks* parse_stacks() { return nullptr; }
};

// An IndirectObject or a Stream. Throws pdf::Error.
Object* read_indirect_object(Heap& heap, std::string_view input, std::int64_t offset, StreamContext& context);

}  // namespace pdf::reader
