// Pages added and written with encryption, read back by qpdf as an
// independent check of the whole output.

#include <string>
#include <vector>

#include "platform/pdf/writer/page_test_fixture.h"

namespace pdf::writer::testing {
namespace {

// Passes only if qpdf, run with no password, accepts the file's syntax and streams, counts three
// pages, and shows the content stream and the widget's value string decrypted back to their input
// bytes.
TEST_F(PageOutput, QpdfReadsTheProtectedPages) {
  // Three pages in a two-level tree with inherited boxes and shared
  // resources, a link to a later page, a widget of a form field and a note
  // with its pop-up.
  const std::string content = "BT /F1 12 Tf 72 720 Td (Hello) Tj ET";
  pdf::testing::TextObjectSource* source = nullptr;
  auto owned = std::make_unique<pdf::testing::TextObjectSource>(
      heap,
      pdf::testing::Objects{
          {1, "<</Type/Catalog/Pages 2 0 R/AcroForm<</Fields[30 0 R]>> >>"},
          {2, "<</Type/Pages/Kids[10 0 R 6 0 R]/Count 3/MediaBox[0 0 612 792]/Resources 20 0 R>>"},
          {10, "<</Type/Pages/Parent 2 0 R/Kids[4 0 R 5 0 R]/Rotate 90>>"},
          {4, "<</Type/Page/Parent 10 0 R/Contents 7 0 R/Annots[8 0 R 30 0 R]>>"},
          {5, "<</Type/Page/Parent 10 0 R/CropBox[10 10 600 780]/Annots[31 0 R 32 0 R]>>"},
          {6, "<</Type/Page/Parent 2 0 R/LastModified(D:20240131235959Z)>>"},
          {8, "<</Subtype/Link/Rect[0 0 10 10]/Dest[6 0 R/Fit]>>"},
          {20, "<</Font<</F1 21 0 R>>/ProcSet[/PDF/Text]>>"},
          {21, "<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>"},
          {30, "<</FT/Tx/T(name)/V(secret value)/Subtype/Widget/Rect[0 0 100 20]>>"},
          {31, "<</Subtype/Text/Rect[0 0 20 20]/Contents(a note)/Popup 32 0 R>>"},
          {32, "<</Subtype/Popup/Parent 31 0 R/Rect[20 20 120 120]>>"}},
      "<</Root 1 0 R>>");
  source = owned.get();
  // Object 7, page 4's Contents, is built directly on the heap as a stream; the pointer taken
  // above stays usable because the source itself is not moved until open.
  source->add(7, heap.stream(7, 0, as<Dictionary>(source->parse("<</Length 99>>")), content));
  reader::OpenResult opened = reader::Reader::open(std::move(owned));
  ASSERT_TRUE(opened.status.ok()) << opened.status.text();
  reader = std::move(opened.reader);

  // qpdf is run below without any password, so the checks rely on the file opening with an empty
  // one.
  ASSERT_TRUE(document.set_up_encryption("", std::string(64, 'A'), Permissions{}).ok());
  for (std::int64_t n = 1; n <= reader->page_count().count; ++n)
    ASSERT_TRUE(add_page(document, *reader->page(n).page).ok()) << n;
  StringSink sink;
  ASSERT_TRUE(document.write(sink).ok());
  EXPECT_EQ(sink.bytes.find(" 0 0 R"), std::string::npos) << "a written reference names no object";

  fixtures::PdfFile file(sink.bytes);
  const fixtures::CommandResult check = fixtures::run_qpdf("--check " + file.path());
  EXPECT_EQ(check.status, 0) << check.output;
  EXPECT_NE(check.output.find("No syntax or stream encoding errors"), std::string::npos) << check.output;
  EXPECT_EQ(fixtures::run_qpdf("--show-npages " + file.path()).output, "3\n");
  // position_of gives the written number for an input number. --raw-stream-data shows the data
  // decrypted but not filter-decoded, which equals the content since object 7 has no Filter.
  const fixtures::CommandResult stream = fixtures::run_qpdf(
      "--show-object=" + std::to_string(position_of(7)) + " --raw-stream-data " + file.path());
  EXPECT_EQ(stream.output, content) << "decrypted by qpdf";
  const fixtures::CommandResult widget =
      fixtures::run_qpdf("--show-object=" + std::to_string(position_of(30)) + " " + file.path());
  // The value is written encrypted, so finding it in qpdf's output shows it was decrypted with the
  // widget's object key.
  EXPECT_NE(widget.output.find("(secret value)"), std::string::npos) << widget.output;
  // The leading newline keeps a longer object number ending in the same digits from matching.
  const std::size_t widget_at = sink.bytes.find("\n" + std::to_string(position_of(30)) + " 0 obj\n");
  ASSERT_NE(widget_at, std::string::npos);
  // Widget 30 has no Parent in the input, yet its written frame holds /Parent null before its own
  // endobj, in plain form since Parent values are never encrypted.
  EXPECT_NE(sink.bytes.find("/Parent null", widget_at), std::string::npos);
  EXPECT_LT(sink.bytes.find("/Parent null", widget_at), sink.bytes.find("endobj", widget_at));
}

}  // namespace
}  // namespace pdf::writer::testing
