// A locked copy refers only to objects that it holds. A value that names an
// object left out of the output (a page's refused Parent, an annotation made
// for a page that was not added, a form field above a widget) is written null.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/command.h"
#include "tests/support/filter_run.h"
#include "tests/support/pdf_builder.h"
#include "tests/support/written_document.h"

namespace {

using pdf::testing::CommandResult;
using pdf::testing::lock;
using pdf::testing::messages;
using pdf::testing::PdfBuilder;
using pdf::testing::run_command;
using ::testing::Contains;

// Page 1 (object 10) links, under /Link, to `link`, which leads to page 2
// (object 11) before page 2's own add-page. Page 2's Parent is an array, so
// its add-page is refused after its rebuild gave it a new annotation object.
std::string linked_to_refused_page(const std::string& link) {
  PdfBuilder b;
  b.object(1, "<</Type /Catalog /Pages 2 0 R>>");
  b.object(2, "<</Type /Pages /Kids [10 0 R 11 0 R] /Count 2 /MediaBox [0 0 200 200]>>");
  b.object(9, "[1]");
  b.object(10, "<</Type /Page /Parent 2 0 R /Link " + link + " /Resources <<>> /Contents 12 0 R>>");
  // Its own Resources: otherwise the reader's search for inherited resources
  // meets the array first and refuses the whole input.
  b.object(11, "<</Type /Page /Parent 9 0 R /Resources <<>> /Annots [<</Subtype /Text /Rect [0 0 5 5]>>]>>");
  b.stream(12, "<</Length %L>>", "0 0 m 10 10 l S");
  return b.build_with_xref_table("<</Root 1 0 R /Size %S>>");
}

// A text field whose one widget sits on the page: the field is not carried.
std::string widget_of_a_field() {
  PdfBuilder b;
  b.object(1, "<</Type /Catalog /Pages 2 0 R /AcroForm <</Fields [30 0 R]>>>>");
  b.object(2, "<</Type /Pages /Kids [10 0 R] /Count 1 /MediaBox [0 0 200 200]>>");
  b.object(10, "<</Type /Page /Parent 2 0 R /Resources <<>> /Annots [31 0 R]>>");
  b.object(30, "<</FT /Tx /T (name) /V (value) /Kids [31 0 R]>>");
  b.object(31, "<</Type /Annot /Subtype /Widget /Parent 30 0 R /Rect [0 0 100 20]>>");
  return b.build_with_xref_table("<</Root 1 0 R /Size %S>>");
}

struct Case {
  const char* name;
  std::string input;
  std::vector<std::string> warnings;
  std::string page_tree;  // object 3, the writer's page tree root
  std::string body;       // the written body of the object the case is about
};

TEST(WrittenReferences, EveryReferenceNamesAWrittenObject) {
  const std::string refused_page = "<</Type /Page/Parent null/Resources <<>>/Annots [null]>>";
  const std::vector<Case> cases = {
      {"a link leads to the page tree node", linked_to_refused_page("2 0 R"), {"WARN: Invalid Parent object"},
       "<</Type /Pages/Kids [5 0 R]/Count 1>>", refused_page},
      {"a link leads to the page itself", linked_to_refused_page("11 0 R"), {"WARN: Invalid Parent object"},
       "<</Type /Pages/Kids [5 0 R]/Count 1>>", refused_page},
      {"a widget of a form field", widget_of_a_field(), {}, "<</Type /Pages/Kids [5 0 R]/Count 1>>",
       "<</Type /Annot/Subtype /Widget/Parent null/Rect [0 0 100 20]>>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CommandResult run = lock(c.input);
    ASSERT_EQ(run.exit_status, 0) << run.standard_error;
    EXPECT_EQ(messages(run.standard_error), c.warnings);

    pdf::testing::expect_references_name_written_objects(run.standard_output);
    const pdf::testing::WrittenDocument written = pdf::testing::read_written_document(run.standard_output);
    ASSERT_GE(written.bodies.size(), 5u);
    EXPECT_EQ(written.bodies[2], c.page_tree);
    EXPECT_THAT(written.bodies, Contains(c.body));

    const std::string path = pdf::testing::temporary_path("locked.pdf");
    pdf::testing::write_file(path, run.standard_output);
    const CommandResult check = run_command("qpdf --check --password= '" + path + "'");
    EXPECT_EQ(check.exit_status, 0) << check.standard_output << check.standard_error;
    EXPECT_EQ(run_command("qpdf --show-npages --password= '" + path + "'").standard_output, "1\n");
  }
}

// The checker itself: a dangling reference in the bytes is caught, strings
// that look like references are not.
TEST(WrittenReferences, CheckerTellsReferencesFromStrings) {
  const auto numbers = [](const std::string& body) {
    std::vector<std::int64_t> found;
    for (const auto& reference : pdf::testing::references_in(body)) found.push_back(reference.number);
    return found;
  };
  EXPECT_EQ(numbers("<</Parent 0 0 R/Kids [5 0 R 12 0 R]/T (7 0 R\\) 8 0 R)/A#20B /9 0 R>>"),
            (std::vector<std::int64_t>{0, 5, 12}));
}

}  // namespace
