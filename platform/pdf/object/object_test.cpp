/*
 * Exercises Dictionary order, lookup, removal, indexing and compaction, the Heap's sharing and
 * reuse of objects, resolve_direct's depth limit and the array conversions. Dictionaries are read
 * back through keys_of, which walks the live entries in order, and through output_form; nested
 * indirect objects come from chain_of, and error_of turns a thrown pdf::Error into its text so
 * each conversion's message can be compared.
 */
#include "platform/pdf/object/object.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/pdf/object/error.h"
#include "platform/pdf/object/heap.h"
#include "platform/pdf/object/output_form.h"

namespace pdf {
namespace {

std::vector<std::string> keys_of(const Dictionary& dictionary) {
  std::vector<std::string> keys;
  // Walks through the iterator, so holes of removed keys never appear.
  for (const auto& entry : dictionary) keys.push_back(entry.key);
  return keys;
}

TEST(DictionaryTest, KeysKeepThePlaceOfTheirFirstSetting) {
  Heap heap;
  Dictionary* catalog = heap.dictionary();
  catalog->set("Type", heap.name("Catalog"));
  catalog->set("Pages", heap.reference(3, 0));
  catalog->set("Version", heap.name("1.3"));
  // Setting Pages again replaces its value but keeps its second place, and the size stays at
  // three.
  catalog->set("Pages", heap.reference(9, 0));
  EXPECT_EQ(output_form(catalog), "<</Type /Catalog/Pages 9 0 R/Version /1.3>>");
  EXPECT_EQ(catalog->size(), 3u);
}

TEST(DictionaryTest, RemoveThenSetMovesTheKeyToTheEnd) {
  Heap heap;
  Dictionary* d = heap.dictionary();
  d->set("A", heap.integer(1));
  d->set("B", heap.integer(2));
  d->set("C", heap.integer(3));
  // Removing A leaves a hole that iteration skips; removing a missing key changes nothing.
  d->remove("A");
  d->remove("Missing");
  EXPECT_EQ(keys_of(*d), (std::vector<std::string>{"B", "C"}));
  EXPECT_EQ(d->get("A"), nullptr);
  // A removed key set again is a new append, so it comes last.
  d->set("A", heap.integer(4));
  EXPECT_EQ(output_form(d), "<</B 2/C 3/A 4>>");
}

TEST(DictionaryTest, SetIfPresentWithAbsentValueChangesNothing) {
  Heap heap;
  Dictionary* d = heap.dictionary();
  Integer* old_value = heap.integer(1);
  d->set("Rotate", old_value);
  // An absent value neither removes Rotate nor adds CropBox.
  d->set_if_present("Rotate", static_cast<Integer*>(nullptr));
  d->set_if_present("CropBox", static_cast<Array*>(nullptr));
  EXPECT_EQ(d->get("Rotate"), old_value);
  EXPECT_EQ(keys_of(*d), (std::vector<std::string>{"Rotate"}));
  d->set_if_present("CropBox", heap.array());
  EXPECT_EQ(keys_of(*d), (std::vector<std::string>{"Rotate", "CropBox"}));
}

TEST(DictionaryTest, NullIsPresentAndKeysCompareByteForByte) {
  Heap heap;
  Dictionary* d = heap.dictionary();
  Null* null = heap.null();
  // The null object is a present value, unlike nullptr, so contains holds and it counts in the
  // size.
  d->set("Parent", null);
  d->set("parent", heap.integer(1));
  // Keys are bytes: case differs, and an embedded zero byte is part of the key.
  d->set(std::string("A\0B", 3), heap.integer(2));
  EXPECT_EQ(d->get("Parent"), null);
  EXPECT_TRUE(d->contains("Parent"));
  EXPECT_EQ(d->size(), 3u);
  EXPECT_EQ(d->get("A"), nullptr);
  EXPECT_EQ(d->get(std::string("A\0", 2)), nullptr) << "trailing zero bytes count";
  EXPECT_NE(d->get(std::string("A\0B", 3)), nullptr);
  // Fifteen bytes are held in place, sixteen are not: both are found.
  d->set("FifteenBytesKey", heap.integer(15));
  d->set("SixteenBytesKeyX", heap.integer(16));
  EXPECT_EQ(as<Integer>(d->get("FifteenBytesKey"))->value, 15);
  EXPECT_EQ(as<Integer>(d->get("SixteenBytesKeyX"))->value, 16);
  // A stored key's prefix is not found.
  EXPECT_EQ(d->get("SixteenBytesKey"), nullptr);
}

// Large dictionaries switch to a hash index; interleaved removals and
// insertions must keep both the mapping and the order right.
TEST(DictionaryTest, HundredThousandKeysKeepOrderThroughRemovalsAndInsertions) {
  Heap heap;
  Dictionary* d = heap.dictionary();
  constexpr int count = 100000;
  std::vector<Integer*> values;
  // The index is built once the twelfth key is added and rebuilt each time its load reaches half.
  for (int i = 0; i < count; ++i) {
    values.push_back(heap.integer(i));
    d->set("K" + std::to_string(i), values.back());
  }
  // Removing the 50000 even keys leaves exactly as many holes as live keys, not more, so no
  // compaction renumbers the entries.
  for (int i = 0; i < count; i += 2) d->remove("K" + std::to_string(i));
  // The multiples of four come back as appends at the end, 25000 of them, for 75000 live keys.
  for (int i = 0; i < count; i += 4) d->set("K" + std::to_string(i), values[static_cast<std::size_t>(i)]);
  d->set("K1", heap.integer(-1));  // set again: keeps its place

  EXPECT_EQ(d->size(), static_cast<std::size_t>(count / 2 + count / 4));
  for (int i = 0; i < count; ++i) {
    Object* found = d->get("K" + std::to_string(i));
    if (i % 4 == 2) {
      EXPECT_EQ(found, nullptr) << i;
    } else if (i == 1) {
      EXPECT_EQ(as<Integer>(found)->value, -1);
    } else {
      EXPECT_EQ(found, values[static_cast<std::size_t>(i)]) << i;
    }
  }
  // Order: the odd keys as first set, then the re-set multiples of four.
  std::vector<std::string> expected;
  for (int i = 1; i < count; i += 2) expected.push_back("K" + std::to_string(i));
  for (int i = 0; i < count; i += 4) expected.push_back("K" + std::to_string(i));
  EXPECT_EQ(keys_of(*d), expected);
}

// Keys longer than fit in place live on the heap: growth and the compaction
// after many removals must move them, not copy or lose them.
TEST(DictionaryTest, LongKeysSurviveGrowthAndCompaction) {
  Heap heap;
  Dictionary* d = heap.dictionary();
  const std::string prefix = "AVeryLongKeyThatIsNotKeptInPlace_";
  // 200 keys pass index_threshold, so removals here also leave tombstones in the index and the
  // compaction rebuilds it.
  for (int i = 0; i < 200; ++i) d->set(prefix + std::to_string(i), heap.integer(i));
  for (int i = 0; i < 150; ++i) d->remove(prefix + std::to_string(i));
  d->set(prefix + "new", heap.integer(-1));
  std::vector<std::string> expected;
  for (int i = 150; i < 200; ++i) expected.push_back(prefix + std::to_string(i));
  expected.push_back(prefix + "new");
  EXPECT_EQ(keys_of(*d), expected);
  EXPECT_EQ(d->size(), 51u);
  // The 101st removal left more holes than keys and dropped them; the 49
  // removals after it left holes again.
  EXPECT_EQ(d->slot_count(), 100u);
  EXPECT_EQ(as<Integer>(d->get(prefix + "199"))->value, 199);
}

TEST(HeapTest, OneNameObjectPerDistinctName) {
  Heap heap;
  Name* page = heap.name("Page");
  // Names are shared by bytes, whether made from a literal or a std::string; the empty name is one
  // object too, from a literal or a default view.
  EXPECT_EQ(heap.name(std::string("Page")), page);
  EXPECT_NE(heap.name("Pages"), page);
  EXPECT_NE(heap.name(""), page);
  EXPECT_EQ(heap.name(""), heap.name(std::string_view()));
  // Enough distinct names to grow the table several times; each keeps its object.
  std::vector<Name*> made;
  for (int i = 0; i < 5000; ++i) made.push_back(heap.name("N" + std::to_string(i)));
  for (int i = 0; i < 5000; ++i) {
    EXPECT_EQ(heap.name("N" + std::to_string(i)), made[static_cast<std::size_t>(i)]);
    EXPECT_EQ(made[static_cast<std::size_t>(i)]->bytes, "N" + std::to_string(i));
  }
  EXPECT_EQ(heap.name("Page"), page);
}

TEST(HeapTest, ReleasedReferencesAreReusedWithTheirNewNumbers) {
  Heap heap;
  Reference* first = heap.reference(5, 0);
  Reference* second = heap.reference(6, 1);
  // Both references go back to the heap; the next two reference calls reuse them with their new
  // numbers, and only the third makes a new object.
  heap.release_reference(first);
  heap.release_reference(second);
  Reference* reused = heap.reference(7, 2);
  EXPECT_EQ(reused, second) << "the last released comes back first";
  EXPECT_EQ(reused->number, 7);
  EXPECT_EQ(reused->generation, 2);
  EXPECT_EQ(heap.reference(8, 0), first);
  Reference* fresh = heap.reference(9, 0);
  EXPECT_NE(fresh, first);
  EXPECT_NE(fresh, second);
}

// Room from the heap's arena holds a read dictionary's entries; growing past
// it moves them (long keys too) into room of the dictionary's own.
TEST(HeapTest, DictionariesGrowOutOfArenaRoom) {
  Heap heap;
  const std::string long_key = "AKeyLongerThanFifteenBytes";
  std::vector<Dictionary*> dictionaries;
  for (int d = 0; d < 3000; ++d) {  // past one arena block
    Dictionary* dictionary = heap.dictionary();
    // Room for two entries holds long_key and Type without growing.
    heap.make_room(*dictionary, 2);
    dictionary->set(long_key, heap.integer(d));
    dictionary->set("Type", heap.name("Page"));
    dictionaries.push_back(dictionary);
  }
  Dictionary* big = heap.dictionary();
  // At the twelfth key rebuild_index needs owned room for its index, so big leaves its arena block
  // then, at the same capacity.
  heap.make_room(*big, 1000);  // a block of its own
  for (int i = 0; i < 1000; ++i) big->set("K" + std::to_string(i), heap.integer(i));
  // Extra is a third key, beyond the room for two, so append grows the entries into owned room.
  dictionaries[7]->set("Extra", heap.null());  // leaves the arena
  dictionaries[7]->remove("Type");
  for (int d = 0; d < 3000; ++d) {
    EXPECT_EQ(as<Integer>(dictionaries[static_cast<std::size_t>(d)]->get(long_key))->value, d);
  }
  EXPECT_EQ(keys_of(*dictionaries[7]), (std::vector<std::string>{long_key, "Extra"}));
  // Dictionary 8 is untouched by the move and removal in dictionary 7.
  EXPECT_EQ(keys_of(*dictionaries[8]), (std::vector<std::string>{long_key, "Type"}));
  EXPECT_EQ(as<Integer>(big->get("K999"))->value, 999);
  EXPECT_EQ(big->size(), 1000u);
}

TEST(HeapTest, SmallReadIntegersAreSharedOthersAreNot) {
  Heap heap;
  // 612 and 0 come back as one shared object; -1 and 1024 are made anew each time.
  EXPECT_EQ(heap.read_integer(612), heap.read_integer(612));
  EXPECT_EQ(heap.read_integer(0)->value, 0);
  EXPECT_NE(heap.read_integer(-1), heap.read_integer(-1));
  EXPECT_NE(heap.read_integer(1024), heap.read_integer(1024));
  EXPECT_NE(heap.integer(5), heap.read_integer(5)) << "integers the writer makes stay its own";
}

TEST(HeapTest, RecentReadRealsAreSharedBitForBit) {
  Heap heap;
  Real* width = heap.read_real(595.276);
  Real* height = heap.read_real(841.89);
  EXPECT_EQ(heap.read_real(595.276), width);
  EXPECT_EQ(heap.read_real(841.89), height);
  Real* zero = heap.read_real(0.0);
  // 0.0 and -0.0 compare equal as doubles but differ in bits, so they get separate objects and the
  // sign survives.
  Real* negative_zero = heap.read_real(-0.0);
  EXPECT_NE(negative_zero, zero);
  EXPECT_TRUE(std::signbit(negative_zero->value));
  EXPECT_NE(heap.real(595.276), width) << "reals the writer makes stay its own";
}

IndirectObject* chain_of(Heap& heap, int depth, Object* innermost) {
  Object* body = innermost;
  // Wraps innermost first, numbering the wrappers from 1, so the outermost has number depth.
  for (int i = 0; i < depth; ++i) body = heap.indirect(i + 1, 0, body);
  return static_cast<IndirectObject*>(body);
}

TEST(ResolveTest, UnwrapsAtMostTwentyIndirectObjects) {
  Heap heap;
  Integer* five = heap.integer(5);
  EXPECT_EQ(resolve_direct(chain_of(heap, 1, five)), five);
  EXPECT_EQ(resolve_direct(chain_of(heap, 2, five)), five);
  EXPECT_EQ(resolve_direct(chain_of(heap, 20, five)), five);
  // Twenty wrappers unwrap fully; the twenty-first gives absent, as does a wrapper with no body.
  EXPECT_EQ(resolve_direct(chain_of(heap, 21, five)), nullptr);
  EXPECT_EQ(resolve_direct(chain_of(heap, 1, nullptr)), nullptr);
  EXPECT_EQ(resolve_direct(nullptr), nullptr);

  Reference* reference = heap.reference(4, 0);
  EXPECT_EQ(resolve_direct(reference), reference);  // never looked up here
  Stream* stream = heap.stream(1, 0, heap.dictionary(), "");
  // A stream is direct, so three wrappers around it resolve to it.
  EXPECT_EQ(resolve_direct(chain_of(heap, 3, stream)), stream);
}

std::string error_of(const auto& operation) {
  try {
    operation();
  } catch (const Error& error) {
    return error.text();
  }
  return "no error";
}

TEST(ArrayConversionTest, StrictConversions) {
  Heap heap;
  Array* numbers = heap.array({heap.integer(1), heap.real(2.5)});
  EXPECT_EQ(numbers_strict(*numbers), (std::vector<double>{1.0, 2.5}));
  EXPECT_EQ(numbers_strict(*heap.array()), std::vector<double>{});
  EXPECT_EQ(integers_strict(*heap.array({heap.integer(-3), heap.integer(7)})),
            (std::vector<std::int64_t>{-3, 7}));

  // An indirect object around an integer is still rejected because the strict conversions do not
  // resolve, and a null object is not a number either.
  const std::vector<Object*> not_numbers = {heap.name("A"), heap.reference(1, 0),
                                            heap.indirect(1, 0, heap.integer(1)), heap.null()};
  for (Object* bad : not_numbers) {
    Array* array = heap.array({heap.integer(1), bad});
    EXPECT_EQ(error_of([&] { numbers_strict(*array); }), "Type error");
    EXPECT_EQ(error_of([&] { integers_strict(*array); }), "Type error");
  }
  EXPECT_EQ(error_of([&] { integers_strict(*numbers); }), "Type error");  // a real is not an integer
}

TEST(ArrayConversionTest, ResolvingConversion) {
  Heap heap;
  Array* array = heap.array({heap.indirect(1, 0, heap.integer(3)), heap.real(0.5), heap.integer(2)});
  EXPECT_EQ(numbers_resolving(*array), (std::vector<double>{3.0, 0.5, 2.0}));

  const std::vector<Object*> not_numbers = {heap.name("A"), heap.reference(1, 0),
                                            heap.indirect(1, 0, nullptr), chain_of(heap, 21, heap.integer(1))};
  for (Object* bad : not_numbers) {
    Array* with_bad = heap.array({heap.integer(1), bad});
    EXPECT_EQ(error_of([&] { numbers_resolving(*with_bad); }), "Array element not a number");
  }
  // Called directly, number_as_real keeps its own text.
  EXPECT_EQ(error_of([&] { number_as_real(heap.string("1")); }), "Not a number");
  EXPECT_EQ(number_as_real(heap.integer(-4)), -4.0);
}

}  // namespace
}  // namespace pdf
