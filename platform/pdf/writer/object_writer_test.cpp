#include "platform/pdf/writer/object_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/crypto.h"
#include "platform/pdf/object/heap.h"
#include "platform/pdf/writer/output_buffer.h"
#include "platform/pdf/writer/writer_test_fixtures.h"

namespace pdf::writer {
namespace {

struct StreamDataCase {
  std::size_t size;
  const char* key;
  std::size_t writes;  // to the sink, the frame's own included
};

// Stream data leaves byte for byte as one RC4 pass over it under the object
// key (or as it is, without a key), however it is cut into writes; data as
// large as the buffer costs a write per block, not one per buffer.
TEST(ObjectWriterTest, StreamDataIsOneCipherPassInFewWrites) {
  constexpr std::size_t buffer = OutputBuffer::capacity;
  constexpr std::size_t block = ObjectWriter::block_size;
  const StreamDataCase cases[] = {
      {buffer - 1, "0123456789abcdef", 2},  // gathered with the frame: a full buffer, then the rest
      {buffer, "0123456789abcdef", 3},      // the frame, the data, the closing lines
      {2 * block + 5, "0123456789abcdef", 4},  // two blocks; the last 5 bytes are gathered
      {2 * block + 5, "", 3},
  };
  std::string data(2 * block + 5, '\0');
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 131 + (i >> 9));

  for (const StreamDataCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.size) + (*c.key ? " encrypted" : " plain"));
    const std::string_view stored(data.data(), c.size);
    Heap heap;
    Stream* stream = heap.stream(12, 1, heap.dictionary(), stored);
    stream->output_position = 7;
    fixtures::StringSink sink;
    OutputBuffer out(sink);
    ObjectWriter(out).write(*stream, c.key);
    out.flush();

    const std::string expected_data = *c.key ? platform::Rc4(c.key).process(stored) : std::string(stored);
    EXPECT_EQ(sink.bytes, "7 0 obj\n<<>>\nstream\n" + expected_data + "\nendstream\nendobj\n");
    EXPECT_EQ(sink.sizes.size(), c.writes);
  }
}

}  // namespace
}  // namespace pdf::writer
