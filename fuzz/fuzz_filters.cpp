// Stream decoding on arbitrary data: the first byte picks the filter and
// predictor parameters, the rest is the stored data.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/pdf/filters/stream_decoding.h"
#include "platform/pdf/object/error.h"
#include "platform/pdf/object/heap.h"

namespace {

constexpr std::string_view filter_names[] = {"FlateDecode", "LZWDecode", "ASCII85Decode",
                                             "ASCIIHexDecode", "RunLengthDecode", "DCTDecode"};

}  // namespace

// Byte 0 picks the filters and byte 1 the parameters, so inputs shorter than two bytes have
// nothing to choose and are ignored.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const unsigned choice = data[0];
  const unsigned parameters = data[1];
  const std::string_view stored(reinterpret_cast<const char*>(data + 2), size - 2);
  pdf::Heap heap;
  pdf::Dictionary* dictionary = heap.dictionary();
  const std::size_t filters = sizeof filter_names / sizeof filter_names[0];
  // With the high bit set, two filters are chained: choice % 6 and (choice >> 3) % 6. For example,
  // 0x83 = 131 gives 131 % 6 = 5 (DCTDecode) followed by 16 % 6 = 4 (RunLengthDecode).
  if (choice & 0x80) {
    // A chain of two filters.
    dictionary->set("Filter", heap.array({heap.name(filter_names[choice % filters]),
                                          heap.name(filter_names[(choice >> 3) % filters])}));
  } else {
    dictionary->set("Filter", heap.name(filter_names[choice % filters]));
  }
  // Bit 0 turns DecodeParms on. Bits 1-3 select the predictor, bits 4-5 give 1 to 4 colours, bits
  // 6-7 give 1, 8, 15 or 22 columns, bit 6 sets 8 or 4 bits per component and bit 5 sets
  // EarlyChange.
  if (parameters & 1) {
    pdf::Dictionary* parms = heap.dictionary();
    const std::int64_t predictors[] = {1, 2, 10, 11, 12, 13, 14, 15};
    parms->set("Predictor", heap.integer(predictors[(parameters >> 1) & 7]));
    parms->set("Colors", heap.integer(1 + ((parameters >> 4) & 3)));
    parms->set("Columns", heap.integer(1 + (parameters >> 6) * 7));
    parms->set("BitsPerComponent", heap.integer(parameters & 0x40 ? 8 : 4));
    parms->set("EarlyChange", heap.integer((parameters >> 5) & 1));
    // In a chain, the null entry leaves the first filter without parameters, so they apply only to
    // the second.
    if (choice & 0x80) {
      dictionary->set("DecodeParms", heap.array({heap.null(), parms}));
    } else {
      dictionary->set("DecodeParms", parms);
    }
  }
  pdf::Stream* stream = heap.stream(1, 0, dictionary, stored);
  // A pdf::Error is an expected refusal; any other exception escapes to the fuzzer.
  try {
    (void)pdf::filters::decode_stream(*stream);
  } catch (const pdf::Error&) {
  }
  return 0;
}
