/*
 * Checks decoded results and the exact error texts for a missing '>', bytes that are neither
 * digits nor white space, and a non-ASCII byte.
 */
#include "platform/pdf/filters/ascii_hex.h"

#include <gtest/gtest.h>

#include "platform/pdf/filters/filter_test_support.h"
#include "platform/pdf/object/error.h"

namespace pdf::filters {
namespace {

using fixtures::bytes;

TEST(AsciiHex, Decodes) {
  struct Case {
    std::string data;
    std::string decoded;
  };
  const Case cases[] = {
      {"41424>", "AB@"},  // odd digit count: a final 0
      {"4a 4B\t\n\f\r" + std::string(1, '\0') + "6c>", "JKl"},
      {">", ""},
      {"41>ignored, even 'x'", "A"},
  };
  // Bytes after '>', even ones that are not hex digits, are never looked at.
  for (const Case& c : cases) EXPECT_EQ(decode_ascii_hex(c.data), c.decoded) << c.data;
}

TEST(AsciiHex, Faults) {
  struct Case {
    std::string data;
    std::string error;
  };
  const Case cases[] = {
      {"41424", "EOF"},
      {"", "EOF"},
      {"41g>", "Invalid ascii hex character (g)"},
      {"41\v>", "Invalid ascii hex character (\v)"},  // vertical tab is not white space here
      {"41" + bytes({0xE9}) + ">", "Invalid ascii hex character (\xC3\xA9)"},  // UTF-8 of U+00E9
  };
  for (const Case& c : cases) EXPECT_EQ(fixtures::error_text([&] { decode_ascii_hex(c.data); }), c.error) << c.data;
}

}  // namespace
}  // namespace pdf::filters
