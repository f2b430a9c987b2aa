#include "platform/pdf/reader/xref_loading.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/pdf/object/error.h"
#include "platform/pdf/reader/input_file.h"
#include "tests/support/pdf_builder.h"

namespace pdf::reader {
namespace {

using pdf::testing::PdfBuilder;

// Opens a fixture whose bytes the heap keeps alive as long as the file.
std::unique_ptr<InputFile> open_in(Heap& heap, std::string pdf) {
  return InputFile::load(heap, heap.string(std::move(pdf))->bytes);
}

std::string open_error(const std::string& pdf) {
  Heap heap;
  try {
    open_in(heap, pdf);
  } catch (const Error& error) {
    return error.text();
  }
  return "(opened)";
}

// The integer value of object n.
std::int64_t integer_of(InputFile& file, std::int64_t number) {
  auto* indirect = as<IndirectObject>(file.lookup(number));
  EXPECT_NE(indirect, nullptr) << number;
  auto* integer = indirect ? as<Integer>(indirect->body) : nullptr;
  EXPECT_NE(integer, nullptr) << number;
  return integer ? integer->value : -1;
}

// Objects 1..3 holding 101..103 and a classic table.
PdfBuilder three_objects() {
  PdfBuilder b;
  b.object(1, "101").object(2, "102").object(3, "103");
  return b;
}

std::string startxref(std::int64_t offset) { return "startxref\n" + std::to_string(offset) + "\n%%EOF\n"; }

TEST(XrefLoading, OpensClassicTableAndCrossReferenceStream) {
  Heap heap;
  std::string with_table = three_objects().build_with_xref_table("<</Size 4 /Root 1 0 R>>");
  auto file = open_in(heap, with_table);
  EXPECT_EQ(integer_of(*file, 2), 102);
  EXPECT_TRUE(is(file->trailer()->get("Root"), Kind::reference));
  EXPECT_EQ(file->version().major, 1);
  EXPECT_EQ(file->version().minor, 7);

  PdfBuilder b;
  b.object(1, "101").object_stream(5, {{2, "102"}, {3, "[103]"}});
  std::string with_stream = b.build_with_xref_stream(6, "/Root 1 0 R");
  auto streamed = open_in(heap, with_stream);
  EXPECT_EQ(integer_of(*streamed, 1), 101);
  EXPECT_EQ(integer_of(*streamed, 2), 102);
  EXPECT_TRUE(is(as<IndirectObject>(streamed->lookup(3))->body, Kind::array));
  EXPECT_TRUE(is(streamed->trailer()->get("Root"), Kind::reference));
}

TEST(XrefLoading, IncrementalUpdateOverridesOnlyWhatItHolds) {
  PdfBuilder b = three_objects();
  b.table_section("<</Size 4>>");
  b.object(2, "202").object(3, "303", 1);
  std::string pdf = b.build_with_xref_table("<</Size 4 /Prev %P>>");
  Heap heap;
  auto file = open_in(heap, pdf);
  EXPECT_EQ(integer_of(*file, 1), 101);  // only in the older section
  EXPECT_EQ(integer_of(*file, 2), 202);
  EXPECT_EQ(integer_of(*file, 3), 303);
}

TEST(XrefLoading, FailingOlderSectionKeepsWhatItRecorded) {
  PdfBuilder b = three_objects();
  auto entry_line = [](std::int64_t offset) {
    std::string digits = std::to_string(offset);
    return std::string(10 - digits.size(), '0') + digits + " 00000 n \n";
  };
  std::int64_t older = b.size();
  b.raw("xref\n0 2\n0000000000 65535 f \n" + entry_line(b.offset_of(1)) + "%%EOF\n");  // no trailer
  std::int64_t newer = b.size();
  b.raw("xref\n2 2\n" + entry_line(b.offset_of(2)) + entry_line(b.offset_of(3)) + "trailer <</Size 4 /Prev " +
        std::to_string(older) + ">>\n" + startxref(newer));
  Heap heap;
  auto file = open_in(heap, b.bytes());
  EXPECT_EQ(integer_of(*file, 1), 101);
  EXPECT_EQ(integer_of(*file, 3), 103);
}

TEST(XrefLoading, OlderSectionWithHigherGenerationWins) {
  PdfBuilder b;
  b.object(1, "101", 2);
  b.table_section("<</Size 2>>");
  b.object(1, "111", 1);
  std::string pdf = b.build_with_xref_table("<</Size 2 /Prev %P>>");
  Heap heap;
  EXPECT_EQ(integer_of(*open_in(heap, pdf), 1), 101);
}

// A hybrid file: objects 1 and 2 in the table, a newer copy of 2 (of the
// given generation) and object 3 in an object stream listed by XRefStm.
std::string hybrid_file(int newer_generation) {
  PdfBuilder b;
  b.object(1, "101").object(2, "102");
  std::int64_t newer = b.size();
  b.raw("2 " + std::to_string(newer_generation) + " obj\n202\nendobj\n");  // not in the table
  b.object_stream(5, {{3, "103"}});
  std::int64_t stream_at = b.size();
  std::string data = std::string("\x01\0\0", 3) + char(newer >> 8) + char(newer & 0xFF) +
                     char(newer_generation) + std::string("\x02\0\0\0\x05\0", 6);
  b.stream(7, "<</Type /XRef /Size 8 /W [1 4 1] /Index [2 2] /Length %L>>", data);
  return b.build_with_xref_table("<</Size 8 /XRefStm " + std::to_string(stream_at) + ">>");
}

TEST(XrefLoading, HybridTableWinsUnlessStreamEntryHasHigherGeneration) {
  Heap heap;
  auto same_generation = open_in(heap, hybrid_file(0));
  EXPECT_EQ(integer_of(*same_generation, 2), 102);  // the table's entry
  EXPECT_EQ(integer_of(*same_generation, 3), 103);  // only in the stream
  auto higher_generation = open_in(heap, hybrid_file(3));
  EXPECT_EQ(integer_of(*higher_generation, 2), 202);

  PdfBuilder built;  // the builder's own hybrid layout
  built.object(1, "101").object_stream(5, {{2, "102"}});
  built.hybrid_stream(6);
  auto file = open_in(heap, built.build_with_xref_table("<</Size 7 /XRefStm %X>>"));
  EXPECT_EQ(integer_of(*file, 2), 102);
}

TEST(XrefLoading, PrevChainEndsSilentlyOnLoopsWrongKindsAndBadSections) {
  const std::string trailers[] = {
      "<</Size 4 /Prev %P>>",  // %P is 0 in the first section: no section there
      "<</Size 4 /Prev (x)>>",
      "<</Size 4 /Prev -5>>",
  };
  for (const auto& trailer : trailers) {
    PdfBuilder b = three_objects();
    std::string pdf = b.build_with_xref_table(trailer);
    EXPECT_EQ(open_error(pdf), "(opened)") << trailer;
  }
  // A Prev pointing at its own section.
  PdfBuilder self = three_objects();
  std::string own = self.bytes();
  std::int64_t section = self.size();
  std::string pdf = self.build_with_xref_table("<</Size 4 /Prev " + std::to_string(section) + ">>");
  EXPECT_EQ(open_error(pdf), "(opened)");
  // Two sections pointing at each other.
  PdfBuilder pair = three_objects();
  pair.table_section("<</Size 4 /Prev 9999>>");
  std::string first_section = std::to_string(pair.last_section_offset());
  std::string two = pair.build_with_xref_table("<</Size 4 /Prev %P>>");
  std::string second_section = std::to_string(pair.last_section_offset());
  two.replace(two.find("/Prev 9999"), 10, "/Prev " + std::string(4 - std::min<std::size_t>(4, second_section.size()), ' ') + second_section);
  EXPECT_EQ(open_error(two), "(opened)");
}

TEST(XrefLoading, StartxrefWithoutXAndOffsetAtEndOfFile) {
  std::string pdf = three_objects().build_with_xref_table("<</Size 4>>");
  std::string without_x = pdf;
  without_x.replace(without_x.rfind("startxref"), 9, "startref");
  EXPECT_EQ(open_error(without_x), "(opened)");

  // startxref equal to the file size: the marker search finds the table.
  std::size_t at = pdf.rfind("startxref\n") + 10;
  std::string at_end = pdf.substr(0, at) + std::to_string(pdf.size() + 1) + "\n%%EOF\n";
  at_end.replace(at, std::to_string(pdf.size() + 1).size(), std::to_string(at_end.size()));
  Heap heap;
  auto file = open_in(heap, at_end);
  EXPECT_EQ(integer_of(*file, 3), 103);

  // Beyond the end: the locate repair finds the xref line. Digits too many
  // for 64 bits count as the largest offset, which is beyond the end too.
  for (const std::string digits : {"99999999", "9999999999999999999999999999999999999999"}) {
    auto located = open_in(heap, pdf.substr(0, at) + digits + "\n%%EOF\n");
    EXPECT_EQ(integer_of(*located, 1), 101) << digits;
  }
}

TEST(XrefLoading, TableLinesAreReadByTheirForms) {
  // Offsets 0 and 1 record nothing; an f entry still counts.
  PdfBuilder b;
  b.object(3, "103");
  b.raw("xref\n0 4\n0000000000 65535 f \n0000000001 00000 n \n0000000000 00000 n \n" +
        std::string("0000000009 00000 n\r\n") + "trailer <</Size 4>>\n" + startxref(b.size()));
  Heap heap;
  auto file = open_in(heap, b.bytes());
  EXPECT_EQ(integer_of(*file, 3), 103);
  EXPECT_TRUE(is(file->lookup(1), Kind::null));
  EXPECT_TRUE(is(file->lookup(2), Kind::null));
}

// The map the input opens with, as "number@offset/generation" entries by
// number, or the open's error.
std::string opened_map(const std::string& pdf) {
  Heap heap;
  std::string text;
  try {
    for (const auto& [number, entry] : open_in(heap, pdf)->xref_map().entries()) {
      if (!text.empty()) text += ' ';
      text += std::to_string(number) + '@' + std::to_string(entry.offset_or_stream) + '/' +
              std::to_string(entry.generation());
    }
  } catch (const Error& error) {
    return error.text();
  }
  return text;
}

TEST(XrefLoading, TableDigitRunsTooLongFor64Bits) {
  const std::string body = three_objects().bytes();  // objects 1, 2, 3 at 9, 28, 47
  const std::string huge = "99999999999999999999";  // above 2^63
  const std::string free_0 = "0000000000 65535 f \n";
  const std::string one = "0000000009 00000 n \n", two = "0000000028 00000 n \n", three = "0000000047 00000 n \n";
  const std::pair<std::string, std::string> cases[] = {
      // A count is never used: any digit run will do.
      {"0 9223372036854775808\n" + free_0 + one + two + three, "1@9/0 2@28/0 3@47/0"},
      {"0 " + huge + huge + "\n" + free_0 + one + two + three, "1@9/0 2@28/0 3@47/0"},
      // A first number past the largest names no object: its entries record
      // nothing, and the next subsection numbers afresh.
      {"0 1\n" + free_0 + huge + " 2\n" + one + two + "3 1\n" + three, "3@47/0"},
      // Numbering stops at the largest number: no later entry is filed under
      // it again (or under a wrapped one).
      {"0 4\n" + free_0 + one + two + three + "9223372036854775807 2\n" + one + "0000000028 00005 n \n",
       "1@9/0 2@28/0 3@47/0 9223372036854775807@9/0"},
      // An offset past 64 bits is the largest, past any input; a generation
      // the largest the map holds. Leading zeros alone never overflow.
      {"0 4\n" + free_0 + one + huge + " 00000 n \n" + three, "1@9/0 2@9223372036854775807/0 3@47/0"},
      {"0 4\n" + free_0 + one + "0000000028 " + huge + " n \n" + three, "1@9/0 2@28/2147483647 3@47/0"},
      {"0 4\n" + free_0 + one + "000000000000000000000000000028 00000 n \n" + three, "1@9/0 2@28/0 3@47/0"},
      // A free entry's fields are never used.
      {"0 4\n" + free_0 + one + huge + " " + huge + " f \n" + three, "1@9/0 3@47/0"},
  };
  for (const auto& [lines, map] : cases)
    EXPECT_EQ(opened_map(body + "xref\n" + lines + "trailer <</Size 4>>\n" + startxref(body.size())), map) << lines;
  // The object whose offset is past any input is found by the rebuild.
  Heap heap;
  auto file = open_in(heap, body + "xref\n0 3\n" + free_0 + one + huge + " 00000 n \n" + "trailer <</Size 3>>\n" +
                                startxref(body.size()));
  EXPECT_EQ(integer_of(*file, 2), 102);
  EXPECT_TRUE(file->rebuilt());
}

TEST(XrefLoading, RefusesDamagedInputWithItsText) {
  PdfBuilder plain = three_objects();
  std::string body = plain.bytes();
  auto table = [&](const std::string& lines) { return body + lines + startxref(body.size()); };
  const std::pair<std::string, std::string> cases[] = {
      {"", "EOF not found"},
      {"%PDF-1.7\n1 0 obj 1 endobj\n", "EOF not found"},
      {body + "%%EOF", "Startxref not found"},
      {body + "startxref 9" + std::string(70, ' ') + "%%EOF", "Startxref not found"},
      {std::string(2000, ' ') + "startxref\n999999\n%%EOF", "Repair: xref not found"},
      {"%PDF-1.7\n" + std::string(30, ' ') + "startxref\n3\n%%EOF", "xref not found "},
      {table("xref 0 4\n0000000000 65535 f \ntrailer\n<</Size 4>>\n"), "Xref invalid format"},
      {table("xref\n0 1\n0000000000 65535 f \n%%EOF\n"), "End of file - trailer not found"},
      {body + startxref(body.size() + 26) + "xref\n0 1\n0000000000 65535 f \ntrailer <</Size 1>>", "EOF"},
      {table("xref\n0 1\n0000000000 65535 f \ntrailer<<\n/Size 1>>\n"), "Invalid dict"},
      {table("xref\n0 1\n0000000000 65535 f \ntrailer\n<</Size 1>>\n"), "Empty XREF table - Invalid"},
      {table("xref\n0 2\n0000000000 65535 f \n0000000009 00000 n \ntrailer <</XRefStm /x>>\n"), "XRefStm != int"},
      {table("xref\n0 2\n0000000000 65535 f \n0000000009 00000 n \ntrailer <</XRefStm 9>>\n"),
       "XRefStm pointing to a non-stream object"},
      {table("xref\n0 2\n0000000000 65535 f \n0000000009 00000 n \ntrailer <</XRefStm 2000>>\n"),
       "Failed to read xref object"},
      {table("xref\n0 2\n0000000000 65535 f \n0000000009 00000 n \ntrailer <</XRefStm -3>>\n"),
       "Failed to read xref object"},
  };
  for (const auto& [pdf, text] : cases) EXPECT_EQ(open_error(pdf), text) << pdf;

  std::string unversioned = three_objects().build_with_xref_table("<</Size 4>>");
  unversioned.replace(0, 8, "%XYZ-1.7");
  EXPECT_EQ(open_error(unversioned), "Version not found");
  unversioned += "% made as PDF-1.4 by hand\n";
  EXPECT_EQ(open_error(unversioned), "(opened)");
}

// A file whose newest section is a hand-made cross-reference stream.
std::string with_xref_stream(const std::string& dictionary, const std::string& data) {
  PdfBuilder b;
  b.object(1, "101").object(2, "102").object(3, "103");
  std::int64_t at = b.size();
  b.stream(9, dictionary, data);
  return b.bytes() + startxref(at);
}

// Entries with W [1 2 1]; the builder puts objects 1, 2, 3 at 9, 28, 47.
std::string entry(int type, int offset, int third = 0) {
  return {static_cast<char>(type), static_cast<char>(offset >> 8), static_cast<char>(offset & 0xFF),
          static_cast<char>(third)};
}

TEST(XrefStreams, ListsNumbersFromSizeOrIndex) {
  Heap heap;
  std::string three = entry(1, 9) + entry(1, 28) + entry(1, 47);
  // Index [0 3] and four entries: the fourth is object 3.
  auto file = open_in(heap, with_xref_stream("<</Size 3 /W [1 2 1] /Index [0 3] /Length %L>>",
                                                     entry(0, 0) + three));
  EXPECT_EQ(integer_of(*file, 3), 103);
  EXPECT_EQ(open_error(with_xref_stream("<</Size 3 /W [1 2 1] /Index [0 3] /Length %L>>",
                                        entry(0, 0) + three + entry(1, 9))),
            "Xref stm num entries != len(indices)");
  // W [0 2 0]: every entry is type 1, generation 0.
  auto narrow = open_in(heap, with_xref_stream("<</Size 4 /W [0 2 0] /Length %L>>",
                                                       std::string("\0\0\0\x09\0\x1c\0\x2f", 8)));
  EXPECT_EQ(integer_of(*narrow, 2), 102);
  EXPECT_EQ(integer_of(*narrow, 3), 103);
}

TEST(XrefStreams, RefusesBadDictionariesAndData) {
  std::string three = entry(1, 9) + entry(1, 28) + entry(1, 47);
  const std::pair<std::string, std::string> cases[] = {
      {"<</W [1 2 1] /Length %L>>", "Missing Size from xref stm"},
      {"<</Size 8388608 /W [1 2 1] /Length %L>>", "Range check error"},
      {"<</Size 3 /Length %L>>", "Invalid W in xref stream"},
      {"<</Size 3 /W [1 2] /Length %L>>", "Unsupported xref stm len(W) != 3"},
      {"<</Size 3 /W [1 2 /x] /Length %L>>", "Invalid w object type"},
      {"<</Size 3 /W [-1 2 1] /Length %L>>", "Range check error"},
      {"<</Size 3 /W [1 2 1] /Index 5 /Length %L>>", "Invalid Index object"},
      {"<</Size 3 /W [1 2 1] /Index [1] /Length %L>>", "Range check error"},
      {"<</Size 3 /W [1 2 1] /Index [1 (x)] /Length %L>>", "Type error"},
      {"<</Size 3 /W [1 2 1] /Filter 4 0 R /Length %L>>", "Filter not a Name or Array object"},
      {"<</Size 3 /W [2 -1 3] /Length %L>>", "Invalid slice index b < a"},
      // 8,388,607 numbers over a few bytes: refused from the counts alone.
      {"<</Size 8388607 /W [1 2 1] /Length %L>>", "Xref stm num entries != len(indices)"},
      {"<</Size 3 /W [1 2 1] /Index [0 9223372036854775807 5 9223372036854775807] /Length %L>>",
       "Xref stm num entries != len(indices)"},
      // Its dictionary's integers are values of the object syntax: past 64
      // bits they are a range error, which fails the object's read.
      {"<</Size 99999999999999999999 /W [1 2 1] /Length %L>>", "Failed to read xref object"},
      {"<</Size 3 /W [1 2 1] /Index [0 99999999999999999999] /Length %L>>", "Failed to read xref object"},
  };
  for (const auto& [dictionary, text] : cases) EXPECT_EQ(open_error(with_xref_stream(dictionary, three)), text) << dictionary;

  // Entries before an incomplete one are kept, then the section fails.
  EXPECT_EQ(open_error(with_xref_stream("<</Size 3 /W [1 2 1] /Length %L>>", three + "\x01")),
            "Slice index b out of bounds");
  // W summing to 0 records nothing: the map stays empty.
  EXPECT_EQ(open_error(with_xref_stream("<</Size 3 /W [0 0 0] /Length %L>>", three)), "Empty XREF table - Invalid");
}

TEST(XrefStreams, LengthReferenceResolvesThroughTheMapBuiltSoFar) {
  // As the newest section, its Length object is not in the map yet.
  PdfBuilder b;
  b.object(1, "101").object(4, "12");
  std::int64_t at = b.size();
  b.stream(9, "<</Size 5 /W [1 2 1] /Index [1 1] /Length 4 0 R>>", entry(1, 9) + std::string(8, ' '));
  EXPECT_EQ(open_error(b.bytes() + startxref(at)), "Failed to read xref object");
}

}  // namespace
}  // namespace pdf::reader
