#include "platform/pdf/filters/lzw.h"

#include <gtest/gtest.h>

#include "platform/pdf/filters/filter_test_support.h"
#include "platform/pdf/object/error.h"

namespace pdf::filters {
namespace {

using fixtures::bytes;

TEST(Lzw, StandardExampleWithEarlyChange) {
  // ISO 32000-1, 7.4.4.2: codes 256 45 258 258 65 259 66 257.
  const std::string encoded = bytes({0x80, 0x0B, 0x60, 0x50, 0x22, 0x0C, 0x0C, 0x85, 0x01});
  EXPECT_EQ(decode_lzw(encoded, true), bytes({0x2D, 0x2D, 0x2D, 0x2D, 0x2D, 0x41, 0x2D, 0x2D, 0x2D, 0x42}));
}

TEST(Lzw, RoundTripsThroughEveryCodeLength) {
  // Pseudo-random bytes over a small alphabet grow the table past 4096
  // entries; with and without a clear code once it is full.
  std::string data;
  std::uint32_t state = 7;
  for (int i = 0; i < 25000; ++i) {
    state = state * 1103515245u + 12345u;
    data.push_back(static_cast<char>('a' + (state >> 16) % 5));
  }
  for (bool early : {true, false}) {
    for (bool clear_when_full : {true, false}) {
      const std::string encoded = fixtures::LzwEncoder(early, clear_when_full).encode(data);
      EXPECT_EQ(decode_lzw(encoded, early), data) << early << clear_when_full;
    }
  }
}

TEST(Lzw, RunsOfOneByteUseTheEntryBeingDefined) {
  const std::string data(5000, 'x');  // every code after the first is KwKwK
  for (bool early : {true, false}) EXPECT_EQ(decode_lzw(fixtures::LzwEncoder(early, false).encode(data), early), data);
}

TEST(Lzw, Faults) {
  struct Case {
    std::string data;
    std::string error;
  };
  const Case cases[] = {
      {"", "unexpected EOF"},
      {bytes({0x80, 0x0B, 0x60}), "unexpected EOF"},  // no end code
      {bytes({0x80, 0x40, 0x80}), "lzw: invalid code"},  // 256 then 258 with no previous code
      {bytes({0x80, 0x0B, 0x60, 0x60}), "lzw: invalid code"},  // 45, then 259 while 258 is next
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fixtures::error_text([&] { decode_lzw(c.data, true); }), c.error) << ::testing::PrintToString(c.data);
  }
}

TEST(Lzw, OutputBeyondTheLimitIsRefused) {
  const std::string encoded = fixtures::LzwEncoder(true, false).encode(std::string(100000, 'x'));
  EXPECT_THROW(decode_lzw(encoded, true, 50000), Error);
}

}  // namespace
}  // namespace pdf::filters
