// Opening a plain input: catalog, page-tree root, page list and page fetch.

#include <gtest/gtest.h>

#include <memory>

#include "platform/pdf/reader/reader.h"
#include "platform/pdf/reader/text_object_source_for_tests.h"

namespace pdf::reader {
namespace {

using testing::Objects;
using testing::open_error;
using testing::open_objects;

// The catalog used by most cases: Pages names object 2 as the page-tree root.
const char* kCatalog = "<</Type/Catalog/Pages 2 0 R>>";

// what names the case in failure output. The trailer is given per case so that cases with a bad
// Root can be written.
struct Refusal {
  const char* what;
  Objects objects;
  std::string trailer;
  std::string text;
};

// load_structure checks in order from trailer to catalog to Pages to Count, then the tree. Each
// case fails at the first check it breaks. "Count by reference" fails because Count is checked
// before any walk has resolved it. "Kids element absent" fails because the walk turned 3 0 R into
// null.
TEST(Structure, RefusalsEndTheOpenWithTheirText) {
  const Refusal cases[] = {
      {"Root held directly", {}, "<</Root <</Pages 2 0 R>> /Size 3>>",
       "Invalid Root (trailer: Dict(\"Root\": Dict(\"Pages\": Ref(2 0), ), \"Size\": 3, ))"},
      {"no Root", {}, "<</Size 3>>", "Invalid Root (trailer: Dict(\"Size\": 3, ))"},
      {"Root number absent", {}, "<</Root 1 0 R>>", "Missing catalog"},
      {"Root leads to a stream", {{1, "stream <<>>"}}, "<</Root 1 0 R>>", "Missing catalog"},
      {"catalog not a dictionary", {{1, "[1 2]"}}, "<</Root 1 0 R>>", "Invalid catalog"},
      {"Pages held directly", {{1, "<</Pages <</Type/Pages/Kids[]/Count 0>> >>"}}, "<</Root 1 0 R>>",
       "Pages in catalog should be a reference"},
      {"no Pages", {{1, "<<>>"}}, "<</Root 1 0 R>>", "Pages in catalog should be a reference"},
      {"Pages absent", {{1, kCatalog}}, "<</Root 1 0 R>>", "Pages object invalid"},
      {"Pages holds an array", {{1, kCatalog}, {2, "[]"}}, "<</Root 1 0 R>>", "Pages object invalid"},
      {"Count missing", {{1, kCatalog}, {2, "<</Type/Pages/Kids[]>>"}}, "<</Root 1 0 R>>", "Pages count invalid"},
      {"Count real", {{1, kCatalog}, {2, "<</Type/Pages/Kids[]/Count 3.0>>"}}, "<</Root 1 0 R>>",
       "Pages count invalid"},
      {"Count by reference", {{1, kCatalog}, {2, "<</Type/Pages/Kids[]/Count 3 0 R>>"}, {3, "0"}},
       "<</Root 1 0 R>>", "Pages count invalid"},
      {"root node without Type", {{1, kCatalog}, {2, "<</Kids[]/Count 0>>"}}, "<</Root 1 0 R>>",
       "Node missing Type (Required)"},
      {"node of another Type", {{1, kCatalog}, {2, "<</Type/Pages/Kids[3 0 R]/Count 1>>"}, {3, "<</Type/Template>>"}},
       "<</Root 1 0 R>>", "Table of content containing non Page/Pages object!"},
      {"Type compared by case", {{1, kCatalog}, {2, "<</Type/Pages/Kids[3 0 R]/Count 1>>"}, {3, "<</Type/page>>"}},
       "<</Root 1 0 R>>", "Table of content containing non Page/Pages object!"},
      {"node not a dictionary", {{1, kCatalog}, {2, "<</Type/Pages/Kids[3 0 R]/Count 1>>"}, {3, "42"}},
       "<</Root 1 0 R>>", "Node not a dictionary"},
      {"no Kids", {{1, kCatalog}, {2, "<</Type/Pages/Count 0>>"}}, "<</Root 1 0 R>>", "Invalid Kids object"},
      {"Kids null", {{1, kCatalog}, {2, "<</Type/Pages/Kids null/Count 0>>"}}, "<</Root 1 0 R>>",
       "Invalid Kids object"},
      {"Kids holds a dictionary", {{1, kCatalog}, {2, "<</Type/Pages/Kids 3 0 R/Count 0>>"}, {3, "<<>>"}},
       "<</Root 1 0 R>>", "Invalid Kids indirect object"},
      {"Kids element absent", {{1, kCatalog}, {2, "<</Type/Pages/Kids[3 0 R]/Count 1>>"}}, "<</Root 1 0 R>>",
       "Page not indirect object"},
      {"Kids element direct", {{1, kCatalog}, {2, "<</Type/Pages/Kids[<</Type/Page>>]/Count 1>>"}},
       "<</Root 1 0 R>>", "Page not indirect object"},
      {"reference behind a reference",
       {{1, kCatalog}, {2, "<</Type/Pages/Kids[]/Count 0/X 3 0 R>>"}, {3, "4 0 R"}, {4, "1"}}, "<</Root 1 0 R>>",
       "Reader tracing a reference!"},
  };
  // Each case's what is printed on mismatch, so a failure names its case.
  for (const Refusal& c : cases) EXPECT_EQ(open_error(c.objects, c.trailer), c.text) << c.what;
}

// The walk reaches A first and descends into 5, whose C names 6, so the lookup's own text becomes
// the open's status.
TEST(Structure, LookupFailureDuringTheWalkIsTheOpensText) {
  Heap heap;
  auto source = std::make_unique<testing::TextObjectSource>(
      heap, Objects{{1, kCatalog}, {2, "<</Type/Pages/Kids[]/Count 0/A 5 0 R/B 6 0 R>>"}, {5, "<</C 6 0 R>>"}},
      "<</Root 1 0 R>>");
  source->fail_lookup_of(6);
  OpenResult result = Reader::open(std::move(source));
  EXPECT_EQ(result.status.text(), "lookup failed 6");
}

TEST(Structure, PageListIsTheLeavesInOrderEachOnce) {
  Heap heap;
  // Count says 100; page 4 is listed twice; node 6 lists its ancestor 2 and
  // itself. The catalog has no Type: it is not read.
  OpenResult result = open_objects(heap, {{1, "<</Pages 2 0 R>>"},
                                          {2, "<</Type/Pages/Kids[3 0 R 6 0 R 4 0 R]/Count 100>>"},
                                          {3, "<</Type/Page/Parent 2 0 R>>"},
                                          {4, "<</Type/Page/Kids[5 0 R]>>"},  // a leaf: Kids not read
                                          {5, "<</Type/Page>>"},
                                          {6, "<</Type/Pages/Kids[2 0 R 4 0 R 6 0 R 7 0 R]>>"},
                                          {7, "<</Type/Page/Parent 99 0 R/Resources<<>> >>"}});
  ASSERT_TRUE(result.status.ok()) << result.status.text();
  Reader& reader = *result.reader;
  EXPECT_FALSE(reader.is_protected());
  PageCount count = reader.page_count();
  ASSERT_TRUE(count.status.ok());
  ASSERT_EQ(count.count, 3);
  const std::int64_t expected_numbers[] = {3, 4, 7};
  for (std::int64_t n = 1; n <= 3; ++n) {
    PageFetch fetch = reader.page(n);
    ASSERT_TRUE(fetch.status.ok());
    EXPECT_EQ(fetch.page->page_object->number, expected_numbers[n - 1]);
    EXPECT_EQ(fetch.page, reader.page(n).page) << "the same handle on every call";
  }
  // Parent entries now name the node that listed each page; the handle keeps
  // the entry as it was (after resolution: the indirect object, or null for 99).
  model::Page* page4 = reader.page(2).page;
  // Page 4 had no Parent entry, so its handle's Parent is null.
  EXPECT_EQ(page4->Parent, nullptr);
  // Page 4 is first reached through node 6.
  EXPECT_EQ(as<IndirectObject>(page4->page_dictionary->get("Parent"))->number, 6);
  model::Page* page7 = reader.page(3).page;
  // Number 99 is absent, so after the walk the handle holds null.
  EXPECT_TRUE(is(page7->Parent, Kind::null));
  EXPECT_EQ(as<IndirectObject>(page7->page_dictionary->get("Parent"))->number, 6);
  // The root's own Parent is not touched, and node 6 names the root.
  EXPECT_FALSE(reader.page_tree_root()->body != nullptr &&
               as<Dictionary>(reader.page_tree_root()->body)->contains("Parent"));

  // Released records go; the count and the later handles stay.
  reader.release_pages_through(2);
  reader.release_pages_through(1);
  EXPECT_EQ(reader.page_count().count, 3);
  EXPECT_EQ(reader.page(2).page, nullptr);
  EXPECT_EQ(reader.page(1).status.text(), "Page record already released");
  EXPECT_EQ(reader.page(3).page, page7);
  EXPECT_EQ(reader.page(4).status.text(), "Invalid page number (page count too short)");
  // Only page 3 remains to be dropped. The count stays 3 because it includes released pages.
  reader.release_pages_through(10);
  EXPECT_EQ(reader.page_count().count, 3);
  EXPECT_EQ(reader.page(3).page, nullptr);
}

// An empty Kids gives zero pages. Numbers 0 and 1 each fail with a different text.
TEST(Structure, PageNumbersOutsideTheList) {
  Heap heap;
  OpenResult result = open_objects(heap, {{1, kCatalog}, {2, "<</Type/Pages/Kids[]/Count 0>>"}});
  ASSERT_TRUE(result.status.ok());
  EXPECT_EQ(result.reader->page_count().count, 0);
  EXPECT_EQ(result.reader->page(1).status.text(), "Invalid page number (page count too short)");
  EXPECT_EQ(result.reader->page(0).status.text(), "Invalid page number (pages are numbered from 1)");
  EXPECT_EQ(result.reader->page(1).page, nullptr);
}

// The walk runs only on Pages nodes, so a root that is a Page is read without it. The reference
// behind a reference under X then does no harm, and the root gets no Parent.
TEST(Structure, RootThatIsAPageIsTheOnePageAndIsNotWalked) {
  Heap heap;
  // A reference to a reference below the root would fail a walk.
  OpenResult result =
      open_objects(heap, {{1, kCatalog}, {2, "<</Type/Page/Count 1/X 3 0 R/Resources 4 0 R>>"}, {3, "4 0 R"},
                          {4, "<</Font<</F1 5 0 R>> >>"}});
  ASSERT_TRUE(result.status.ok()) << result.status.text();
  ASSERT_EQ(result.reader->page_count().count, 1);
  model::Page* page = result.reader->page(1).page;
  EXPECT_TRUE(is(page->page_dictionary->get("X"), Kind::reference));
  ASSERT_NE(page->resources.Font, nullptr);
  EXPECT_FALSE(page->page_dictionary->contains("Parent"));
}

TEST(Structure, WalkReplacesReferencesAndAbsentNumbersBecomeNull) {
  Heap heap;
  OpenResult result = open_objects(
      heap, {{1, kCatalog}, {2, "<</Type/Pages/Kids[3 0 R]/Count 1>>"},
             {3, "<</Type/Page/Contents 4 0 R/X [5 0 R 77 0 R] /Y 77 0 R>>"}, {4, "stream <</Length 0/Z 5 0 R>>"},
             {5, "<</W 3 0 R>>"}});
  ASSERT_TRUE(result.status.ok()) << result.status.text();
  model::Page* page = result.reader->page(1).page;
  auto* contents = as<Stream>(page->Contents);
  ASSERT_NE(contents, nullptr);
  auto* five = as<IndirectObject>(contents->dictionary->get("Z"));
  ASSERT_NE(five, nullptr);
  // 5's W names 3, already walked, so the walk ends there and the entry holds the page object.
  EXPECT_EQ(as<Dictionary>(five->body)->get("W"), page->page_object) << "a loop ends at an object already walked";
  auto* x = as<Array>(page->page_dictionary->get("X"));
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->elements[0], five) << "one object per number";
  EXPECT_TRUE(is(x->elements[1], Kind::null));
  // Both references to absent 77 resolve to one shared null object.
  EXPECT_EQ(x->elements[1], page->page_dictionary->get("Y")) << "the null of an absent number is cached too";
  // Keys keep their places.
  EXPECT_EQ(page->page_dictionary->slot(1).key, "Contents");
}

// A Kids chain far deeper than any call stack could follow, built directly on
// the heap.
TEST(Structure, DeepPageTreeIsWalkedWithoutRecursion) {
  // There are 200'000 Pages nodes, each listing only the next one, so a recursive reader would run
  // out of call stack.
  constexpr std::int64_t depth = 200'000;
  Heap heap;
  auto source = std::make_unique<testing::TextObjectSource>(heap, Objects{{1, kCatalog}}, "<</Root 1 0 R>>");
  // Nodes 2 through 200'001 form the chain. The leaf at 200'002 is added after the loop.
  for (std::int64_t n = 2; n < 2 + depth; ++n) {
    Dictionary* node = heap.dictionary();
    node->set("Type", heap.name("Pages"));
    node->set("Kids", heap.array({heap.reference(n + 1, 0)}));
    node->set("Count", heap.integer(1));
    source->add(n, heap.indirect(n, 0, node));
  }
  Dictionary* leaf = heap.dictionary();
  leaf->set("Type", heap.name("Page"));
  source->add(2 + depth, heap.indirect(2 + depth, 0, leaf));
  OpenResult result = Reader::open(std::move(source));
  ASSERT_TRUE(result.status.ok()) << result.status.text();
  EXPECT_EQ(result.reader->page_count().count, 1);
  // The one page is the leaf at the bottom of the chain.
  EXPECT_EQ(result.reader->page(1).page->page_object->number, 2 + depth);
}

}  // namespace
}  // namespace pdf::reader
