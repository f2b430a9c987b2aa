/*
 * Tests the top-down header scan and InputFile's handling of damaged cross-reference tables. Each
 * file test builds a file with PdfBuilder, then overwrites zero-padded offset fields in its table.
 * They check which objects still read with the right values, whether rebuilt() reports a rebuild,
 * what error a failing lookup raises, and what the map and cache hold afterwards.
 */
#include "platform/pdf/reader/xref_repairs.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/pdf/object/error.h"
#include "platform/pdf/reader/input_file.h"
#include "tests/support/pdf_builder.h"

namespace pdf::reader {
namespace {

using pdf::testing::PdfBuilder;

std::unique_ptr<InputFile> open_in(Heap& heap, std::string pdf) {
  return InputFile::load(heap, heap.string(std::move(pdf))->bytes);
}

// -1 stands for anything but an indirect object with an Integer body, so a wrong object fails the
// value checks.
std::int64_t integer_of(InputFile& file, std::int64_t number) {
  auto* indirect = as<IndirectObject>(file.lookup(number));
  return indirect && as<Integer>(indirect->body) ? as<Integer>(indirect->body)->value : -1;
}

TEST(TopDownScan, FindsHeadersEarliestFirstAndHigherGenerations) {
  // Each obj inside endobj is rejected because a non-white-space byte precedes it. Object 1
  // appears twice at generation 0 and object 2 at generations 0 and 1. The 17-digit number runs
  // past the 19-byte walk limit.
  std::string input = "1 0 obj 5 endobj 1 0 obj 6 endobj 2 0 obj 2 1 obj 12345678901234567 0 obj 3\x00" "0 obj x";
  XrefMap map = scan_object_headers(input);
  ASSERT_NE(map.find(1), nullptr);
  EXPECT_EQ(map.find(1)->offset_or_stream, 0);  // equal generations: the earliest header
  ASSERT_NE(map.find(2), nullptr);
  EXPECT_EQ(map.find(2)->generation(), 1);       // a higher generation wins
  EXPECT_EQ(map.find(12345678901234567), nullptr);  // longer than a header can be
  EXPECT_EQ(map.find(3), nullptr);                   // NUL between the numbers
  EXPECT_EQ(map.size(), 2u);
}

TEST(Repairs, RebuildFindsMovedObjectsOnceThenFails) {
  PdfBuilder b;
  b.object(1, "101").object(2, "102").object(3, "<</A (unfinished");
  std::string pdf = b.build_with_xref_table("<</Size 4>>");
  // Point object 2's table entry at a place without an object.
  std::string entry = std::to_string(b.offset_of(2));
  // Table offsets are 10-digit zero-padded fields: an offset of 15 becomes 0000000015.
  entry = std::string(10 - entry.size(), '0') + entry;
  // Only the 10 offset bytes change, so the generation and the n keyword stay.
  pdf.replace(pdf.find(entry + " 00000 n"), 10, "0000000003");
  Heap heap;
  auto file = open_in(heap, pdf);
  EXPECT_EQ(integer_of(*file, 2), 102);
  EXPECT_TRUE(file->rebuilt());
  // Reading the unfinished dictionary is expected to throw Error with the text Repair failed.
  try {
    file->lookup(3);
    ADD_FAILURE() << "object 3 was read";
  } catch (const Error& error) {
    EXPECT_EQ(error.text(), "Repair failed");
  }
  EXPECT_EQ(integer_of(*file, 1), 101);  // the cache survives a rebuild
}

TEST(Repairs, RekeyingFilesEntriesUnderTheNumbersFound) {
  PdfBuilder b;
  b.object(1, "101").object(2, "102").object(3, "103");
  std::string pdf = b.build_with_xref_table("<</Size 4>>");
  auto field = [](std::int64_t offset) {
    std::string digits = std::to_string(offset);
    return std::string(10 - digits.size(), '0') + digits;
  };
  // Swap the table entries of objects 1 and 2.
  std::size_t first = pdf.find(field(b.offset_of(1)) + " 00000 n");
  std::size_t second = pdf.find(field(b.offset_of(2)) + " 00000 n");
  // The two offset fields are swapped, so each entry leads to the other object's header.
  pdf.replace(first, 10, field(b.offset_of(2)));
  pdf.replace(second, 10, field(b.offset_of(1)));
  Heap heap;
  auto file = open_in(heap, pdf);
  Object* before = file->lookup(3, false);
  EXPECT_EQ(integer_of(*file, 1), 101);
  EXPECT_EQ(integer_of(*file, 2), 102);
  EXPECT_FALSE(file->rebuilt());
  // Object 3's own entry is untouched, yet lookup now gives a different object, so the cache was
  // emptied.
  EXPECT_NE(file->lookup(3), before);  // re-keying emptied the cache
  // Object 1 ends up filed under its real offset, not the one its table entry gave.
  EXPECT_EQ(file->xref_map().find(1)->offset_or_stream, b.offset_of(1));
}

TEST(Repairs, RekeyingFallsBackToTheRebuildWhenAnEntryCannotBeRead) {
  PdfBuilder b;
  b.object(1, "101").object(2, "102");
  std::string pdf = b.build_with_xref_table("<</Size 4>>");
  // Object 1's entry leads to object 2; object 3's to nowhere readable.
  std::string one = std::to_string(b.offset_of(1)), two = std::to_string(b.offset_of(2));
  // The first field holding object 1's offset now holds object 2's.
  pdf.replace(pdf.find(std::string(10 - one.size(), '0') + one), 10, std::string(10 - two.size(), '0') + two);
  std::size_t trailer = pdf.find("trailer");
  // Adds a subsection for object 3 whose offset lies past the end of the file.
  pdf.insert(trailer, "3 1\n0009999999 00000 n \n");
  // Everything after startxref is rewritten to point at the section and end the file.
  pdf.replace(pdf.rfind("startxref\n") + 10, std::string::npos, std::to_string(b.last_section_offset()) + "\n%%EOF\n");
  Heap heap;
  auto file = open_in(heap, pdf);
  EXPECT_EQ(integer_of(*file, 1), 101);
  EXPECT_TRUE(file->rebuilt());
}

}  // namespace
}  // namespace pdf::reader
