// Page handles: the entries read, tested and held; inherited resources.

#include <gtest/gtest.h>

#include "platform/pdf/model/values.h"
#include "platform/pdf/reader/text_object_source_for_tests.h"

namespace pdf::model {
namespace {

using testing::Objects;

// A catalog (1), a root node (2) listing page 3, and the given objects.
Objects one_page(const std::string& page, Objects more = {}, const std::string& root_extra = "") {
  more.emplace(1, "<</Type/Catalog/Pages 2 0 R>>");
  // root_extra is spliced inside the root dictionary, so a case can give the root its own entries
  // such as Resources.
  more.emplace(2, "<</Type/Pages/Kids[3 0 R]/Count 1" + root_extra + ">>");
  more.emplace(3, page);
  return more;
}

std::unique_ptr<testing::OpenedDocument> open_page(const Objects& objects) { return testing::open_document(objects); }

TEST(PageHandle, RefusalsOfThePage) {
  struct Case {
    Objects objects;
    std::string text;
  };
  // Refusals are the first error each document raises. A reference to object 4 holding 5 reports
  // "indirect object", a missing number 9 reports "null", an inherited non-dictionary gives
  // "Invalid resource dict!", and with two bad boxes only MediaBox is reported, since it is read
  // first. References inside a box array are not followed, so they give "Not a number".
  const Case cases[] = {
      {one_page("<</Type/Page/LastModified 5>>"), "Page dictionary LastModified != string"},
      {one_page("<</Type/Page/LastModified(2024-01-31)>>"), "Invalid date string (2024-01-31)"},
      {one_page("<</Type/Page/Resources 5>>"), "Invalid resource dictionary (integer)"},
      {one_page("<</Type/Page/Resources 4 0 R>>", {{4, "5"}}), "Invalid resource dictionary (indirect object)"},
      {one_page("<</Type/Page/Resources 9 0 R>>"), "Invalid resource dictionary (null)"},
      {one_page("<</Type/Page/Parent<<>> >>"), "Invalid parent object"},
      {one_page("<</Type/Page/Parent 9 0 R>>"), "Invalid parent object"},
      {one_page("<</Type/Page/Parent 4 0 R>>", {{4, "[1]"}}), "Invalid parent objects dictionary"},
      {one_page("<</Type/Page/Parent 2 0 R>>", {{4, "5"}}, "/Resources 4 0 R"), "Invalid resource dict!"},
      {one_page("<</Type/Page/MediaBox 5/CropBox 5>>"), "Page MediaBox not an array"},
      {one_page("<</Type/Page/CropBox<<>> >>"), "Page CropBox not an array"},
      {one_page("<</Type/Page/BleedBox 1>>"), "Page BleedBox not an array"},
      {one_page("<</Type/Page/TrimBox/A>>"), "Page TrimBox not an array"},
      {one_page("<</Type/Page/ArtBox(x)>>"), "Page ArtBox not an array"},
      {one_page("<</Type/Page/MediaBox[0 0 612]>>"), "Invalid rectangle array, len != 4"},
      {one_page("<</Type/Page/MediaBox[0 0 612 (x)]>>"), "Not a number"},
      {one_page("<</Type/Page/MediaBox[0 0 612 4 0 R]>>", {{4, "792"}}), "Not a number"},
      {one_page("<</Type/Page/Rotate 90.0>>"), "Invalid Page Rotate object"},
      {one_page("<</Type/Page/Resources<</ColorSpace 5>> >>"), "CS attribute type error"},
      {one_page("<</Type/Page/Resources<</ColorSpace 4 0 R>> >>", {{4, "null"}}), "CS attribute type error"},
  };
  // Printing object 3 on failure shows which page text was refused.
  for (const Case& c : cases) EXPECT_EQ(testing::open_error(c.objects), c.text) << c.objects.at(3);
}

TEST(PageHandle, FieldsReadAndHeld) {
  auto opened = open_page(one_page(
      "<</Type/Page/Parent 2 0 R/LastModified(D:20240131235959Z)/MediaBox 4 0 R/CropBox[612 792 0 0]"
      "/Rotate -90/Contents 5 0 R/Group null/VP[]/Foo 1/Annots[]>>",
      {{4, "[0 0 612 792]"}, {5, "stream <</Length 0>>"}}));
  Page* page = opened->page();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->page_object->number, 3);
  // The entry compares equal to the reader's tree-root object, so when read_page runs, Parent
  // holds that object and not a fresh reference.
  EXPECT_EQ(page->Parent, opened->result.reader->page_tree_root());
  ASSERT_TRUE(page->LastModified);
  EXPECT_EQ(page->LastModified->offset_sign, 'Z');
  ASSERT_TRUE(page->MediaBox);
  EXPECT_EQ(read_rectangle(*page->MediaBox).urx, 612.0);
  ASSERT_TRUE(page->CropBox);
  // [612 792 0 0] gives llx 612, exactly as written.
  EXPECT_EQ(read_rectangle(*page->CropBox).llx, 612.0) << "corners are not normalised";
  EXPECT_FALSE(page->TrimBox);
  EXPECT_EQ(page->Rotate, -90);
  EXPECT_TRUE(is(page->Contents, Kind::stream));
  // Group and VP only: Thumb and the others are absent, Foo is not a held key.
  ASSERT_EQ(page->held.size(), 2u);
  EXPECT_EQ(kHeldPageKeys[page->held[0].key], "Group");
  // A present key with the null object as its value is still held.
  EXPECT_TRUE(is(page->held[0].value, Kind::null)) << "Group held as the null object";
  EXPECT_EQ(kHeldPageKeys[page->held[1].key], "VP");
  EXPECT_TRUE(is(page->held[1].value, Kind::array));
  ASSERT_TRUE(page->annotations);
  // Annots[] gives a present, empty list, not nullptr.
  EXPECT_TRUE(page->annotations->empty());
  EXPECT_EQ(page->resources.own_dictionary, nullptr) << "the writer makes it";
  EXPECT_EQ(page->resources.Font, nullptr);
}

TEST(PageHandle, ResourcesOwnInheritedOrEmpty) {
  // Only the eight kinds are read: Other is ignored, XObject null stays the null object,
  // ColorSpace null gives no table.
  const std::string resources = "<</Font<</F1 7 0 R>>/XObject null/ColorSpace null/Other 1/ExtGState<<>> >>";
  // Own resources through a reference; the eight kinds only.
  auto own = open_page(one_page("<</Type/Page/Resources 4 0 R>>", {{4, resources}}));
  EXPECT_TRUE(is(own->page()->resources.Font, Kind::dictionary));
  EXPECT_TRUE(is(own->page()->resources.XObject, Kind::null));
  EXPECT_EQ(own->page()->resources.ColorSpace, nullptr);
  EXPECT_EQ(own->page()->resources.own_dictionary, nullptr);

  // From the grandparent, through a parent without resources.
  Objects tree = {{1, "<</Pages 2 0 R>>"},
                  {2, "<</Type/Pages/Kids[3 0 R]/Count 1/Resources 4 0 R>>"},
                  {3, "<</Type/Pages/Kids[5 0 R 6 0 R]/Parent 2 0 R>>"},
                  {4, resources},
                  {5, "<</Type/Page/Parent 3 0 R>>"},
                  {6, "<</Type/Page/Parent 3 0 R>>"}};
  // Pages 5 and 6 name node 3, which has no resources, so the search goes on to node 2.
  auto inherited = open_page(tree);
  Page* first = inherited->result.reader->page(1).page;
  Page* second = inherited->result.reader->page(2).page;
  EXPECT_TRUE(is(first->resources.Font, Kind::dictionary));
  // Both records take Font from the same input dictionary, so the pointers match.
  EXPECT_EQ(first->resources.Font, second->resources.Font) << "entries are shared";
  EXPECT_NE(&first->resources, &second->resources) << "records are not";

  // Nothing up the tree, no Parent at all, or a chain back into itself: empty.
  for (const char* page : {"<</Type/Page/Parent 2 0 R>>", "<</Type/Page>>", "<</Type/Page/Parent 3 0 R>>",
                                  "<</Type/Page/Parent 4 0 R>>"}) {
    auto empty = open_page(one_page(page, {{4, "<</Parent 4 0 R>>"}}));
    EXPECT_EQ(empty->page()->resources.Font, nullptr) << page;
    EXPECT_EQ(empty->page()->resources.XObject, nullptr) << page;
  }
}

// Many pages at the bottom of a deep tree, all inheriting the root's
// resources: the ancestors are walked once, not once per page.
TEST(PageHandle, InheritanceInADeepTreeWithManyPagesIsLinear) {
  // 50,000 pages each walking 50,000 ancestors would be 2.5 billion steps; the test relies on
  // shared work to stay fast.
  constexpr std::int64_t depth = 50'000;
  constexpr std::int64_t pages = 50'000;
  Heap heap;
  auto source = std::make_unique<testing::TextObjectSource>(heap, Objects{{1, "<</Pages 2 0 R>>"}}, "<</Root 1 0 R>>");
  // Each node names its predecessor n - 1 as Parent; node 2, the root, has none.
  auto node = [&](std::int64_t n, Array* kids) {
    Dictionary* d = heap.dictionary();
    d->set("Type", heap.name("Pages"));
    d->set("Kids", kids);
    d->set("Count", heap.integer(pages));
    if (n > 2) d->set("Parent", heap.reference(n - 1, 0));
    source->add(n, heap.indirect(n, 0, d));
    return d;
  };
  Dictionary* root = nullptr;
  // Nodes 2 to depth each list node n + 1; the last of them lists bottom (depth + 1), which is
  // made after the pages.
  for (std::int64_t n = 2; n < 2 + depth - 1; ++n) {
    Dictionary* d = node(n, heap.array({heap.reference(n + 1, 0)}));
    if (n == 2) root = d;
  }
  // Set after the loop, through the root pointer kept at n == 2, so only the root has resources.
  root->set("Resources", heap.dictionary());
  as<Dictionary>(root->get("Resources"))->set("Font", heap.dictionary());
  const std::int64_t bottom = 2 + depth - 1;
  Array* kids = heap.array();
  for (std::int64_t p = 0; p < pages; ++p) {
    const std::int64_t number = bottom + 1 + p;
    Dictionary* page = heap.dictionary();
    page->set("Type", heap.name("Page"));
    page->set("Parent", heap.reference(bottom, 0));
    source->add(number, heap.indirect(number, 0, page));
    kids->elements.push_back(heap.reference(number, 0));
  }
  node(bottom, kids);
  reader::OpenResult result = reader::Reader::open(std::move(source));
  ASSERT_TRUE(result.status.ok()) << result.status.text();
  ASSERT_EQ(result.reader->page_count().count, pages);
  // The first and last pages reach the same root Font object.
  EXPECT_EQ(result.reader->page(1).page->resources.Font, result.reader->page(pages).page->resources.Font);
  EXPECT_NE(result.reader->page(pages).page->resources.Font, nullptr);
}

// The chain is taken as it stands when the page is read: page 3 is read
// before node 5 is reached, so it still goes through 5's own Parent (6);
// page 7 is read after the walk gave node 5 its listing node (4) as Parent.
TEST(PageHandle, InheritanceFollowsParentsAsTheyStandWhenThePageIsRead) {
  auto opened = testing::open_document({{1, "<</Pages 2 0 R>>"},
                                        {2, "<</Type/Pages/Kids[3 0 R 4 0 R]/Count 2>>"},
                                        {3, "<</Type/Page/Parent 5 0 R>>"},
                                        {4, "<</Type/Pages/Kids[5 0 R]/Parent 2 0 R/Resources<</Font<</B 1>> >> >>"},
                                        {5, "<</Type/Pages/Kids[7 0 R]/Parent 6 0 R>>"},
                                        {6, "<</Resources<</Font<</A 1>> >> >>"},
                                        {7, "<</Type/Page/Parent 5 0 R>>"}});
  ASSERT_EQ(opened->result.reader->page_count().count, 2);
  // Page 3 reaches A in node 6 through 5's input Parent; page 7 reaches B in node 4.
  EXPECT_TRUE(as<Dictionary>(opened->page(1)->resources.Font)->contains("A"));
  EXPECT_TRUE(as<Dictionary>(opened->page(2)->resources.Font)->contains("B"));
}

// Nodes whose input Parent names their child: each is given its listing node
// as Parent only when the walk reaches it, just after the page above it was
// read. The chains still cost linear time in total.
TEST(PageHandle, InheritanceThroughParentsThatChangeIsLinear) {
  constexpr std::int64_t depth = 50'000;
  Heap heap;
  auto source = std::make_unique<testing::TextObjectSource>(heap, Objects{{1, "<</Pages 2 0 R>>"}}, "<</Root 1 0 R>>");
  // Node 2 is the root with the resources; node n (odd, from 3) lists page
  // n + 1 and node n + 2, and names node n + 2 as its Parent.
  Dictionary* root = heap.dictionary();
  root->set("Type", heap.name("Pages"));
  root->set("Kids", heap.array({heap.reference(3, 0)}));
  root->set("Count", heap.integer(depth));
  Dictionary* resources = heap.dictionary();
  resources->set("Font", heap.dictionary());
  root->set("Resources", resources);
  source->add(2, heap.indirect(2, 0, root));
  // For depth 50,000, last is 100,001; that node alone names the root 2 as Parent.
  const std::int64_t last = 3 + 2 * (depth - 1);
  for (std::int64_t n = 3; n <= last; n += 2) {
    Dictionary* node = heap.dictionary();
    node->set("Type", heap.name("Pages"));
    std::vector<Object*> kids{heap.reference(n + 1, 0)};
    if (n < last) kids.push_back(heap.reference(n + 2, 0));
    node->set("Kids", heap.array(std::move(kids)));
    // Before the walk rewrites it, each node's Parent is its own child n + 2, so a page's chain
    // runs down through every later node to last and then to 2, up to depth steps long.
    node->set("Parent", n < last ? static_cast<Object*>(heap.reference(n + 2, 0)) : heap.reference(2, 0));
    source->add(n, heap.indirect(n, 0, node));
    Dictionary* page = heap.dictionary();
    page->set("Type", heap.name("Page"));
    page->set("Parent", heap.reference(n, 0));
    source->add(n + 1, heap.indirect(n + 1, 0, page));
  }
  reader::OpenResult result = reader::Reader::open(std::move(source));
  ASSERT_TRUE(result.status.ok()) << result.status.text();
  ASSERT_EQ(result.reader->page_count().count, depth);
  // The first, middle and last pages all end at the root's Font.
  for (std::int64_t p : {std::int64_t{1}, depth / 2, depth})
    EXPECT_EQ(result.reader->page(p).page->resources.Font, resources->get("Font")) << p;
}

// The root node itself has Type Page, and its Resources and Rotate are references that must be
// followed.
TEST(PageHandle, RootPageKeepsItsReferences) {
  Objects objects = {{1, "<</Pages 2 0 R>>"}, {2, "<</Type/Page/Count 1/Resources 4 0 R/Rotate 5 0 R>>"},
                     {4, "<</Font<<>> >>"}, {5, "180"}};
  auto opened = open_page(objects);
  EXPECT_TRUE(is(opened->page()->resources.Font, Kind::dictionary));
  EXPECT_EQ(opened->page()->Rotate, 180);
  // The array [0 0 5 0 R 1] has four elements, but the third is a reference, which read_rectangle
  // refuses.
  objects[2] = "<</Type/Page/Count 1/MediaBox[0 0 5 0 R 1]>>";
  EXPECT_EQ(testing::open_error(objects), "Not a number");
}

}  // namespace
}  // namespace pdf::model
