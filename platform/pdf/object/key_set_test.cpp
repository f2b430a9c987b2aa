#include "platform/pdf/object/key_set.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pdf/object/heap.h"

namespace pdf {
namespace {

constexpr std::array<std::string_view, 6> kKeys = {"Type", "Parent", "TemplateInstantiated", "", "B", "Contents"};

// One pass finds what a lookup per key finds: in small dictionaries (the
// scan), in large ones (the index), with long keys, the empty key, removed
// entries and keys that merely share a prefix.
TEST(KeySetTest, FindsWhatLookupsFind) {
  Heap heap;
  const KeySet keys(kKeys);
  std::vector<Dictionary*> dictionaries;

  Dictionary* small = heap.dictionary();
  small->set("Type", heap.name("Page"));
  small->set("TemplateInstantiated", heap.name("T"));
  small->set("Bx", heap.integer(1));
  small->set("Contents", heap.integer(2));
  small->remove("Contents");
  small->set("", heap.null());
  dictionaries.push_back(small);

  Dictionary* large = heap.dictionary();
  for (int i = 0; i < 40; ++i) large->set("K" + std::to_string(i), heap.integer(i));
  large->set("B", heap.integer(-1));
  large->set("TemplateInstantiated", heap.integer(-2));
  dictionaries.push_back(large);

  dictionaries.push_back(heap.dictionary());

  for (const Dictionary* dictionary : dictionaries) {
    std::array<Object*, kKeys.size()> found;
    found.fill(heap.null());  // every slot is written, absent ones too
    keys.find_in(*dictionary, found);
    for (std::size_t i = 0; i < kKeys.size(); ++i) EXPECT_EQ(found[i], dictionary->get(kKeys[i])) << kKeys[i];
  }
  std::array<Object*, kKeys.size()> found;
  keys.find_in(*small, found);
  EXPECT_NE(found[2], nullptr) << "a key too long to be held in place";
  EXPECT_EQ(found[4], nullptr) << "Bx is not B";
  EXPECT_EQ(found[5], nullptr) << "a removed entry";
}

}  // namespace
}  // namespace pdf
