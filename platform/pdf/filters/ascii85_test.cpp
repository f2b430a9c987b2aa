#include "platform/pdf/filters/ascii85.h"

#include <gtest/gtest.h>

#include "platform/pdf/filters/filter_test_support.h"
#include "platform/pdf/object/error.h"

namespace pdf::filters {
namespace {

using fixtures::bytes;
using namespace std::string_literals;

TEST(Ascii85, Decodes) {
  struct Case {
    std::string data;
    std::string decoded;
  };
  const Case cases[] = {
      {"9jqo^~>", "Man "},
      {"9jqo^Bla~>", "Man is"},  // last group of three digits: two bytes
      {"9jqo^BlbD-~>", "Man is d"},
      {"9jq\r\no^ \tBl\0a~ >"s, "Man is"},  // white space anywhere
      {"z9jqo^z~>", bytes({0, 0, 0, 0}) + "Man " + bytes({0, 0, 0, 0})},
      {"9jqo^B~>", "Man "},  // a last group of one digit gives nothing
      {"s8W-!~>", bytes({0xFF, 0xFF, 0xFF, 0xFF})},
      {"uuuuu~>", bytes({0x08, 0x78, 0x0E, 0xC4})},  // 85^5 - 1, modulo 2^32
      {"~>", ""},
      {"9jqo^~>garbage", "Man "},
      // Without "~>" the data ends where it ends; a partial last group is
      // completed as at "~>", so trailing white space adds nothing.
      {"9jqo^", "Man "},
      {"9jqo^  \n", "Man "},
      {"9jqo^Bla", "Man is"},
  };
  for (const Case& c : cases) EXPECT_EQ(decode_ascii85(c.data), c.decoded) << c.data;
}

TEST(Ascii85, RoundTripsEveryLastGroupLength) {
  const std::string data = fixtures::sample_text(23) + bytes({0, 0xFF, 0x80});
  for (std::size_t size = 0; size <= data.size(); ++size) {
    EXPECT_EQ(decode_ascii85(fixtures::ascii85_encode(data.substr(0, size))), data.substr(0, size)) << size;
  }
}

TEST(Ascii85, InvalidCodes) {
  for (std::string data : {"9jqo^v~>", "9jz~>", "9jqo^~", "9jqo^~x>", "9j{~>"}) {
    EXPECT_EQ(fixtures::error_text([&] { decode_ascii85(data); }), "Invalid code encountered") << data;
  }
}

}  // namespace
}  // namespace pdf::filters
