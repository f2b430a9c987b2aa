#include "platform/pdf/object/dictionary_key.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace pdf {
namespace {

// Keys on both sides of the in-place limit keep their bytes through copies,
// moves and assignments between the two forms; bytes may include NUL.
TEST(DictionaryKeyTest, BytesSurviveCopiesAndMovesInBothForms) {
  const std::vector<std::string> keys = {"", "A", "Type", std::string("N\0l", 3), std::string(15, 'f'),
                                         std::string(16, 's'), "TemplateInstantiated", std::string(300, 'x')};
  for (const std::string& bytes : keys) {
    DictionaryKey key(bytes);
    EXPECT_EQ(key.size(), bytes.size());
    EXPECT_EQ(key.view(), bytes);
    DictionaryKey copy(key);
    DictionaryKey moved(std::move(key));
    EXPECT_EQ(copy, bytes);
    EXPECT_EQ(moved, bytes);
    EXPECT_TRUE(key.empty()) << "a moved-from key is empty, not sharing the bytes";
    for (const std::string& other : keys) {
      DictionaryKey target(other);
      target = copy;
      EXPECT_EQ(target, bytes) << other;
      DictionaryKey source(other);
      target = std::move(source);
      EXPECT_EQ(target, other) << bytes;
    }
    const DictionaryKey& same = copy;
    copy = same;
    EXPECT_EQ(copy, bytes) << "assigned to itself";
  }
}

}  // namespace
}  // namespace pdf
