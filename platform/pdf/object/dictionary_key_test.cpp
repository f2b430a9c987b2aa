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

// The image a search builds from the key it looks for equals the image of a
// stored key with the same bytes, and no other, at every size it handles. The
// bytes sit in a block of exactly their size, so that the sanitizers see any
// read past them.
TEST(DictionaryKeyTest, SearchImagesMatchStoredKeysAtEverySize) {
  for (std::size_t size = 0; size <= 16; ++size) {
    std::vector<char> block(size);
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(0x80 + 7 * i);
    const std::string_view bytes(block.data(), block.size());
    DictionaryKey::Image image{};
    if (size > 15) {
      EXPECT_FALSE(DictionaryKey::image_of(bytes, image)) << "too long to be held in place";
      continue;
    }
    ASSERT_TRUE(DictionaryKey::image_of(bytes, image));
    EXPECT_TRUE(DictionaryKey(bytes).has_image(image)) << size;
    if (size == 0) continue;
    EXPECT_FALSE(DictionaryKey(bytes.substr(0, size - 1)).has_image(image)) << size;
    for (std::size_t changed = 0; changed < size; ++changed) {
      std::string other(bytes);
      other[changed] = 'x';
      EXPECT_FALSE(DictionaryKey(other).has_image(image)) << size << " " << changed;
    }
    EXPECT_FALSE(DictionaryKey(std::string(bytes) + '\0').has_image(image)) << size;
  }
}

}  // namespace
}  // namespace pdf
