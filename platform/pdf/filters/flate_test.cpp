/*
 * Tests inflate_zlib against zlib's compress2: round trips of several sizes, each header fault
 * with its message, a preset dictionary whose identifier is 1, keeping output when the data is
 * damaged after the header, and the output limit.
 */
#include "platform/pdf/filters/flate.h"

#include <gtest/gtest.h>

#include "platform/pdf/filters/filter_test_support.h"
#include "platform/pdf/object/error.h"

namespace pdf::filters {
namespace {

using fixtures::bytes;
using fixtures::sample_text;
using fixtures::zlib_compress;

// Gives the error text, or "no error" when inflation succeeds.
std::string error_of(std::string_view data, std::size_t limit = max_decoded_size) {
  return fixtures::error_text([&] { inflate_zlib(data, limit); });
}

TEST(Flate, InflatesWhatZlibCompressed) {
  for (std::size_t size : {0u, 1u, 1000u, 300000u}) {
    const std::string text = sample_text(size);
    EXPECT_EQ(inflate_zlib(zlib_compress(text)), text) << size;
  }
}

TEST(Flate, HeaderFaultsAreRefused) {
  const std::string deflated = zlib_compress("abc");
  // Removing the two header bytes leaves bare deflate data.
  const std::string raw_deflate = deflated.substr(2);
  struct Case {
    std::string data;
    std::string error;
  };
  const Case cases[] = {
      {"", "unexpected EOF"},
      {bytes({0x78}), "unexpected EOF"},
      {raw_deflate, "zlib: invalid header"},
      {bytes({0x79, 0x9c}) + raw_deflate, "zlib: invalid header"},  // method 9
      {bytes({0x78, 0x9d}) + raw_deflate, "zlib: invalid header"},  // check bits
      {bytes({0x78, 0xbb, 0, 0, 0, 2}) + raw_deflate, "zlib: invalid dictionary"},
      {bytes({0x78, 0xbb, 0, 0, 0}), "unexpected EOF"},
  };
  for (const Case& c : cases) EXPECT_EQ(error_of(c.data), c.error) << ::testing::PrintToString(c.data);
}

TEST(Flate, PresetDictionaryOfNoBytesIsNoDictionary) {
  // FDICT with identifier 1, the Adler-32 of the empty dictionary.
  const std::string deflated = zlib_compress("hello hello hello");
  EXPECT_EQ(inflate_zlib(bytes({0x78, 0xbb, 0, 0, 0, 1}) + deflated.substr(2)), "hello hello hello");
}

TEST(Flate, DamageAfterTheHeaderKeepsWhatCameBefore) {
  const std::string text = sample_text(200000);
  const std::string deflated = zlib_compress(text);

  std::string wrong_checksum = deflated;
  // The Adler-32 is not verified, so changing its last byte leaves the result intact.
  wrong_checksum.back() ^= 0x55;
  EXPECT_EQ(inflate_zlib(wrong_checksum), text);
  EXPECT_EQ(inflate_zlib(deflated.substr(0, deflated.size() - 4)), text);  // no checksum
  EXPECT_EQ(inflate_zlib(deflated + "trailing garbage"), text);

  // Cut short in its last block: a prefix of the text, most of it.
  const std::string cut = inflate_zlib(deflated.substr(0, deflated.size() - 40));
  EXPECT_LT(cut.size(), text.size());
  EXPECT_GT(cut.size(), text.size() / 2);
  EXPECT_EQ(cut, text.substr(0, cut.size()));

  // Corrupt data in the middle: an invalid block type right after the header.
  EXPECT_EQ(inflate_zlib(bytes({0x78, 0x9c, 0x07})), "");
}

TEST(Flate, OutputBeyondTheLimitIsRefused) {
  const std::string zeros(100000, '\0');
  const std::string bomb = zlib_compress(zeros, 9);
  // At a limit equal to the data size, the one-byte probe finds no further output, so it passes.
  EXPECT_EQ(inflate_zlib(bomb, zeros.size()), zeros);  // exactly at the limit
  EXPECT_EQ(error_of(bomb, zeros.size() - 1), "Decoded stream data too large (over 99999 bytes)");
}

}  // namespace
}  // namespace pdf::filters
