#include "platform/pdf/filters/lzw.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/pdf/filters/filter_test_support.h"
#include "platform/pdf/object/error.h"

namespace pdf::filters {
namespace {

using fixtures::bytes;

// A plain LZW encoder: codes most significant bit first, a clear code first.
// The decoder adds each entry one code later than the encoder, so the code
// length follows the encoder's table size less one.
class LzwEncoder {
 public:
  LzwEncoder(bool early_change, bool clear_when_full) : early_(early_change), clear_when_full_(clear_when_full) {}

  std::string encode(std::string_view data) {
    put(256);
    reset();
    std::string w;
    for (char c : data) {
      if (w.empty() || table_.count(w + c) != 0) {
        w += c;
        continue;
      }
      put(code_of(w));
      if (next_ < 4096) table_[w + c] = next_++;
      if (next_ == 4096 && clear_when_full_) {
        put(256);
        reset();
      }
      w = std::string(1, c);
    }
    if (!w.empty()) put(code_of(w));
    put(257);
    if (bit_count_ > 0) out_.push_back(static_cast<char>(bits_ << (8 - bit_count_)));
    return out_;
  }

 private:
  void reset() {
    table_.clear();
    next_ = 258;
  }
  unsigned code_of(const std::string& w) const {
    return w.size() == 1 ? static_cast<unsigned char>(w[0]) : table_.at(w);
  }
  unsigned width() const {
    const unsigned decoder_next = next_ == 258 ? 258 : next_ - 1;
    const unsigned n = decoder_next + (early_ ? 1 : 0);
    return n < 512 ? 9 : n < 1024 ? 10 : n < 2048 ? 11 : 12;
  }
  void put(unsigned code) {
    for (unsigned bit = width(); bit-- > 0;) {
      bits_ = bits_ << 1 | (code >> bit & 1);
      if (++bit_count_ == 8) {
        out_.push_back(static_cast<char>(bits_));
        bits_ = 0;
        bit_count_ = 0;
      }
    }
  }

  bool early_;
  bool clear_when_full_;
  std::map<std::string, unsigned> table_;
  unsigned next_ = 258;
  std::string out_;
  unsigned bits_ = 0;
  int bit_count_ = 0;
};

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
      const std::string encoded = LzwEncoder(early, clear_when_full).encode(data);
      EXPECT_EQ(decode_lzw(encoded, early), data) << early << clear_when_full;
    }
  }
}

TEST(Lzw, RunsOfOneByteUseTheEntryBeingDefined) {
  const std::string data(5000, 'x');  // every code after the first is KwKwK
  for (bool early : {true, false}) EXPECT_EQ(decode_lzw(LzwEncoder(early, false).encode(data), early), data);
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
  const std::string encoded = LzwEncoder(true, false).encode(std::string(100000, 'x'));
  EXPECT_THROW(decode_lzw(encoded, true, 50000), Error);
}

}  // namespace
}  // namespace pdf::filters
