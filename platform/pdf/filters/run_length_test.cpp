/*
 * Checks literal and repeated runs, the end marker, data that ends early and the output limit.
 */
#include "platform/pdf/filters/run_length.h"

#include <gtest/gtest.h>

#include "platform/pdf/filters/filter_test_support.h"
#include "platform/pdf/object/error.h"

namespace pdf::filters {
namespace {

using fixtures::bytes;

TEST(RunLength, Decodes) {
  // The 5 and 'z' after the 128 marker are ignored.
  EXPECT_EQ(decode_run_length(bytes({2, 'a', 'b', 'c', 0xFE, 'x', 0, 'd', 128, 5, 'z'})), "abcxxxd");
  // 129 repeats the next byte 257 - 129 = 128 times.
  EXPECT_EQ(decode_run_length(bytes({129, 'y', 128})), std::string(128, 'y'));
  EXPECT_EQ(decode_run_length(bytes({127}) + std::string(128, 'q') + bytes({128})), std::string(128, 'q'));
  EXPECT_EQ(decode_run_length(bytes({128})), "");
}

TEST(RunLength, DataEndingEarlyIsRefused) {
  for (const std::string& data : {bytes({}), bytes({2, 'a', 'b', 'c'}), bytes({2, 'a', 'b'}), bytes({0xFE})}) {
    EXPECT_EQ(fixtures::error_text([&] { decode_run_length(data); }), "EOF");
  }
}

TEST(RunLength, OutputBeyondTheLimitIsRefused) {
  std::string runs;
  // 100 runs of 128 zero bytes make 12800, past the limit of 1000.
  for (int i = 0; i < 100; ++i) runs += bytes({129, 0});
  EXPECT_THROW(decode_run_length(runs + bytes({128}), 1000), Error);
}

}  // namespace
}  // namespace pdf::filters
