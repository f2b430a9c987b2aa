// The whole run on one input: open, every page added, final write into a
// sink that discards, with a fixed clock and a fixed random source.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/byte_sink.h"
#include "platform/clock.h"
#include "platform/crypto.h"
#include "platform/pdf/object/heap.h"
#include "platform/pdf/reader/reader.h"
#include "platform/pdf/writer/add_page.h"
#include "platform/pdf/writer/document.h"

namespace {

// Returns a default reading, so the owner key material does not vary with the time.
class FixedClock final : public platform::Clock {
 public:
  platform::ClockReading now() const override { return platform::ClockReading{}; }
};

// Every fill succeeds with 0x5A bytes, which keeps each run reproducible.
class FixedRandom final : public platform::RandomSource {
 public:
  bool fill(unsigned char* bytes, std::size_t size) override {
    std::memset(bytes, 0x5A, size);
    return true;
  }
};

class DiscardingSink final : public platform::ByteSink {
 public:
  bool write(const char*, std::size_t, std::string&) override { return true; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  pdf::Heap heap;
  const FixedClock clock;
  FixedRandom random;
  pdf::writer::Document document(heap, clock, random);
  (void)document.set_up_encryption("", "0123456789ABCDEF0123456789ABCDEF", pdf::writer::Permissions{});
  auto opened = pdf::reader::Reader::open(heap, input);
  // Inputs that fail to open end here; only opened documents reach the page loop.
  if (!opened.status.ok()) return 0;
  (void)opened.reader->is_protected();
  const auto count = opened.reader->page_count();
  // Pages that fail to fetch are skipped, and the rest are still added.
  for (std::int64_t n = 1; n <= count.count; ++n) {
    const auto fetched = opened.reader->page(n);
    if (fetched.status.ok()) (void)pdf::writer::add_page(document, *fetched.page);
  }
  DiscardingSink sink;
  (void)document.write(sink);
  return 0;
}
