// Runs the built filter on small PDFs and checks its output byte for byte
// where the form is fixed, and through independent readers (qpdf, pdftotext,
// pdftoppm) where it is not.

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
using pdf::testing::filter_path;
using pdf::testing::lock;
using pdf::testing::messages;
using pdf::testing::PdfBuilder;
using pdf::testing::read_file;
using pdf::testing::run_command;
using pdf::testing::temporary_path;
using pdf::testing::write_file;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;


// Writes the bytes to a temporary path made from the name and returns that path, for the
// command-line readers that need a file.
std::string saved(std::string_view bytes, std::string_view name) {
  const std::string path = temporary_path(name);
  write_file(path, bytes);
  return path;
}

// A document of text pages "Page 1", "Page 2", ... under one page tree node,
// sharing one font; page `broken_parent`, if any, names an array as its Parent.
std::string text_pages(int count, int broken_parent = 0) {
  PdfBuilder b("%PDF-1.4\n");
  std::string kids;
  // Page i is object 10 + 2i and its content stream is the next number: three pages give kids 10,
  // 12 and 14 with streams 11, 13 and 15.
  for (int i = 0; i < count; ++i) kids += std::to_string(10 + 2 * i) + " 0 R ";
  b.object(1, "<</Type /Catalog /Pages 2 0 R>>");
  b.object(2, "<</Type /Pages /Kids [" + kids + "] /Count " + std::to_string(count) +
                  " /MediaBox [0 0 300 200]>>");
  b.object(3, "<</Type /Font /Subtype /Type1 /BaseFont /Helvetica>>");
  // Object 4 is an array, not a page tree node, so a page that names it as Parent has an invalid
  // parent.
  b.object(4, "[1 2 3]");
  for (int i = 0; i < count; ++i) {
    const int page = 10 + 2 * i;
    const std::string parent = i + 1 == broken_parent ? "4 0 R" : "2 0 R";
    b.object(page, "<</Type /Page /Parent " + parent + " /Resources <</Font <</F1 3 0 R>>>> /Contents " +
                       std::to_string(page + 1) + " 0 R>>");
    b.stream(page + 1, "<</Length %L>>",
             "BT /F1 24 Tf 40 100 Td (Page " + std::to_string(i + 1) + ") Tj ET");
  }
  return b.build_with_xref_table("<</Root 1 0 R /Size %S>>");
}

std::string text_of(const std::string& pdf_path, int page) {
  const std::string n = std::to_string(page);
  // -upw '' opens a protected file with the empty user password, -f and -l limit extraction to one
  // page, and the trailing - sends the text to standard output.
  return run_command("pdftotext -upw '' -f " + n + " -l " + n + " '" + pdf_path + "' -").standard_output;
}

// The page's pixels in colour (PPM): enough resolution for a changed colour
// space or tint transform to show in a filled area.
std::string rendering_of(const std::string& pdf_path, int page) {
  const std::string n = std::to_string(page);
  // With no output root given, pdftoppm writes the PPM to standard output; 36 dpi keeps it small.
  return run_command("pdftoppm -upw '' -r 36 -f " + n + " -l " + n + " '" + pdf_path + "'").standard_output;
}

// Compared as a whole: a failure names the page, not a megabyte of pixels.
void expect_same_pixels(const std::string& in_path, const std::string& out_path, int page) {
  const std::string rendered = rendering_of(in_path, page);
  // An empty rendering of the input would let the comparison pass trivially, so it is rejected
  // first.
  EXPECT_FALSE(rendered.empty()) << "page " << page;
  EXPECT_TRUE(rendering_of(out_path, page) == rendered) << "page " << page;
}

TEST(LockedDocument, CleanInputIsLockedAndShowsTheSamePages) {
  const std::string input = text_pages(3);
  const CommandResult run = lock(input);
  ASSERT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.standard_error, "");
  const std::string& out = run.standard_output;

  // The fixed frame: header, marker line, objects 2 to 4, xref, trailer keys.
  EXPECT_EQ(out.substr(0, 19), "%PDF-1.3\n%\xC3\xA2\xC3\xA3\xC3\x8F\xC3\x93\n");
  // Object 1 starts right after the 19-byte header: nine bytes of version line, a percent sign,
  // eight high bytes and a newline. The xref entry below expects that same offset 19.
  EXPECT_EQ(out.substr(19, 8), "1 0 obj\n");
  // Object 1 is the Info dictionary, 2 the catalog, 3 the page tree and 4 the encryption
  // dictionary, so the first page is object 5.
  EXPECT_THAT(out, HasSubstr("\nendobj\n2 0 obj\n<</Type /Catalog/Pages 3 0 R/Version /1.3>>\nendobj\n"
                             "3 0 obj\n<</Type /Pages/Kids [5 0 R "));
  // P -3904 grants no right, which qpdf reports below as not allowed.
  EXPECT_THAT(out, HasSubstr("]/Count 3>>\nendobj\n4 0 obj\n<</Filter /Standard/P -3904/V 2/R 3/Length 128/O ("));
  EXPECT_THAT(out, HasSubstr("xref\r\n0 "));
  // Cross-reference lines end in CR LF, and entry 1's offset 19 matches the end of the header.
  EXPECT_THAT(out, HasSubstr("\r\n0000000000 65535 f\r\n0000000019 00000 n\r\n"));
  const auto trailer = out.rfind("trailer\n");
  ASSERT_NE(trailer, std::string::npos);
  EXPECT_THAT(out.substr(trailer, 80),
              MatchesRegex("trailer\n<</Info 1 0 R/Root 2 0 R/Size [0-9]+/Encrypt 4 0 R/ID \\[\\(.*"));
  const auto xref = out.rfind("xref\r\n");
  ASSERT_NE(xref, std::string::npos);
  // startxref must give the byte offset of the last xref keyword.
  EXPECT_TRUE(out.ends_with("startxref\n" + std::to_string(xref) + "\n%%EOF\n"));

  const std::string in_path = saved(input, "in.pdf");
  const std::string out_path = saved(out, "out.pdf");
  // qpdf must open the output with the empty password, which needs the O and U entries and the
  // keys to pass its own checks.
  const CommandResult check = run_command("qpdf --check --password= '" + out_path + "'");
  EXPECT_EQ(check.exit_status, 0) << check.standard_output << check.standard_error;
  const CommandResult encryption = run_command("qpdf --show-encryption --password= '" + out_path + "'");
  EXPECT_THAT(encryption.standard_output, HasSubstr("R = 3\nP = -3904\n"));
  EXPECT_THAT(encryption.standard_output, HasSubstr("print low resolution: not allowed"));
  EXPECT_THAT(encryption.standard_output, HasSubstr("extract for any purpose: not allowed"));
  EXPECT_THAT(encryption.standard_output, HasSubstr("modify anything: not allowed"));
  EXPECT_EQ(run_command("qpdf --show-npages --password= '" + out_path + "'").standard_output, "3\n");
  for (int page = 1; page <= 3; ++page) {
    // The text must equal the input's, not just contain the page label, so neither extra nor
    // missing text passes.
    EXPECT_EQ(text_of(out_path, page), text_of(in_path, page)) << "page " << page;
    EXPECT_THAT(text_of(out_path, page), HasSubstr("Page " + std::to_string(page)));
    expect_same_pixels(in_path, out_path, page);
  }
}

TEST(LockedDocument, TwoRunsGiveDifferentKeysButTheSamePages) {
  const std::string input = text_pages(1);
  const CommandResult first = lock(input);
  const CommandResult second = lock(input);
  ASSERT_EQ(first.exit_status, 0);
  ASSERT_EQ(second.exit_status, 0);
  // Only byte inequality is asserted; which bytes differ is left open.
  EXPECT_NE(first.standard_output, second.standard_output);
  EXPECT_EQ(text_of(saved(first.standard_output, "a.pdf"), 1), text_of(saved(second.standard_output, "b.pdf"), 1));
}

// Documents written by other programs (tests/documents): the locked copy
// opens with the empty password and shows the same pages, text and pixels.
// The colour-space documents name ICC profiles, Separation, DeviceN, Indexed,
// CIE-based and pattern spaces, with tint transforms of types 0, 2 and 4, in
// their pages' resources: however the filter writes those, no pixel may move.
TEST(LockedDocument, RealDocumentsShowTheSamePages) {
  for (const std::string name : {"mutool-annotations", "qpdf-object-streams", "ghostscript", "cairo",
                                 "pdftex-colour-spaces", "ghostscript-colour-spaces", "ghostscript-of-pdftex"}) {
    SCOPED_TRACE(name);
    const std::string in_path = std::string(VAROBEL_SOURCE_DIR) + "/tests/documents/" + name + ".pdf";
    const CommandResult run = lock(read_file(in_path));
    ASSERT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.standard_error, "");
    pdf::testing::expect_references_name_written_objects(run.standard_output);
    const std::string out_path = saved(run.standard_output, name + ".pdf");
    const CommandResult check = run_command("qpdf --check --password= '" + out_path + "'");
    EXPECT_EQ(check.exit_status, 0) << check.standard_output << check.standard_error;
    // The input's page count from qpdf sets both the expected output count and the loop bound.
    const std::string pages = run_command("qpdf --show-npages '" + in_path + "'").standard_output;
    EXPECT_EQ(run_command("qpdf --show-npages --password= '" + out_path + "'").standard_output, pages);
    for (int page = 1; page <= std::stoi(pages); ++page) {
      EXPECT_EQ(text_of(out_path, page), text_of(in_path, page)) << "page " << page;
      expect_same_pixels(in_path, out_path, page);
    }
  }
}

TEST(RunEndings, EmptyInputGivesOneWarningAndNoDocument) {
  const CommandResult run = lock("");
  // Exit status 1 with nothing on standard output: no document is written for empty input.
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.standard_output, "");
  const auto lines = messages(run.standard_error);
  ASSERT_EQ(lines.size(), 1u) << run.standard_error;
  EXPECT_THAT(lines[0], MatchesRegex("WARN: .+"));
}

TEST(RunEndings, ProtectedInputGivesAnEmptyLockedDocument) {
  const std::string plain = saved(text_pages(2), "plain.pdf");
  const std::string locked = temporary_path("locked.pdf");
  // qpdf needs --allow-weak-crypto to write RC4, which --use-aes=n selects here with a 128-bit
  // key.
  ASSERT_EQ(run_command("qpdf --allow-weak-crypto --encrypt user owner 128 --use-aes=n -- '" + plain + "' '" + locked + "'").exit_status, 0);
  const CommandResult run = lock(read_file(locked));
  // The filter still exits 0 and writes a document, but its page tree has no kids.
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(messages(run.standard_error),
            (std::vector<std::string>{"The PDF is already locked (need to unlock first)",
                                      "WARN: File need to be decrypted first"}));
  EXPECT_THAT(run.standard_output, HasSubstr("3 0 obj\n<</Type /Pages/Kids []/Count 0>>\nendobj\n"));
  const std::string out_path = saved(run.standard_output, "out.pdf");
  EXPECT_EQ(run_command("qpdf --check --password= '" + out_path + "'").exit_status, 0);
}

TEST(RunEndings, RefusedPageIsReportedAndTheOthersAreCopied) {
  // Page 2 of 3 names the array object 4 as its Parent.
  const std::string input = text_pages(3, 2);
  const CommandResult run = lock(input);
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(messages(run.standard_error), std::vector<std::string>{"WARN: Invalid Parent object"});
  const std::string out_path = saved(run.standard_output, "out.pdf");
  // The refused page is dropped, so the text of page 3 moves up to output page 2.
  EXPECT_EQ(run_command("qpdf --show-npages --password= '" + out_path + "'").standard_output, "2\n");
  EXPECT_THAT(text_of(out_path, 1), HasSubstr("Page 1"));
  EXPECT_THAT(text_of(out_path, 2), HasSubstr("Page 3"));
}

TEST(RunEndings, FailedFinalWriteIsReportedWithTheSystemText) {
  const std::string in_path = saved(text_pages(1), "in.pdf");
  // /dev/full refuses every write with "No space left on device", so the final write fails and the
  // filter must exit 1 with the system's text.
  const CommandResult full = run_command("'" + filter_path + "' < '" + in_path + "' > /dev/full");
  EXPECT_EQ(full.exit_status, 1);
  const auto lines = messages(full.standard_error);
  ASSERT_EQ(lines.size(), 1u) << full.standard_error;
  EXPECT_THAT(lines[0], HasSubstr("No space left on device"));
}

TEST(RunEndings, InputThroughAPipeReadsToItsEnd) {
  const std::string in_path = saved(text_pages(2), "in.pdf");
  // A pipe can't be sought and may deliver the input in pieces; the filter must still read all of
  // it and find both pages.
  const CommandResult run = run_command("cat '" + in_path + "' | '" + filter_path + "'");
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.standard_error, "");
  const std::string out_path = saved(run.standard_output, "out.pdf");
  EXPECT_EQ(run_command("qpdf --show-npages --password= '" + out_path + "'").standard_output, "2\n");
}

}  // namespace
