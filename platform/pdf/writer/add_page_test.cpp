// Add-page over pages opened through the reader: the rebuilt page dictionary,
// inherited attributes, the one page tree node, and what is gathered.

#include <string>
#include <vector>

#include "platform/pdf/writer/page_test_fixture.h"

namespace pdf::writer::testing {
namespace {

using Strings = std::vector<std::string>;

const char* kCatalog = "<</Pages 2 0 R>>";
const char* kEmptyFont = "<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>";

TEST_F(PageOutput, RebuiltPageKeepsInputKeyOrderWithOwnBoxesAsReals) {
  EXPECT_EQ(add_pages({{1, kCatalog},
                       {2, "<</Type/Pages/Kids[4 0 R]/Count 1>>"},
                       {4, "<</Type/Page/Parent 2 0 R/Resources<</Font<</F1 5 0 R>> >>/MediaBox[0 0 612 792]"
                           "/Contents 6 0 R>>"},
                       {5, kEmptyFont},
                       {6, "stream <<>>"}}),
            Strings{""});
  EXPECT_EQ(written_page(1),
            "<</Type /Page/Parent 3 0 R/Resources <</Font <</F1 5 0 R>>>>"
            "/MediaBox [0.000000 0.000000 612.000000 792.000000]/Contents 6 0 R>>");
  EXPECT_EQ(written(document.page_tree_root()), "<</Type /Pages/Kids [4 0 R]/Count 1>>");
  EXPECT_EQ(document.objects().size(), 6u);
}

// Equal boxes, however the input writes them, share one array of reals; a box
// that differs in a sign only gets its own.
TEST_F(PageOutput, PagesWithEqualBoxesShareOneArray) {
  EXPECT_EQ(add_pages({{1, kCatalog},
                       {2, "<</Type/Pages/Kids[4 0 R 5 0 R 6 0 R]/Count 3>>"},
                       {4, "<</Type/Page/MediaBox[0 0 612 792]/CropBox[0 0 612 792]>>"},
                       {5, "<</Type/Page/MediaBox[0.0 0 612.0 792]>>"},
                       {6, "<</Type/Page/MediaBox[-0.0 0 612 792]>>"}}),
            Strings(3, ""));
  Object* first = page(1).page_dictionary->get("MediaBox");
  EXPECT_EQ(page(1).page_dictionary->get("CropBox"), first);
  EXPECT_EQ(page(2).page_dictionary->get("MediaBox"), first);
  EXPECT_NE(page(3).page_dictionary->get("MediaBox"), first);
  EXPECT_EQ(written_page(2), "<</Type /Page/MediaBox [0.000000 0.000000 612.000000 792.000000]/Parent 3 0 R"
                             "/Resources <<>>>>");
  EXPECT_EQ(written_page(3), "<</Type /Page/MediaBox [-0.000000 0.000000 612.000000 792.000000]/Parent 3 0 R"
                             "/Resources <<>>>>");
}

TEST_F(PageOutput, AttributesComeFromTheNearestAncestorAsItHoldsThem) {
  // Root 2 > node 10 > pages 11, 12, 13, 15; root 2 > pages 4, 14. Rotate of
  // the root is an indirect object (20); node 10 holds Rotate before CropBox.
  // Page 15 finds what pages 11 and 12 learnt of the chain above node 10.
  EXPECT_EQ(add_pages({{1, kCatalog},
                       {2, "<</Type/Pages/Kids[10 0 R 4 0 R 14 0 R]/Count 6/MediaBox[0 0 595 842]"
                           "/Rotate 20 0 R>>"},
                       {10, "<</Type/Pages/Parent 2 0 R/Kids[11 0 R 12 0 R 13 0 R 15 0 R]"
                            "/Rotate 90/CropBox[1 1 2 2]>>"},
                       {11, "<</Type/Page/Parent 10 0 R/Contents 30 0 R>>"},
                       {12, "<</Type/Page/Parent 10 0 R/MediaBox[0 0 100 100]/Rotate 0>>"},
                       {13, "<</Type/Page/Contents 30 0 R>>"},
                       {15, "<</Type/Page/Parent 10 0 R>>"},
                       {4, "<</Type/Page/Parent 2 0 R/Resources<<>> >>"},
                       {14, "<</Type/Page/Parent 2 0 R>>"},
                       {20, "180"},
                       {30, "stream <<>>"}}),
            Strings(6, ""));
  const std::size_t contents = position_of(30);
  const std::size_t rotate = position_of(20);
  ASSERT_NE(rotate, 0u);
  // Taken keys follow the input keys, nearest ancestor first, integers kept.
  EXPECT_EQ(written_page(1), "<</Type /Page/Parent 3 0 R/Contents " + std::to_string(contents) +
                                 " 0 R/Resources <<>>/CropBox [1 1 2 2]/Rotate 90/MediaBox [0 0 595 842]>>");
  EXPECT_EQ(written_page(2),
            "<</Type /Page/Parent 3 0 R/MediaBox [0.000000 0.000000 100.000000 100.000000]/Rotate 0"
            "/Resources <<>>/CropBox [1 1 2 2]>>");
  // No Parent in the input: nothing is taken although the reader lists the
  // page under node 10; Parent comes right after the input keys.
  EXPECT_EQ(written_page(3), "<</Type /Page/Contents " + std::to_string(contents) +
                                 " 0 R/Parent 3 0 R/Resources <<>>>>");
  EXPECT_EQ(written_page(4), "<</Type /Page/Parent 3 0 R/Resources <<>>/CropBox [1 1 2 2]/Rotate 90"
                             "/MediaBox [0 0 595 842]>>");
  const std::string rotate_reference = std::to_string(rotate) + " 0 R";
  EXPECT_EQ(written_page(5), "<</Type /Page/Parent 3 0 R/Resources <<>>/MediaBox [0 0 595 842]/Rotate " +
                                 rotate_reference + ">>");
  EXPECT_EQ(written_page(6), "<</Type /Page/Parent 3 0 R/Resources <<>>/MediaBox [0 0 595 842]/Rotate " +
                                 rotate_reference + ">>");

  // One page tree node: six kids, Count 6, no input node listed.
  EXPECT_EQ(document.kids()->elements.size(), 6u);
  EXPECT_EQ(document.count()->value, 6);
  EXPECT_EQ(position_of(2), 0u);
  EXPECT_EQ(position_of(10), 0u);
}

TEST_F(PageOutput, PageThatIsTheTreeRootGetsParentBeforeResources) {
  // No reader-set Parent holds a place for it: it still precedes Resources.
  EXPECT_EQ(add_pages({{1, kCatalog}, {2, "<</Type/Page/Count 1/MediaBox[0 0 1 1]>>"}}), Strings{""});
  EXPECT_EQ(written_page(1),
            "<</Type /Page/Count 1/MediaBox [0.000000 0.000000 1.000000 1.000000]/Parent 3 0 R/Resources <<>>>>");
}

TEST_F(PageOutput, ResourcesAreDirectWithTheCarriedKindsInTheirOrder) {
  // Pages 4 and 5 share one indirect resource dictionary (20); page 6 lists
  // kinds out of order and one that is not carried.
  EXPECT_EQ(add_pages({{1, kCatalog},
                       {2, "<</Type/Pages/Kids[4 0 R 5 0 R 6 0 R]/Count 3>>"},
                       {4, "<</Type/Page/Parent 2 0 R/Resources 20 0 R>>"},
                       {5, "<</Type/Page/Parent 2 0 R/Resources 20 0 R>>"},
                       {6, "<</Type/Page/Parent 2 0 R/Resources<</Font 21 0 R/XObject<</Im1 22 0 R>>"
                           "/ExtGState<<>>/Foo 23 0 R>> >>"},
                       {20, "<</Font<</F1 21 0 R>>/ProcSet[/PDF]>>"},
                       {21, kEmptyFont},
                       {22, "stream <</Subtype/Image>>"},
                       {23, "<</Bar 1>>"}}),
            Strings(3, ""));
  const Object* first = page(1).page_dictionary->get("Resources");
  const Object* second = page(2).page_dictionary->get("Resources");
  ASSERT_TRUE(is(first, Kind::dictionary));
  EXPECT_NE(first, second) << "each page gets a direct dictionary of its own";
  EXPECT_EQ(output_form(first), output_form(second));
  EXPECT_EQ(output_form(first), "<</Font <</F1 " + std::to_string(position_of(21)) + " 0 R>>/ProcSet [/PDF]>>");
  EXPECT_EQ(position_of(20), 0u) << "the shared input dictionary is not written";
  EXPECT_EQ(output_form(page(3).page_dictionary->get("Resources")),
            "<</ExtGState <<>>/XObject <</Im1 " + std::to_string(position_of(22)) + " 0 R>>/Font " +
                std::to_string(position_of(21)) + " 0 R>>");
  EXPECT_EQ(position_of(23), 0u) << "a kind that is not carried leads nowhere";
}

TEST_F(PageOutput, LinkDestinationIsNumberedWhenFirstMet) {
  // Page 6 sits below node 10, whose Rotate (11) only the page's own
  // add-page can reach: the page is listed by then, and still gathered.
  EXPECT_EQ(add_pages({{1, kCatalog},
                       {2, "<</Type/Pages/Kids[4 0 R 5 0 R 10 0 R]/Count 3>>"},
                       {10, "<</Type/Pages/Parent 2 0 R/Kids[6 0 R]/Rotate 11 0 R>>"},
                       {4, "<</Type/Page/Parent 2 0 R/Annots[null 7 0 R null]>>"},
                       {5, "<</Type/Page/Parent 2 0 R/Annots[null null]>>"},
                       {6, "<</Type/Page/Parent 10 0 R/Contents 8 0 R>>"},
                       {7, "<</Subtype/Link/Rect[0 0 1 1]/Dest[6 0 R/Fit]>>"},
                       {8, "stream <<>>"},
                       {11, "270"}}),
            Strings(3, ""));
  // Page 4, its link, then page 6 through the link's destination, then the
  // contents of page 6 as it stood in the input, then page 5, then what the
  // rebuild of page 6 added.
  EXPECT_EQ(position_of(4), 4u);
  EXPECT_EQ(position_of(7), 5u);
  EXPECT_EQ(position_of(6), 6u);
  EXPECT_EQ(position_of(8), 7u);
  EXPECT_EQ(position_of(5), 8u);
  EXPECT_EQ(position_of(11), 9u);
  EXPECT_EQ(written(document.page_tree_root()), "<</Type /Pages/Kids [4 0 R 8 0 R 6 0 R]/Count 3>>");
  EXPECT_EQ(written_page(1), "<</Type /Page/Parent 3 0 R/Annots [5 0 R]/Resources <<>>>>");
  EXPECT_EQ(written_page(2), "<</Type /Page/Parent 3 0 R/Annots []/Resources <<>>>>");
  const std::string page6 = "<</Type /Page/Parent 3 0 R/Contents 7 0 R/Resources <<>>/Rotate 9 0 R>>";
  EXPECT_EQ(written_page(3), page6);
  document.settle_pending_parents();
  EXPECT_EQ(written_page(3), page6) << "noted while its Parent was node 10; settled, it keeps the root";
}

TEST_F(PageOutput, WidgetParentsAreWrittenAsNull) {
  // Field 20 is its own widget on page 4; field 21 has widgets 22 and 23 on
  // page 5, which the link on page 4 reaches first. Widget 23 has no Parent
  // in the input: it is listed before its page's rebuild gives it one.
  EXPECT_EQ(add_pages({{1, "<</Pages 2 0 R/AcroForm<</Fields[20 0 R 21 0 R]>> >>"},
                       {2, "<</Type/Pages/Kids[4 0 R 5 0 R]/Count 2>>"},
                       {4, "<</Type/Page/Parent 2 0 R/Annots[8 0 R 20 0 R]>>"},
                       {5, "<</Type/Page/Parent 2 0 R/Annots[22 0 R 23 0 R]>>"},
                       {8, "<</Subtype/Link/Dest[5 0 R/XYZ null null null]>>"},
                       {20, "<</FT/Tx/T(a)/Subtype/Widget/Rect[0 0 1 1]>>"},
                       {21, "<</FT/Btn/T(b)/Kids[22 0 R 23 0 R]>>"},
                       {22, "<</Subtype/Widget/Parent 21 0 R/Rect[0 0 1 1]>>"},
                       {23, "<</Subtype/Widget/Rect[0 0 1 1]>>"}}),
            Strings(2, ""));
  ASSERT_LT(position_of(23), position_of(20)) << "the fixture must list widget 23 while page 4 is gathered";
  document.settle_pending_parents();
  EXPECT_EQ(written(document.objects()[position_of(20) - 1]),
            "<</FT /Tx/T (a)/Subtype /Widget/Rect [0 0 1 1]/Type /Annot/Parent null>>");
  EXPECT_EQ(written(document.objects()[position_of(22) - 1]),
            "<</Subtype /Widget/Parent null/Rect [0 0 1 1]/Type /Annot>>");
  EXPECT_EQ(written(document.objects()[position_of(23) - 1]),
            "<</Subtype /Widget/Rect [0 0 1 1]/Type /Annot/Parent null>>");
  EXPECT_EQ(position_of(21), 0u) << "the form field is not carried";
}

TEST_F(PageOutput, PageWithABrokenAncestorIsRefusedAndTheOthersAdded) {
  // Page 5 names an array as its parent; pages 6 and 8 reach one through
  // node 10, page 6 although it holds every attribute itself. Page 8 still
  // takes Rotate from node 10, which is nearer than the array.
  EXPECT_EQ(add_pages({{1, kCatalog},
                       {2, "<</Type/Pages/Kids[4 0 R 5 0 R 6 0 R 7 0 R 8 0 R]/Count 5>>"},
                       {4, "<</Type/Page/Parent 2 0 R>>"},
                       {5, "<</Type/Page/Parent 9 0 R/Resources<<>>/Contents 11 0 R>>"},
                       {6, "<</Type/Page/Parent 10 0 R/Resources<<>>/MediaBox[0 0 1 1]/CropBox[0 0 1 1]/Rotate 0>>"},
                       {7, "<</Type/Page/Parent 2 0 R>>"},
                       {8, "<</Type/Page/Parent 10 0 R/Resources<<>>>>"},
                       {9, "[1 2]"},
                       {10, "<</Type/Pages/Kids[]/Parent 9 0 R/Rotate 180>>"},
                       {11, "stream <<>>"}}),
            (Strings{"", "Invalid Parent object", "Invalid Parent object", "", "Invalid Parent object"}));
  EXPECT_EQ(written(document.page_tree_root()), "<</Type /Pages/Kids [4 0 R 5 0 R]/Count 2>>");
  EXPECT_EQ(position_of(5), 0u);
  EXPECT_EQ(position_of(6), 0u);
  EXPECT_EQ(position_of(11), 0u) << "nothing is gathered for a refused page";
  const auto* taken = as<Integer>(page(5).page_dictionary->get("Rotate"));
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken->value, 180);
}

TEST_F(PageOutput, PageAsAnAncestorIsReadAsItStandsAtEachWalk) {
  // Pages 4 and 6 name page 5 as their parent. Page 4 is added before page 5
  // is rebuilt and takes its MediaBox as the input holds it; page 6 takes it
  // as the rebuild left it, written as reals.
  EXPECT_EQ(add_pages({{1, kCatalog},
                       {2, "<</Type/Pages/Kids[4 0 R 5 0 R 6 0 R]/Count 3/Rotate 90>>"},
                       {4, "<</Type/Page/Parent 5 0 R>>"},
                       {5, "<</Type/Page/Parent 2 0 R/MediaBox[0 0 5 5]>>"},
                       {6, "<</Type/Page/Parent 5 0 R>>"}}),
            Strings(3, ""));
  EXPECT_EQ(written_page(1), "<</Type /Page/Parent 3 0 R/Resources <<>>/MediaBox [0 0 5 5]/Rotate 90>>");
  EXPECT_EQ(written_page(3),
            "<</Type /Page/Parent 3 0 R/Resources <<>>/MediaBox [0.000000 0.000000 5.000000 5.000000]/Rotate 90>>");
}

TEST_F(PageOutput, LoopsOfParentEntriesEndTheWalk) {
  // Page 4 names itself as its parent; the root names its child node 10 as
  // its parent. Pages 5 and 7 sit below node 10, page 6 below the root: each
  // goes once round the loop from where it enters it.
  EXPECT_EQ(add_pages({{1, kCatalog},
                       {2, "<</Type/Pages/Kids[4 0 R 10 0 R 6 0 R]/Count 4/Parent 10 0 R"
                           "/MediaBox[0 0 5 5]/Rotate 180>>"},
                       {4, "<</Type/Page/Parent 4 0 R/Resources<<>> >>"},
                       {10, "<</Type/Pages/Kids[5 0 R 7 0 R]/Parent 2 0 R/Rotate 90/CropBox[1 1 2 2]>>"},
                       {5, "<</Type/Page/Parent 10 0 R>>"},
                       {6, "<</Type/Page/Parent 2 0 R>>"},
                       {7, "<</Type/Page/Parent 10 0 R>>"}}),
            Strings(4, ""));
  EXPECT_EQ(written_page(1), "<</Type /Page/Parent 3 0 R/Resources <<>>>>");
  const std::string below_node =
      "<</Type /Page/Parent 3 0 R/Resources <<>>/CropBox [1 1 2 2]/Rotate 90/MediaBox [0 0 5 5]>>";
  EXPECT_EQ(written_page(2), below_node);
  EXPECT_EQ(written_page(3), below_node);
  EXPECT_EQ(written_page(4),
            "<</Type /Page/Parent 3 0 R/Resources <<>>/MediaBox [0 0 5 5]/Rotate 180/CropBox [1 1 2 2]>>");
}

TEST_F(PageOutput, LastModifiedIsWrittenWithItsOffset) {
  struct Case {
    const char* input;
    const char* written;
  };
  const Case cases[] = {
      {"(D:20240131235959)", "D:20240131235959+00'00'"},
      {"(D:20240131235959Z)", "D:20240131235959Z00'00'"},
      {"(D:20240131235959-05'00')", "D:20240131235959-05'00'"},
      {"(Saved D : 20241399999999+0530)", "D:20241399999999+05'30'"},
  };
  std::string kids;
  pdf::testing::Objects objects{{1, kCatalog}};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const std::int64_t number = 10 + static_cast<std::int64_t>(i);
    kids += std::to_string(number) + " 0 R ";
    objects[number] = std::string("<</Type/Page/LastModified ") + cases[i].input + ">>";
  }
  objects[2] = "<</Type/Pages/Kids[" + kids + "]/Count 4>>";
  EXPECT_EQ(add_pages(objects), Strings(std::size(cases), ""));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto* text = as<String>(page(static_cast<std::int64_t>(i) + 1).page_dictionary->get("LastModified"));
    ASSERT_NE(text, nullptr) << cases[i].input;
    EXPECT_EQ(text->bytes, cases[i].written) << cases[i].input;
  }
}

TEST_F(PageOutput, FailedGatheringWithdrawsThePageWhole) {
  // A page that is the page tree's root keeps the input's references, which
  // the writer cannot number. The annotation is appended before the walk
  // meets the reference in it.
  struct Case {
    const char* annotation;
    const char* text;
  };
  const Case cases[] = {
      {"<</Subtype/Text/Rect[0 0 1 1]/P 2 0 R>>", "Reference not allowed"},
      {"<</Subtype/Popup/Parent 7 0 R>>",
       "Parent is a reference object - Cannot be in writer (needs to be resolved) - Ref(7 0)"},
  };
  for (const Case& c : cases) {
    Heap case_heap;
    FixedClock case_clock;
    CountingRandom case_random;
    Document case_document(case_heap, case_clock, case_random);
    reader::OpenResult opened = pdf::testing::open_objects(
        case_heap, {{1, kCatalog}, {2, "<</Type/Page/Count 1/Annots[4 0 R]/Contents 5 0 R>>"}, {4, c.annotation},
                    {5, "stream <<>>"}, {7, "<<>>"}});
    ASSERT_TRUE(opened.status.ok()) << opened.status.text();
    model::Page& root_page = *opened.reader->page(1).page;
    Status status = add_page(case_document, root_page);
    EXPECT_EQ(status.text(), c.text);
    EXPECT_EQ(case_document.objects().size(), 3u) << c.annotation;
    EXPECT_EQ(output_form(case_document.page_tree_root()->body), "<</Type /Pages/Kids []/Count 0>>");
    EXPECT_EQ(root_page.page_object->output_position, 0u);
    EXPECT_EQ((*root_page.annotations)[0]->containing_object->output_position, 0u);
  }
}

}  // namespace
}  // namespace pdf::writer::testing
