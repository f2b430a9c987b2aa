// Reading the document outline: its refusals, its shape, and loops.

#include <gtest/gtest.h>

#include "platform/pdf/reader/text_object_source_for_tests.h"

namespace pdf::reader {
namespace {

using testing::Objects;

// Builds the object set for an outline case: catalog 1 carrying the given Outlines entry and an
// empty page tree at 2, so the open gets past the page tree and reaches the outline. emplace does
// not overwrite, so a caller's own object 1 or 2 would keep its text.
Objects with_outline(const std::string& outlines_entry, Objects more = {}) {
  more.emplace(1, "<</Pages 2 0 R/Outlines " + outlines_entry + ">>");
  more.emplace(2, "<</Type/Pages/Kids[]/Count 0>>");
  return more;
}

TEST(Outline, Refusals) {
  struct Case {
    Objects objects;
    std::string text;
  };
  // The Title 9 0 R case names a number that is never added, which the refusal text reports as
  // null. In the last case Dest leads to object 5, which holds only a reference, so the resolution
  // walk's own refusal ends the open.
  const Case cases[] = {
      {with_outline("<</First 4 0 R>>"), "Outline root should be an indirect object"},
      {with_outline("3 0 R", {{3, "stream <<>>"}}), "Outline root should be an indirect object"},
      {with_outline("3 0 R", {{3, "[]"}}), "Outline indirect object should contain a dictionary"},
      {with_outline("3 0 R", {{3, "<</First<</Title(a)>> >>"}}), "Outline container not an indirect object dictionary"},
      {with_outline("3 0 R", {{3, "<</First 4 0 R>>"}, {4, "5"}}), "Not a dictionary object"},
      {with_outline("3 0 R", {{3, "<</Count/Two>>"}}), "Not a number"},
      {with_outline("3 0 R", {{3, "<</First 4 0 R>>"}, {4, "<</Title 9 0 R>>"}}), "Title not a string (null)"},
      {with_outline("3 0 R", {{3, "<</First 4 0 R>>"}, {4, "<</Title 5 0 R>>"}, {5, "7"}}),
       "Title not a string (indirect object)"},
      {with_outline("3 0 R", {{3, "<</First 4 0 R>>"}, {4, "<</Title()/Count 2.0>>"}}), "Count not an integer (real)"},
      {with_outline("3 0 R", {{3, "<</First 4 0 R>>"}, {4, "<</Title()/Count 5 0 R>>"}, {5, "1"}}),
       "Count not an integer (reference)"},
      {with_outline("3 0 R", {{3, "<</First 4 0 R>>"}, {4, "<</Title()/Dest 5 0 R>>"}, {5, "6 0 R"}, {6, "1"}}),
       "Reader tracing a reference!"},
  };
  // Streaming object 1's text on failure shows which case broke, because each case differs in its
  // Outlines entry.
  for (const Case& c : cases) EXPECT_EQ(testing::open_error(c.objects), c.text) << c.objects.at(1);
}

// A null Outlines entry is not a refusal: the open succeeds and outline() stays empty.
TEST(Outline, AbsentOrNull) {
  Heap heap;
  OpenResult result = testing::open_objects(heap, with_outline("null"));
  ASSERT_TRUE(result.status.ok());
  EXPECT_FALSE(result.reader->outline());
}

TEST(Outline, TreeLinksAndLoopsEndingAtNodesTaken) {
  Heap heap;
  // Root 3 -> items 4, 5 (5's Next loops back to 4); 4 has child 6 whose
  // First is the root. Item 7 has no Title: a container, its Next unread.
  OpenResult result = testing::open_objects(
      heap, with_outline("3 0 R", {{3, "<</First 4 0 R/Count 3.9>>"},
                                   {4, "<</Title(a)/Next 5 0 R/First 6 0 R/Dest[8 0 R /Fit]/C[1 0 0]>>"},
                                   {5, "<</Title(b)/Next 4 0 R/Count -1/First 7 0 R>>"},
                                   {6, "<</Title(c)/First 3 0 R/Next null>>"},
                                   {7, "<</First 6 0 R/Next 9 0 R>>"},
                                   {8, "<</Type/Page>>"}}));
  ASSERT_TRUE(result.status.ok()) << result.status.text();
  const Outline& outline = *result.reader->outline();
  // The five nodes are root 3 and objects 4, 5, 6 and 7. Object 8 is only the destination page,
  // and 9 is never reached because 7's Next is not read.
  ASSERT_EQ(outline.nodes.size(), 5u);
  const OutlineNode& root = outline.nodes[0];
  EXPECT_FALSE(root.is_item);
  // The root's Count of 3.9 comes out as 3, while a real Count on an item is refused (see
  // Refusals).
  EXPECT_EQ(root.count, 3);
  const OutlineNode* a = root.first;
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->title->bytes, "a");
  EXPECT_EQ(a->first->title->bytes, "c");
  // 6 is 4's only child, so it is both first and last.
  EXPECT_EQ(a->last, a->first);
  EXPECT_EQ(a->first->first, nullptr) << "the loop to the root ends there";
  const OutlineNode* b = a->next;
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->previous, a);
  EXPECT_EQ(b->next, nullptr) << "the loop back to the first item ends there";
  EXPECT_EQ(root.last, b);
  EXPECT_EQ(b->count, -1);
  ASSERT_NE(b->first, nullptr);
  EXPECT_FALSE(b->first->is_item);
  // 7 has no Title, so it is not an item. Its First names 6, already taken under 4, so it gets no
  // child.
  EXPECT_EQ(b->first->first, nullptr) << "6 is taken";
  // Dest joined the resolution walk.
  auto* dest = as<Array>(a->destination);
  ASSERT_NE(dest, nullptr);
  EXPECT_TRUE(is(dest->elements[0], Kind::indirect_object));
}

// Each item's Next names the following one, 200'000 items long. The node count includes the root.
TEST(Outline, LongSiblingChainIsReadWithoutRecursion) {
  constexpr std::int64_t count = 200'000;
  Heap heap;
  auto source = std::make_unique<testing::TextObjectSource>(heap, with_outline("3 0 R", {{3, "<</First 10 0 R>>"}}),
                                                            "<</Root 1 0 R>>");
  // The items are numbers 10 through 200'009. The last one's Next names 200'010, which is never
  // added.
  for (std::int64_t n = 10; n < 10 + count; ++n) {
    Dictionary* item = heap.dictionary();
    item->set("Title", heap.string("x"));
    item->set("Next", heap.reference(n + 1, 0));
    source->add(n, heap.indirect(n, 0, item));
  }
  OpenResult result = Reader::open(std::move(source));
  ASSERT_TRUE(result.status.ok()) << result.status.text();
  EXPECT_EQ(result.reader->outline()->nodes.size(), static_cast<std::size_t>(count + 1));
}

}  // namespace
}  // namespace pdf::reader
