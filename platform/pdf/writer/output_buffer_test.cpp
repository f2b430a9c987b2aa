#include "platform/pdf/writer/output_buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/pdf/writer/writer_test_fixtures.h"

namespace pdf::writer {
namespace {

TEST(OutputBufferTest, GathersSmallPiecesAndPassesLargeOnesWhole) {
  fixtures::StringSink sink;
  OutputBuffer out(sink);
  const std::string small(1000, 's');
  const std::string large(3 * OutputBuffer::capacity + 1, 'L');
  for (int i = 0; i < 5; ++i) out.write(small);
  out.write(large);
  out.write(small);
  EXPECT_EQ(out.position(), 6 * small.size() + large.size());
  out.flush();

  std::string expected;
  for (int i = 0; i < 5; ++i) expected += small;
  expected += large + small;
  EXPECT_EQ(sink.bytes, expected);
  // A full buffer, the rest gathered before the large piece, the large piece
  // in one write, then the last small piece.
  const std::size_t rest = 5 * small.size() - OutputBuffer::capacity;
  EXPECT_EQ(sink.sizes, (std::vector<std::size_t>{OutputBuffer::capacity, rest, large.size(), small.size()}));
}

}  // namespace
}  // namespace pdf::writer
