// The output object of an annotation record: the order in which its entries
// are set into the annotation's own dictionary, and what a page's Annots
// array refers to.

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "platform/pdf/model/annotation.h"
#include "platform/pdf/object/output_form.h"
#include "platform/pdf/writer/annotation_output.h"
#include "platform/pdf/writer/page_test_fixture.h"

namespace pdf::writer::testing {
namespace {

// Records made directly, over dictionaries that lack the keys they hold, show
// the order in which the entries are appended.
class AnnotationRecords : public ::testing::Test {
 protected:
  // Each record gets an empty dictionary in its own indirect object numbered 0 0, a markup part
  // only when the subtype info has one, and one null slot per own key, so nothing is set unless a
  // test fills it.
  model::Annotation& record(model::AnnotationSubtype subtype) {
    model::Annotation& annotation = annotations_.emplace_back();
    annotation.containing_object = heap.indirect(0, 0, heap.dictionary());
    model::SubtypeRecord record{subtype, &annotation, std::nullopt, {}};
    const model::AnnotationSubtypeInfo& info = model::subtype_info(subtype);
    if (info.markup) record.markup.emplace();
    record.own.assign(info.own_keys.size(), nullptr);
    annotation.subtype = std::move(record);
    return annotation;
  }
  // Wraps the text as a string object, which output_form prints in parentheses, as in (rect).
  Object* value(const char* text) { return heap.string(text); }

  Heap heap;
  std::vector<Dictionary*> pending;

 private:
  // A deque keeps references from earlier emplace_back calls valid, so the popup reference in the
  // first test still holds after text is added.
  std::deque<model::Annotation> annotations_;
};

TEST_F(AnnotationRecords, EntriesAreSetInTheirOrderWithThePopupsOwnObject) {
  model::Annotation& popup = record(model::AnnotationSubtype::Popup);
  model::Annotation& text = record(model::AnnotationSubtype::Text);
  // The pop-up's own slots are Parent then Open; Parent points at the text annotation's containing
  // object, which puts the pop-up dictionary on the pending list.
  popup.subtype->own = {text.containing_object, heap.boolean(true)};  // Parent, Open
  text.common[0] = value("rect");                                      // Rect
  text.common[4] = value("m");                                         // M
  text.common[11] = value("oc");                                       // OC
  text.subtype->markup->T = value("t");
  text.subtype->markup->Popup = &popup;
  text.subtype->markup->fields[0] = value("ca");  // CA
  text.subtype->markup->fields[7] = value("ex");  // ExData
  text.subtype->own[0] = value("open");           // Open
  text.subtype->own[3] = value("model");          // StateModel

  EXPECT_EQ(annotation_output_object(text, heap, pending), text.containing_object);
  // The positions are assigned after the call, yet the Popup and Parent references print 8 and 7,
  // so the dictionaries hold the indirect objects themselves and read the numbers only when
  // output_form runs.
  text.containing_object->output_position = 7;
  popup.containing_object->output_position = 8;
  // Expected order: Type, the common fields in key order, T, Popup, the markup fields, Subtype,
  // then the own fields.
  EXPECT_EQ(output_form(text.containing_object->body),
            "<</Type /Annot/Rect (rect)/M (m)/OC (oc)/T (t)/Popup 8 0 R/CA (ca)/ExData (ex)/Subtype /Text"
            "/Open (open)/StateModel (model)>>");
  EXPECT_EQ(output_form(popup.containing_object->body), "<</Type /Annot/Subtype /Popup/Parent 7 0 R/Open true>>");
  // Only the pop-up had a Parent set, so the list holds exactly its dictionary.
  EXPECT_EQ(pending, std::vector<Dictionary*>{popup.dictionary()}) << "a dictionary given a Parent is noted";
}

TEST_F(AnnotationRecords, ProjectionKeepsItsSubtypeAndARecordWithoutSubtypeStopsAtTheCommonFields) {
  model::Annotation& projection = record(model::AnnotationSubtype::Projection);
  Name* input_subtype = heap.name("Projection");
  // The existing Type /Foo is replaced in its own place by /Annot and Subtype keeps its place,
  // while T is appended because a Projection record has a markup part.
  projection.dictionary()->set("Type", heap.name("Foo"));
  projection.dictionary()->set("Subtype", input_subtype);
  projection.subtype->markup->T = value("t");
  annotation_output_object(projection, heap, pending);
  EXPECT_EQ(output_form(projection.containing_object->body), "<</Type /Annot/Subtype /Projection/T (t)>>");
  EXPECT_EQ(projection.dictionary()->get("Subtype"), input_subtype) << "not set again";

  model::Annotation& bare = record(model::AnnotationSubtype::Square);
  // With the subtype record gone, set_entries returns after the common fields; IC, set beforehand,
  // stays first and Type is appended after it.
  bare.subtype.reset();
  bare.common[1] = value("c");
  bare.dictionary()->set("IC", value("ic"));
  annotation_output_object(bare, heap, pending);
  EXPECT_EQ(output_form(bare.containing_object->body), "<</IC (ic)/Type /Annot/Contents (c)>>");
  EXPECT_TRUE(pending.empty());
}

// The page's Annots holds six entries: the null is dropped, and the repeated reference to 7 is
// written both times as the same output object, leaving five annotation records.
TEST_F(PageOutput, AnnotsReferToOneOutputObjectPerAnnotation) {
  // Text 7 (Type Foo) is listed twice and names pop-up 8, which is listed
  // too; a Square without Type and an empty annotation are held directly.
  EXPECT_EQ(add_pages({{1, "<</Pages 2 0 R>>"},
                       {2, "<</Type/Pages/Kids[4 0 R]/Count 1>>"},
                       {4, "<</Type/Page/Parent 2 0 R/Annots[7 0 R null 8 0 R 7 0 R <</Subtype/Square/Rect[0 0 1 1]>> "
                           "<<>>]>>"},
                       {7, "<</Type/Foo/Subtype/Text/Rect[0 0 1 1]/Popup 8 0 R/T(x)>>"},
                       {8, "<</Type/Annot/Subtype/Popup/Parent 7 0 R/Open false>>"}}),
            std::vector<std::string>{""});
  const std::vector<model::Annotation*>& annotations = *page(1).annotations;
  ASSERT_EQ(annotations.size(), 5u);
  const std::string text = std::to_string(position_of(7));
  const std::string popup = std::to_string(position_of(8));
  // The direct Square and empty dictionaries have output positions, so each one is written as an
  // indirect object of its own.
  const std::string square = std::to_string(annotations[3]->containing_object->output_position);
  const std::string empty = std::to_string(annotations[4]->containing_object->output_position);
  EXPECT_EQ(output_form(page(1).page_dictionary->get("Annots")),
            "[" + text + " 0 R " + popup + " 0 R " + text + " 0 R " + square + " 0 R " + empty + " 0 R]");
  EXPECT_EQ(written(annotations[0]->containing_object),
            "<</Type /Annot/Subtype /Text/Rect [0 0 1 1]/Popup " + popup + " 0 R/T (x)>>");
  EXPECT_EQ(written(annotations[1]->containing_object),
            "<</Type /Annot/Subtype /Popup/Parent " + text + " 0 R/Open false>>");
  // A Square without Type gets Type appended after its existing keys, unlike object 7, whose Type
  // /Foo was replaced in place.
  EXPECT_EQ(written(annotations[3]->containing_object), "<</Subtype /Square/Rect [0 0 1 1]/Type /Annot>>");
  EXPECT_EQ(written(annotations[4]->containing_object), "<</Type /Annot>>");
  EXPECT_EQ(document.objects().size(), 8u) << "page and four annotation objects";
  // The pop-up is on the pending list; settling leaves its Parent unchanged because the text
  // annotation it names is written.
  document.settle_pending_parents();
  EXPECT_EQ(written(annotations[1]->containing_object),
            "<</Type /Annot/Subtype /Popup/Parent " + text + " 0 R/Open false>>")
      << "a pop-up whose parent is written keeps it";
}

}  // namespace
}  // namespace pdf::writer::testing
