/*
 * Checks siphash24 at lengths 0, 8, 15 and 63, covering the empty, whole-word, partial-word and
 * many-word paths, and checks that key_hash repeats within a process.
 */
#include "platform/pdf/object/key_hash.h"

#include <gtest/gtest.h>

#include <string>

namespace pdf {
namespace {

// The reference vectors of SipHash-2-4: key 00..0f, message 00..(n-1).
TEST(KeyHashTest, SipHashReferenceVectors) {
  const std::uint64_t key0 = 0x0706050403020100ull;
  const std::uint64_t key1 = 0x0f0e0d0c0b0a0908ull;
  std::string message;
  for (int i = 0; i < 63; ++i) message.push_back(static_cast<char>(i));
  EXPECT_EQ(siphash24(key0, key1, ""), 0x726fdb47dd0e0e31ull);
  EXPECT_EQ(siphash24(key0, key1, message.substr(0, 8)), 0x93f5f5799a932462ull);
  EXPECT_EQ(siphash24(key0, key1, message.substr(0, 15)), 0xa129ca6149be45e5ull);
  EXPECT_EQ(siphash24(key0, key1, message), 0x958a324ceb064572ull);
}

TEST(KeyHashTest, ProcessKeyIsSecretButStable) {
  EXPECT_EQ(key_hash("Type"), key_hash("Type"));
  // The hash runs over raw bytes, so a change of case gives another value.
  EXPECT_NE(key_hash("Type"), key_hash("type"));
  EXPECT_NE(key_hash(""), siphash24(0, 0, ""));
}

}  // namespace
}  // namespace pdf
