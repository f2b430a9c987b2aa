// The calculator parser of type 4 functions on arbitrary bytes.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/pdf/model/calculator.h"
#include "platform/pdf/object/error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  try {
    (void)pdf::model::parse_calculator_program(bytes);
  } catch (const pdf::Error&) {
  }
  return 0;
}
