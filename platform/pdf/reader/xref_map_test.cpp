#include "platform/pdf/reader/xref_map.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

namespace pdf::reader {
namespace {

// Numbers near and far from the dense run, negative ones and a hostile start
// far away all keep their own entries, and the precedence rules hold for each.
TEST(XrefMapTest, EntriesByNumberWhereverTheNumberLies) {
  XrefMap map;
  const std::int64_t numbers[] = {1, 2, 0, 5000, 3'000'000'000, -7, 3, 100'000};
  for (const std::int64_t number : numbers) map.record_at_offset(number, 10 * number + 1, 0);
  for (std::int64_t number = 6; number < 20'000; ++number) map.record_at_offset(number, 1000000 + number, 0);
  map.record_at_offset(5000, 999, 0);                   // same generation: the first stays
  map.record_at_offset(3'000'000'000, 77, 2);           // higher generation replaces
  map.record_in_object_stream(100'000, 4, 0);           // a number already present keeps its entry
  map.record_in_object_stream(20'000, 4, 1);

  ASSERT_NE(map.find(5000), nullptr);
  EXPECT_EQ(map.find(5000)->offset_or_stream, 50001);
  EXPECT_EQ(map.find(3'000'000'000)->offset_or_stream, 77);
  EXPECT_EQ(map.find(3'000'000'000)->generation(), 2);
  EXPECT_EQ(map.find(-7)->offset_or_stream, -69);
  EXPECT_EQ(map.find(100'000)->kind, XrefEntry::Kind::at_offset);
  EXPECT_EQ(map.find(20'000)->kind, XrefEntry::Kind::in_object_stream);
  EXPECT_EQ(map.find(4), nullptr);
  EXPECT_EQ(map.find(2'999'999'999), nullptr);

  const auto entries = map.entries();
  EXPECT_EQ(entries.size(), map.size());
  EXPECT_EQ(map.size(), 8u + (20'000 - 6) - 1 + 1);  // 5000 counted once, 20000 added
  for (std::size_t i = 1; i < entries.size(); ++i) EXPECT_LT(entries[i - 1].first, entries[i].first);

  // Trimmed to the highest number it holds, the map keeps every entry and grows again.
  map.shrink_to_fit();
  EXPECT_EQ(map.entries().size(), entries.size());
  EXPECT_EQ(map.find(20'000)->kind, XrefEntry::Kind::in_object_stream);
  EXPECT_EQ(map.find(19'999)->offset_or_stream, 1019999);
  EXPECT_EQ(map.find(20'001), nullptr);
  map.record_at_offset(20'001, 5, 0);
  EXPECT_EQ(map.find(20'001)->offset_or_stream, 5);
  EXPECT_EQ(map.find(3'000'000'000)->offset_or_stream, 77);
}

// Generations are held in 32 bits: above that they all compare equal, so the
// first entry stays, as for equal generations.
TEST(XrefMapTest, GenerationsPastThirtyOneBitsCompareEqual) {
  XrefMap map;
  map.record_at_offset(1, 100, 70'000);
  map.record_at_offset(1, 200, 70'001);  // higher: replaces
  map.record_at_offset(2, 300, 1LL << 40);
  map.record_at_offset(2, 400, 1LL << 41);  // both past 2^31 - 1: the first stays
  EXPECT_EQ(map.find(1)->offset_or_stream, 200);
  EXPECT_EQ(map.find(1)->generation(), 70'001);
  EXPECT_EQ(map.find(2)->offset_or_stream, 300);
  EXPECT_EQ(map.find(2)->generation(), INT32_MAX);
}

// The next offset follows every change to the map, however often queries and
// changes alternate, and a replaced entry's offset no longer counts.
TEST(XrefMapTest, NextOffsetFollowsChangesBetweenQueries) {
  XrefMap map;
  std::multiset<std::int64_t> expected;
  for (std::int64_t round = 0; round < 40; ++round) {
    map.record_at_offset(round, 100 * round + 50, 0);
    expected.insert(100 * round + 50);
    if (round % 3 == 2) {  // replace an earlier entry by a higher generation
      map.record_at_offset(round - 1, 100 * round + 10, 1);
      expected.erase(expected.find(100 * (round - 1) + 50));
      expected.insert(100 * round + 10);
    }
    for (const std::int64_t position : {std::int64_t{-1}, 100 * round, 100 * round + 10, 100 * round + 60}) {
      auto next = expected.upper_bound(position);
      EXPECT_EQ(map.next_object_offset(position), next == expected.end() ? 0 : *next)
          << "round " << round << " position " << position;
    }
  }
  map.record_in_object_stream(1000, 3, 0);  // no offset of its own
  EXPECT_EQ(map.next_object_offset(100 * 39 + 50), 0);
}

}  // namespace
}  // namespace pdf::reader
