/*
 * Tests the object layer of an opened input: lookups by number, how stream data is cut out of the
 * bytes, reference resolution, and objects kept in object streams. Each test builds a small file
 * with PdfBuilder, opens it with open_in, and checks either the objects a lookup gives or the
 * exact text of the Error it throws. lookup_error turns every outcome into one string, so failing
 * inputs can be listed as pairs of body and expected text and checked in a loop.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/pdf/object/error.h"
#include "platform/pdf/object/output_form.h"
#include "platform/pdf/reader/input_file.h"
#include "tests/support/pdf_builder.h"

namespace pdf::reader {
namespace {

using pdf::testing::PdfBuilder;

// Opens a fixture whose bytes the heap keeps alive as long as the file.
std::unique_ptr<InputFile> open_in(Heap& heap, std::string pdf) {
  // The InputFile is given the heap's copy of the bytes, not the argument, because the argument
  // string is moved away and gone once this returns.
  return InputFile::load(heap, heap.string(std::move(pdf))->bytes);
}

// Gives the thrown Error's text, or "(found)" when the lookup succeeds; repairs defaults to false
// so a case sees the first failure rather than a repaired result.
std::string lookup_error(InputFile& file, std::int64_t number, bool repairs = false) {
  try {
    file.lookup(number, repairs);
  } catch (const Error& error) {
    return error.text();
  }
  return "(found)";
}

Stream* stream_of(InputFile& file, std::int64_t number) {
  auto* stream = as<Stream>(file.lookup(number, false));
  EXPECT_NE(stream, nullptr) << number;
  return stream;
}

TEST(ObjectLookup, GivesOneObjectPerNumberAndNullForUnknownNumbers) {
  PdfBuilder b;
  // "(bad" leaves a string literal unclosed, so reading object 2 is expected to fail with "EOF".
  b.object(1, "<</A 1>>").object(2, "(bad");
  Heap heap;
  auto file = open_in(heap, b.build_with_xref_table("<</Size 3>>"));
  Object* first = file->lookup(1);
  EXPECT_EQ(file->lookup(1), first);
  EXPECT_EQ(file->cached(1), first);
  // Size 3 puts 7 outside the map, so the lookup gives a null object instead of throwing.
  EXPECT_TRUE(is(file->lookup(7), Kind::null));
  EXPECT_EQ(file->cached(7), nullptr);  // a null for an unknown number is not cached
  // A failed lookup leaves nothing behind, and the next one tries again.
  EXPECT_EQ(lookup_error(*file, 2), "EOF");
  EXPECT_EQ(file->cached(2), nullptr);
  EXPECT_EQ(lookup_error(*file, 2), "EOF");
}

// Once the open is done its tables go: a later lookup fails rather than
// giving null for a number the map had, or starting a repair.
TEST(ObjectLookup, ClosedLookupsFailAndKeepWhatWasRead) {
  PdfBuilder b;
  b.object(1, "<</A 1>>").object(2, "[2]");
  Heap heap;
  auto file = open_in(heap, b.build_with_xref_table("<</Size 3>>"));
  auto* first = as<IndirectObject>(file->lookup(1));
  ASSERT_NE(first, nullptr);
  file->close_lookups();
  EXPECT_EQ(lookup_error(*file, 2, true), "Object lookup after the open");
  EXPECT_EQ(lookup_error(*file, 1), "Object lookup after the open");
  // The object read before closing is still usable, with its dictionary body intact.
  EXPECT_EQ(text_form(first->body), "Dict(\"A\": 1, )");
}

TEST(ObjectLookup, StreamDataStartsAfterOneBlankAndOneLineBreak) {
  PdfBuilder b;
  // Traced through read_stream: object 1 skips one blank and then the "\r\n" pair, object 2 has
  // neither and starts at "D", and object 3 skips one "\r" so its Length of 2 takes "\r" and "D".
  b.object(1, "<</Length 4>>stream \r\nDATA\nendstream");
  b.object(2, "<</Length 4>>streamDATA\nendstream");
  b.object(3, "<</Length 2>>stream\r\rDATA\nendstream");  // a second line break is data
  Heap heap;
  auto file = open_in(heap, b.build_with_xref_table("<</Size 4>>"));
  EXPECT_EQ(stream_of(*file, 1)->data, "DATA");
  EXPECT_EQ(stream_of(*file, 2)->data, "DATA");
  EXPECT_EQ(stream_of(*file, 3)->data, "\rD");  // too small a Length is accepted
  // The data is a view into the input, never a copy.
  EXPECT_TRUE(file->input().data() <= stream_of(*file, 1)->data.data() &&
              stream_of(*file, 1)->data.data() < file->input().data() + file->input().size());
}

TEST(ObjectLookup, LengthRunningIntoTheNextObjectIsCut) {
  PdfBuilder b;
  b.object(1, "<</Length 500 /F 1>>stream\n0123456789\nendstream");
  b.object(2, "2");
  Heap heap;
  auto file = open_in(heap, b.build_with_xref_table("<</Size 3>>"));
  Stream* stream = stream_of(*file, 1);
  // Ends 17 bytes before the next header: "\nendstream\nendobj\n" less one.
  std::int64_t start = b.offset_of(1) + static_cast<std::int64_t>(std::string("1 0 obj\n<</Length 500 /F 1>>stream\n").size());
  EXPECT_EQ(static_cast<std::int64_t>(stream->data.size()), b.offset_of(2) - start - 17);
  // Only Length is rewritten; /F 1 stays as written.
  EXPECT_EQ(output_form(stream->dictionary), "<</Length " + std::to_string(stream->data.size()) + "/F 1>>");
}

TEST(ObjectLookup, LengthReferencesResolveThroughLookups) {
  PdfBuilder b;
  b.object(1, "<</Length 2 0 R>>stream\nDATA\nendstream").object(2, "4");
  // Object 9 is not in the map, so this Length resolves to null and is not an integer.
  b.object(3, "<</Length 9 0 R>>stream\nDATA\nendstream");
  // Reading object 4 needs its Length, which is object 4 itself, so the lookup re-enters the
  // object already being read.
  b.object(4, "<</Length 4 0 R>>stream\nDATA\nendstream");
  Heap heap;
  auto file = open_in(heap, b.build_with_xref_table("<</Size 5>>"));
  EXPECT_EQ(stream_of(*file, 1)->data, "DATA");
  EXPECT_EQ(lookup_error(*file, 3), "Stream length needs to be an integer");
  EXPECT_EQ(lookup_error(*file, 4), "Illegal recursive loop");
  // The Length lookup itself allows repairs: its failure spent the one rebuild.
  EXPECT_EQ(lookup_error(*file, 4), "Repair failed");
}

TEST(ObjectLookup, RefusesBrokenObjectsWithTheirTexts) {
  const std::pair<std::string, std::string> cases[] = {
      {"<</Length -1>>stream\nDATA\nendstream", "Stream needs to be longer than 0"},
      {"<</Length 1.5>>stream\nDATA\nendstream", "Stream length needs to be an integer"},
      {"<<>>stream\nDATA\nendstream", "Stream length needs to be an integer"},
      {"[1] stream\nDATA\nendstream", "Stream object missing dictionary"},
      {"<</Length 99999>>stream\nDATA\nendstream", "Invalid stream length, larger than file size"},
      {"<</Length 00000>>stream\nDATA\nendstream", "Failed reading"},  // Length: file size - 1
      {"<</A (x>>", "EOF"},
  };
  for (const auto& [body, text] : cases) {
    PdfBuilder b;
    b.object(1, "1");
    b.table_section("<</Size 3>>");
    b.object(2, body);  // last in the file: no next object to cut a Length
    std::string pdf = b.build_with_xref_table("<</Size 3 /Prev %P>>") + std::string(100, ' ');
    // The five zeros become the file size minus one, right-aligned: for a 1234-byte file "1233"
    // overwrites the last four, giving "01233". That length is below the file size but runs past
    // the end of the data, so "Failed reading".
    if (std::size_t zeros = pdf.find("00000>>"); zeros != std::string::npos) {
      std::string below_size = std::to_string(pdf.size() - 1);
      pdf.replace(zeros + 5 - below_size.size(), below_size.size(), below_size);
    }
    Heap heap;
    auto file = open_in(heap, pdf);
    EXPECT_EQ(lookup_error(*file, 2), text) << body;
  }
  // A Length cut to end 17 bytes before a header that is too close.
  PdfBuilder b;
  // Data starts at "D" and object 2's header is fewer than 17 bytes on, so the cut length would be
  // negative.
  b.object(1, "<</Length 50>>stream\nD").object(2, "2");
  Heap heap;
  auto file = open_in(heap, b.build_with_xref_table("<</Size 3>>"));
  EXPECT_EQ(lookup_error(*file, 1), "Invalid stream length, going past boundaries");
}

TEST(ObjectLookup, NoHeaderWhereTheMapPointsIsRepairedOrRefused) {
  PdfBuilder b;
  b.object(1, "1").object(2, "<</Padding (long enough to fill the header window)>>");
  std::string pdf = b.build_with_xref_table("<</Size 3>>");
  // Overwriting the first 7 bytes at object 2's recorded offset leaves no "2 0 obj" inside the
  // 20-byte window that read_indirect_object searches.
  pdf.replace(static_cast<std::size_t>(b.offset_of(2)), 7, "2 0 ojb");
  Heap heap;
  auto file = open_in(heap, pdf);
  EXPECT_EQ(lookup_error(*file, 2), "Unable to detect indirect object signature");
  // With repairs the rebuilt map has no object 2: the lookup gives null.
  EXPECT_TRUE(is(file->lookup(2), Kind::null));
  EXPECT_TRUE(file->rebuilt());
}

TEST(ObjectLookup, ObjectBodiesFollowTheirLineRules) {
  PdfBuilder b;
  // Each body takes a different branch of read_indirect_object: a comment skipped before a
  // reference, two values where the second overwrites the first, "endobj" straight away giving a
  // null body, and a stray "endstream" line skipped before the value.
  b.object(1, "% note\n12 0 R");
  b.object(2, "<</A 1>> [2]");  // the later value replaces the first
  b.object(3, "");
  b.object(4, "endstream\n5");
  Heap heap;
  auto file = open_in(heap, b.build_with_xref_table("<</Size 5>>"));
  EXPECT_EQ(output_form(as<IndirectObject>(file->lookup(1))->body), "12 0 R");
  EXPECT_EQ(output_form(as<IndirectObject>(file->lookup(2))->body), "[2]");
  EXPECT_EQ(as<IndirectObject>(file->lookup(3))->body, nullptr);
  EXPECT_EQ(output_form(as<IndirectObject>(file->lookup(4))->body), "5");
}

TEST(ReferenceResolution, GivesValuesStreamsAndNull) {
  PdfBuilder b;
  b.object(1, "42").object(2, "3 0 R").object(3, "7");
  b.stream(4, "<</Length %L>>", "xyz");
  Heap heap;
  auto file = open_in(heap, b.build_with_xref_table("<</Size 5>>"));
  EXPECT_EQ(as<Integer>(file->resolve_reference(heap.reference(1, 0)))->value, 42);
  EXPECT_TRUE(is(file->resolve_reference(heap.reference(4, 0)), Kind::stream));
  EXPECT_TRUE(is(file->resolve_reference(heap.reference(9, 0)), Kind::null));
  Object* direct = heap.integer(5);
  EXPECT_EQ(file->resolve_reference(direct), direct);
  try {
    // Object 2's value is itself a reference, and resolution follows only one level.
    file->resolve_reference(heap.reference(2, 0));
    ADD_FAILURE() << "a reference to a reference resolved";
  } catch (const Error& error) {
    EXPECT_EQ(error.text(), "Multi depth trace pointer to pointer");
  }
}

// Object 3 in object stream 5, whose object is given as written.
std::string with_object_stream(const std::string& stream_object, std::int64_t stream_of_3 = 5) {
  PdfBuilder b;
  b.object(1, "1");
  b.raw("5 0 obj\n" + stream_object + "\nendobj\n");
  std::string head = b.bytes();
  b.object(5, "");  // records object 5 at the offset raw() wrote it
  // Object 3 appears in the map only as a member of stream_of_3.
  std::string pdf = b.entry_in_object_stream(3, stream_of_3).build_with_xref_stream(9);
  std::size_t placeholder = head.size();
  // The empty object 5 appended by b.object(5, "") begins where head ended; blanking its 16 bytes
  // leaves the raw object 5 as the one the map's offset reaches.
  pdf.replace(placeholder, std::string("5 0 obj\n\nendobj\n").size(), std::string(16, ' '));
  return pdf;
}

TEST(ObjectStreams, ReadsMembersOnceAndRefusesBadStreams) {
  Heap heap;
  // The table is 8 bytes, matching /First 8; offset 0 then points at "7" and offset 2 at "[8]".
  std::string table = "3 0 4 2 ";
  std::string members = "7 [8]";
  auto dictionary = [&](const std::string& entries, const std::string& data) {
    return "<<" + entries + " /Length " + std::to_string(data.size()) + ">>stream\n" + data + "\nendstream";
  };
  // A lowercase "objstm" passes, since the Type is compared ignoring case.
  auto file = open_in(heap, with_object_stream(dictionary("/Type /objstm /N 2 /First 8", table + members)));
  auto* member = as<IndirectObject>(file->lookup(3));
  ASSERT_NE(member, nullptr);
  EXPECT_EQ(output_form(member->body), "7");
  EXPECT_EQ(member->number, 3);
  // The second lookup gives the same object; with one of two members read, the stream stays open.
  EXPECT_EQ(file->lookup(3), member);

  // A number listed twice: the table's later pair stands.
  auto twice = open_in(heap, with_object_stream(dictionary("/Type /ObjStm /N 2 /First 8", "3 0 3 2 " + members)));
  auto* later = as<IndirectObject>(twice->lookup(3));
  ASSERT_NE(later, nullptr);
  // The stable sort keeps the table's order among equal numbers and the merge keeps the last pair,
  // offset 2, so "[8]".
  EXPECT_EQ(output_form(later->body), "[8]");

  // For instance "3 9 7" with First 4 places object 3 at 13, past the 5 decoded bytes, giving
  // "EOF"; and "4 0 7" lists no object 3.
  const std::pair<std::string, std::string> cases[] = {
      {"<</Type /ObjStm /N 1 /First 8>>", "Invalid object stream"},
      {dictionary("/N 1 /First 8", table + members), "Object stream missing Type"},
      {dictionary("/Type (ObjStm) /N 1 /First 8", table + members), "Object stream missing Type"},
      {dictionary("/Type /XRef /N 1 /First 8", table + members), "Object stream type != ObjStm"},
      {dictionary("/Type /ObjStm /First 8", table + members), "Invalid N in stream dictionary"},
      {dictionary("/Type /ObjStm /N 1 0 R /First 8", table + members), "Invalid N in stream dictionary"},
      {dictionary("/Type /ObjStm /N 1 /First 8.0", table + members), "Invalid First in stream dictionary"},
      {dictionary("/Type /ObjStm /N 2 /First 8", "3 0 4 2.5 " + members), "Invalid object stream offset table"},
      {dictionary("/Type /ObjStm /N 2 /First 8", "3 0 4 x"), "Number \"\": invalid syntax"},
      // Integers past 64 bits, in the dictionary or the offset table: a range error.
      {dictionary("/Type /ObjStm /N 99999999999999999999 /First 8", table + members),
       "Number \"99999999999999999999\": value out of range"},
      {dictionary("/Type /ObjStm /N 2 /First 99999999999999999999", table + members),
       "Number \"99999999999999999999\": value out of range"},
      {dictionary("/Type /ObjStm /N 2 /First 8", "99999999999999999999 0 " + members),
       "Number \"99999999999999999999\": value out of range"},
      {dictionary("/Type /ObjStm /N 2 /First 8", "3 99999999999999999999 " + members),
       "Number \"99999999999999999999\": value out of range"},
      {dictionary("/Type /ObjStm /N 1 /First 4", "4 0 7"), "Object not listed in its object stream"},
      {dictionary("/Type /ObjStm /N 1 /First 4", "3 9 7"), "EOF"},
      {dictionary("/Type /ObjStm /N 1 /First 4 /Filter 1 0 R", "3 0 7"), "Filter not a Name or Array object"},
  };
  for (const auto& [object, text] : cases) {
    auto broken = open_in(heap, with_object_stream(object));
    EXPECT_EQ(lookup_error(*broken, 3, true), text) << object;
    // A failed read leaves nothing cached, so a later lookup tries again.
    EXPECT_EQ(broken->cached(3), nullptr);
  }
}

TEST(ObjectStreams, RefusesStreamsThatHoldThemselves) {
  Heap heap;
  std::string good = "<</Type /ObjStm /N 1 /First 4 /Length 5>>stream\n3 0 7\nendstream";
  auto circular = open_in(heap, with_object_stream(good, 3));
  // Object 3 is declared a member of stream 3, which is object 3 itself.
  EXPECT_EQ(lookup_error(*circular, 3), "Xref circular reference");
  auto unlisted = open_in(heap, with_object_stream(good, 8));
  EXPECT_EQ(lookup_error(*unlisted, 3), "OS belongs to a non cross referenced object");

  // Stream 5 placed inside stream 6, and 6 inside 5.
  PdfBuilder b;
  // Opening stream 5 looks up object 5, which lies in stream 6; opening 6 looks up object 6, which
  // lies in stream 5 while 5 is still opening, so open_object_stream refuses it.
  b.object(1, "1").entry_in_object_stream(3, 5).entry_in_object_stream(5, 6).entry_in_object_stream(6, 5);
  auto nested = open_in(heap, b.build_with_xref_stream(9));
  EXPECT_EQ(lookup_error(*nested, 3, true), "Object stream nested inside itself");
}

}  // namespace
}  // namespace pdf::reader
