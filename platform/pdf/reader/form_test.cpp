// Reading the interactive form: refusals, field trees, and widget parents.

#include <gtest/gtest.h>

#include "platform/pdf/reader/text_object_source_for_tests.h"

namespace pdf::reader {
namespace {

using testing::Objects;

// Catalog 1 carries the given AcroForm text and object 2 is an empty page tree, so any error comes
// from the form.
Objects with_form(const std::string& acroform, Objects more = {}) {
  more.emplace(1, "<</Pages 2 0 R/AcroForm " + acroform + ">>");
  more.emplace(2, "<</Type/Pages/Kids[]/Count 0>>");
  return more;
}

TEST(Form, Refusals) {
  struct Case {
    Objects objects;
    std::string text;
  };
  // The two "opened" cases expect no error: a widget with a Popup or Kids of the wrong kind still
  // opens, and for Kids this holds because read_field returns before reading them.
  const Case cases[] = {
      {with_form("5"), "Invalid acroform entry integer"},
      {with_form("3 0 R", {{3, "[]"}}), "Invalid acroform entry array"},
      {with_form("<</Fields 5>>"), "Fields not an array (integer)"},
      {with_form("<</Fields 4 0 R>>", {{4, "5"}}), "Fields not an array (indirect object)"},
      {with_form("<</Fields[5]>>"), "Field not in an indirect object"},
      {with_form("<</Fields[4 0 R]>>", {{4, "5"}}), "Pdf Field indirect object not containing a dictionary"},
      {with_form("<</Fields[4 0 R]>>", {{4, "<</FT(Tx)>>"}}), "Invalid type of FT field (string)"},
      {with_form("<</Fields[4 0 R]>>", {{4, "<</FT 5 0 R>>"}, {5, "/Tx"}}), "Invalid type of FT field (indirect object)"},
      {with_form("<</Fields[4 0 R]>>", {{4, "<</Subtype 5>>"}}), "Invalid type of Subtype (integer)"},
      {with_form("<</Fields[4 0 R]>>", {{4, "<</Kids 5>>"}}), "Kids not an array (integer)"},
      {with_form("<</Fields[4 0 R]>>", {{4, "<</Kids[null]>>"}}), "Not an indirect object (form field)"},
      {with_form("<</Fields[4 0 R]>>", {{4, "<</Subtype/Widget/Popup 5>>"}}), "opened"},
      {with_form("<</Fields[4 0 R]>>", {{4, "<</Subtype/Widget/Kids 5>>"}}), "opened"},  // a widget's Kids unread
      {with_form("<</DR<</ColorSpace 5>> >>"), "CS attribute type error"},
  };
  // The catalog text is streamed so that a failure shows which case it was.
  for (const Case& c : cases) EXPECT_EQ(testing::open_error(c.objects), c.text) << c.objects.at(1);
}

TEST(Form, AbsentNullAndStoredEntries) {
  Heap heap;
  OpenResult result = testing::open_objects(heap, with_form("null"));
  ASSERT_TRUE(result.status.ok());
  // An AcroForm of null gives no form at all.
  EXPECT_FALSE(result.reader->form());

  Heap heap2;
  // Fields[null] leaves an engaged, empty list; the real SigFlags, of the wrong kind, is dropped.
  result = testing::open_objects(heap2, with_form("3 0 R", {{3, "<</Fields[null]/NeedAppearances true/SigFlags 1.0"
                                                               "/CO 4 0 R/DR<</Font<<>> >>/DA(x)/Q 1/XFA 5>>"},
                                                           {4, "[]"}}));
  ASSERT_TRUE(result.status.ok()) << result.status.text();
  const Form& form = *result.reader->form();
  EXPECT_TRUE(form.fields && form.fields->empty());
  EXPECT_TRUE(form.NeedAppearances->value);
  EXPECT_EQ(form.SigFlags, nullptr) << "a real is ignored";
  EXPECT_NE(form.CO, nullptr);
  EXPECT_TRUE(form.DR && is(form.DR->Font, Kind::dictionary));
  EXPECT_EQ(form.Q->value, 1);
  EXPECT_TRUE(is(form.XFA, Kind::integer));
}

// Field 4 is its own widget; field 5 holds widgets 6 and 7 and lists itself among its Kids.
TEST(Form, WidgetsOnPagesGetANewParentAndLoopsEnd) {
  Heap heap;
  // Field 4 is its own widget with no Parent; field 5 has widget kids 6 and 7
  // and lists itself; 6 is on the page.
  OpenResult result = testing::open_objects(
      heap, {{1, "<</Pages 2 0 R/AcroForm<</Fields[4 0 R 5 0 R]>> >>"},
             {2, "<</Type/Pages/Kids[3 0 R]/Count 1>>"},
             {3, "<</Type/Page/Annots[4 0 R 6 0 R]>>"},
             {4, "<</Subtype/Widget/FT/Tx/T(a)/Rect[0 0 1 1]>>"},
             {5, "<</FT/Btn/Kids[6 0 R 5 0 R 7 0 R]>>"},
             {6, "<</Subtype/Widget/Parent 5 0 R>>"},
             {7, "<</Subtype/Widget/Parent 5 0 R>>"}});
  ASSERT_TRUE(result.status.ok()) << result.status.text();
  const Form& form = *result.reader->form();
  ASSERT_EQ(form.fields->size(), 2u);
  const auto& annotations = *result.reader->page(1).page->annotations;
  const FormField& a = *(*form.fields)[0];
  EXPECT_EQ(a.widget, annotations[0]) << "the page's widget is the form's";
  Object* parent = *annotations[0]->subtype->own_field("Parent");
  // The page's widget now names the field's new container as its Parent.
  EXPECT_EQ(parent, a.container);
  auto* container = as<IndirectObject>(parent);
  ASSERT_NE(container, nullptr);
  // The container holds an empty dictionary, not a copy of the field.
  EXPECT_TRUE(as<Dictionary>(container->body)->empty());
  const FormField& b = *(*form.fields)[1];
  // Field 5 is already taken when its own Kids entry comes up, leaving 6 and 7.
  ASSERT_EQ(b.kids.size(), 2u) << "the field listing itself is passed over";
  EXPECT_EQ(b.kids[0]->widget, annotations[1]);
  EXPECT_EQ(*annotations[1]->subtype->own_field("Parent"), b.kids[0]->container);
  // Each field gets a container of its own, so a kid's differs from its parent's.
  EXPECT_NE(b.kids[0]->container, b.container);
  EXPECT_EQ(b.kids[1]->parent, &b);
  EXPECT_EQ(b.FT->bytes, "Btn");
}

// A chain 100,000 deep would overflow the call stack if fields were read recursively; read_tree's
// explicit stack reads it in a loop.
TEST(Form, DeepFieldTreeIsReadWithoutRecursion) {
  constexpr std::int64_t depth = 100'000;
  Heap heap;
  auto source = std::make_unique<testing::TextObjectSource>(heap, with_form("<</Fields[10 0 R]>>"), "<</Root 1 0 R>>");
  for (std::int64_t n = 10; n < 10 + depth; ++n) {
    Dictionary* field = heap.dictionary();
    // Each Kids also names the top field 10, which is already taken and so passed over; the last
    // field has no Kids.
    if (n + 1 < 10 + depth) field->set("Kids", heap.array({heap.reference(n + 1, 0), heap.reference(10, 0)}));
    source->add(n, heap.indirect(n, 0, field));
  }
  OpenResult result = Reader::open(std::move(source));
  ASSERT_TRUE(result.status.ok()) << result.status.text();
  // Each field of the chain is read exactly once, so there is one record per object.
  EXPECT_EQ(result.reader->form()->field_records.size(), static_cast<std::size_t>(depth));
}

}  // namespace
}  // namespace pdf::reader
