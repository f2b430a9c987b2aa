// The value parser on arbitrary bytes: every value in turn until the data ends
// or a value is refused.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/pdf/object/error.h"
#include "platform/pdf/object/heap.h"
#include "platform/pdf/object/output_form.h"
#include "platform/pdf/syntax/tokenizer.h"
#include "platform/pdf/syntax/value_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  pdf::Heap heap;
  pdf::syntax::Tokenizer tokens(bytes);
  pdf::syntax::ValueParser parser(heap, tokens);
  try {
    for (int values = 0; values < 64; ++values) {
      pdf::Object* value = parser.read_value();
      // Both forms must cope with whatever the parser made.
      (void)pdf::output_form(value);
      (void)pdf::text_form(value);
    }
  } catch (const pdf::Error&) {
  }
  return 0;
}
