// Annotation lists and records: refusals, fields, the cache, pop-ups.

#include <gtest/gtest.h>

#include "platform/pdf/reader/text_object_source_for_tests.h"

namespace pdf::model {
namespace {

using testing::Objects;

// Objects 1 to 3 form a catalog, a page tree with one kid, and that page, whose Annots entry is
// the given text. Each test adds its annotation objects through more.
Objects one_page(const std::string& annots, Objects more = {}) {
  more.emplace(1, "<</Pages 2 0 R>>");
  more.emplace(2, "<</Type/Pages/Kids[3 0 R]/Count 1>>");
  more.emplace(3, "<</Type/Page/Annots " + annots + ">>");
  return more;
}

using testing::open_document;

TEST(Annotations, Refusals) {
  struct Case {
    Objects objects;
    std::string text;
  };
  // "text" and "Foo" fail the byte-for-byte name lookup. A Subtype held by an indirect object is
  // not resolved, so its kind is what the message reports. In the self-naming case, object 4 is
  // cached before its subtype is set. Reading it again as its own pop-up finds that record without
  // a subtype, and the pop-up check refuses it. The 4 to 5 to 4 chain fails the same way.
  const Case cases[] = {
      {one_page("<<>>"), "Annots not an array"},
      {one_page("[5]"), "Annotation not in an indirect object"},
      {one_page("[4 0 R]", {{4, "stream <<>>"}}), "Annotation not in an indirect object"},
      {one_page("[4 0 R]", {{4, "5"}}), "Annotation indirect object not containing a dictionary"},
      {one_page("[<</Subtype/Foo>>]"), "Unknown annotation (Foo)"},
      {one_page("[<</Subtype/text>>]"), "Unknown annotation (text)"},
      {one_page("[<</Subtype(Text)>>]"), "Invalid Subtype object type != name (string)"},
      {one_page("[<</Subtype 4 0 R>>]", {{4, "/Text"}}), "Invalid Subtype object type != name (indirect object)"},
      {one_page("[<</Subtype/Text/Popup<</Subtype/Popup>> >>]"), "Popup should point to an indirect object"},
      {one_page("[<</Subtype/Text/Popup 4 0 R>>]", {{4, "<</Subtype/Square>>"}}),
       "Popup not referring to a popup annotation!"},
      {one_page("[4 0 R]", {{4, "<</Subtype/Text/Popup 4 0 R>>"}}), "Popup not referring to a popup annotation!"},
      {one_page("[4 0 R]", {{4, "<</Subtype/Ink/Popup 5 0 R>>"}, {5, "<</Subtype/Text/Popup 4 0 R>>"}}),
       "Popup not referring to a popup annotation!"},
      // The pop-up is read, and refused, before the annotation naming it is done.
      {one_page("[4 0 R]", {{4, "<</Subtype/Text/Popup 5 0 R>>"}, {5, "<</Subtype/Bar>>"}}),
       "Unknown annotation (Bar)"},
  };
  // The page's text is printed with a failure, so the case that failed can be told apart.
  for (const Case& c : cases) EXPECT_EQ(testing::open_error(c.objects), c.text) << c.objects.at(3);
}

// Of the six elements, null and the reference to the absent object 77 are skipped. That leaves 5,
// 6, 5 and the direct dictionary. Annots is itself reached through object 4.
TEST(Annotations, ListSkipsNullsAndKeepsRepeats) {
  auto opened = open_document(one_page("4 0 R", {{4, "[null 5 0 R 77 0 R 6 0 R 5 0 R <</F 4>>]"},
                                                  {5, "<</Type/Foo/Subtype/Link/Popup<<>>/Rect[0 0 1 1]/A<<>> >>"},
                                                  {6, "<<>>"}}));
  const auto& list = *opened->page()->annotations;
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0], list[2]) << "one record for the annotation listed twice";
  EXPECT_EQ(list[0]->containing_object->number, 5);
  ASSERT_TRUE(list[0]->subtype);
  EXPECT_EQ(list[0]->subtype->subtype, AnnotationSubtype::Link);
  // Link is not a markup subtype, so its Popup entry <<>> is never examined. Read as markup, it
  // would be refused as "Popup should point to an indirect object".
  EXPECT_FALSE(list[0]->subtype->markup) << "Popup is not read for a Link";
  // common[0] is Rect and common[5] is F, their positions in kCommonAnnotationKeys.
  EXPECT_TRUE(is(list[0]->common[0], Kind::array)) << "Rect";
  // A is kLink's first own key. The absent Dest gives a slot holding nullptr, not a null slot.
  EXPECT_TRUE(is(*list[0]->subtype->own_field("A"), Kind::dictionary));
  EXPECT_EQ(*list[0]->subtype->own_field("Dest"), nullptr);
  EXPECT_EQ(list[0]->subtype->annotation, list[0]);
  EXPECT_FALSE(list[1]->subtype) << "an empty dictionary has no subtype";
  EXPECT_EQ(list[3]->containing_object->number, 0) << "a direct dictionary gets a containing object of its own";
  EXPECT_TRUE(is(list[3]->common[5], Kind::integer)) << "F";
}

// Page 1 reads object 5, the Popup, first, so it is cached before Text 6 names it, and 6 gets that
// same record. Page 2 then takes 6 from the cache.
TEST(Annotations, OneRecordPerDictionaryAcrossPagesAndPopups) {
  auto opened = open_document({{1, "<</Pages 2 0 R>>"},
                               {2, "<</Type/Pages/Kids[3 0 R 4 0 R]/Count 2>>"},
                               {3, "<</Type/Page/Annots[5 0 R 6 0 R]>>"},
                               {4, "<</Type/Page/Annots[6 0 R 7 0 R]>>"},
                               {5, "<</Subtype/Popup/Parent 6 0 R/Open true>>"},
                               {6, "<</Subtype/Text/T(me)/Popup 5 0 R/IRT 7 0 R/Open false>>"},
                               {7, "<</Subtype/Projection/Popup null>>"}});
  const auto& first = *opened->page(1)->annotations;
  const auto& second = *opened->page(2)->annotations;
  EXPECT_EQ(first[1], second[0]) << "an annotation on two pages has one record";
  const SubtypeRecord& text = *first[1]->subtype;
  ASSERT_TRUE(text.markup);
  EXPECT_EQ(text.markup->Popup, first[0]) << "the pop-up listed in Annots is the one the Text names";
  EXPECT_TRUE(is(text.markup->T, Kind::string));
  // fields[3] is IRT in kMarkupKeys. It holds the indirect object 7 itself, not an annotation
  // record.
  EXPECT_EQ(text.markup->fields[3], second[1]->containing_object) << "IRT held as read";
  EXPECT_TRUE(is(*first[0]->subtype->own_field("Parent"), Kind::indirect_object)) << "a pop-up's Parent is held";
  ASSERT_TRUE(second[1]->subtype);
  // Projection is a markup subtype, and Popup null counts as no pop-up. It has no own keys, so own
  // stays empty.
  EXPECT_EQ(second[1]->subtype->markup->Popup, nullptr);
  EXPECT_TRUE(second[1]->subtype->own.empty());
}

// Each subtype's name must lead back to that subtype, which checks that the table and the enum
// share one order.
TEST(Annotations, SubtypeTableCoversTheTwentyEight) {
  for (std::size_t i = 0; i < kAnnotationSubtypeCount; ++i) {
    const auto subtype = static_cast<AnnotationSubtype>(i);
    EXPECT_EQ(subtype_by_name(subtype_info(subtype).name), subtype);
  }
  EXPECT_EQ(subtype_info(AnnotationSubtype::ThreeD).name, "3D");
  // Line has the longest own key list, with 12 keys.
  EXPECT_EQ(subtype_info(AnnotationSubtype::Line).own_keys.size(), 12u);
  EXPECT_EQ(subtype_info(AnnotationSubtype::Redact).own_keys.back(), "Q");
  EXPECT_FALSE(subtype_by_name("Annot"));
}

// A chain of markup annotations each naming the next as its pop-up: read on
// an explicit stack, refused at the first that names a non-pop-up.
TEST(Annotations, LongPopupChainIsReadWithoutRecursion) {
  // A chain this long would exhaust the call stack if each pop-up were read by recursion.
  constexpr std::int64_t length = 100'000;
  Heap heap;
  auto source = std::make_unique<testing::TextObjectSource>(
      heap, one_page("[10 0 R]"), "<</Root 1 0 R>>");
  // Objects 10 to 100009 each name the next as Popup. All are Text except the last, which is a
  // Popup; its own Popup entry names an absent object but is never read, because Popup is not
  // markup.
  for (std::int64_t n = 10; n < 10 + length; ++n) {
    Dictionary* annotation = heap.dictionary();
    annotation->set("Subtype", heap.name(n + 1 < 10 + length ? "Text" : "Popup"));
    annotation->set("Popup", heap.reference(n + 1, 0));
    source->add(n, heap.indirect(n, 0, annotation));
  }
  // Unwinding, object 100008 accepts the Popup. Object 100007 then finds its pop-up is a Text and
  // is refused, so the error comes after the whole chain has been read.
  reader::OpenResult result = reader::Reader::open(std::move(source));
  EXPECT_EQ(result.status.text(), "Popup not referring to a popup annotation!");
}

}  // namespace
}  // namespace pdf::model
