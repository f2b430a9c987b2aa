/*
 * Tests the writer's Document: its three fixed opening objects, its object list kept by identity,
 * encryption set-up, and the bytes that write() produces. The DocumentTest fixture gives each test
 * a heap, a fixed clock and a counting random source. Its written() runs one write into a string
 * sink and expects it to succeed. Two helpers check the output's structure: lines_of splits it at
 * line feeds, and expect_offsets_point_at_objects follows startxref to the cross-reference table
 * and checks each entry against the object it names. Some tests also run qpdf on the bytes as a
 * second reader.
 */
#include "platform/pdf/writer/document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/pdf/object/output_form.h"
#include "platform/pdf/writer/output_buffer.h"
#include "platform/pdf/writer/writer_test_fixtures.h"

namespace pdf::writer {
namespace {

using fixtures::CountingRandom;
using fixtures::FailingSink;
using fixtures::FixedClock;
using fixtures::StringSink;

// Splits at line feeds and drops each feed, so a "\r\n" line keeps its "\r". Any text after the
// last feed is left out and fails the test. For example, "a\nb\n" gives {"a", "b"}.
std::vector<std::string> lines_of(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(bytes.substr(start, end - start));
  }
  // After the loop, start sits one past the last feed, so it equals the size only when the bytes
  // end with a feed.
  EXPECT_EQ(start, bytes.size()) << "the document must end with a line feed";
  return lines;
}

// Every table entry points at the first digit of its object's "N 0 obj" line,
// and startxref at the x of xref.
void expect_offsets_point_at_objects(const std::string& bytes, std::size_t object_count) {
  // rfind takes the last startxref, which is the one that ends the file.
  const std::size_t startxref = bytes.rfind("startxref\n");
  ASSERT_NE(startxref, std::string::npos);
  // The 10 skips "startxref\n", and stoull reads the offset's digits up to the next line feed.
  const std::size_t xref = std::stoull(bytes.substr(startxref + 10));
  ASSERT_EQ(bytes.compare(xref, 6, "xref\r\n"), 0);
  // One subsection runs from object 0, so it holds object_count + 1 entries. For four objects it
  // reads "0 5\r\n".
  const std::string subsection = "0 " + std::to_string(object_count + 1) + "\r\n";
  ASSERT_EQ(bytes.compare(xref + 6, subsection.size(), subsection), 0);
  const std::size_t entries = xref + 6 + subsection.size();
  // Each entry is exactly 20 bytes, so entry n starts 20 * n bytes after the free entry for object
  // 0.
  ASSERT_EQ(bytes.compare(entries, 20, "0000000000 65535 f\r\n"), 0);
  for (std::size_t n = 1; n <= object_count; ++n) {
    const std::string entry = bytes.substr(entries + 20 * n, 20);
    ASSERT_EQ(entry.substr(10), " 00000 n\r\n") << n;
    const std::size_t offset = std::stoull(entry.substr(0, 10));
    const std::string frame = std::to_string(n) + " 0 obj\n";
    EXPECT_EQ(bytes.compare(offset, frame.size(), frame), 0) << "object " << n << " at " << offset;
    // Object 1 sits at 19, straight after the two header lines (9 and 10 bytes). Every later
    // object must follow the previous one's endobj line with nothing in between.
    EXPECT_TRUE(offset == 19 || bytes.compare(offset - 8, 8, "\nendobj\n") == 0) << n;
  }
  // The trailer must come right after the last entry, so the table holds no extra entries.
  EXPECT_EQ(bytes.compare(entries + 20 * (object_count + 1), 8, "trailer\n"), 0);
}

// A new Document already lists its information dictionary, catalog and page tree root as objects 1
// to 3. The tests' positions and counts start from there.
class DocumentTest : public ::testing::Test {
 protected:
  Heap heap;
  FixedClock clock;
  CountingRandom random;
  Document document{heap, clock, random};

  std::string written() {
    StringSink sink;
    const Status status = document.write(sink);
    EXPECT_TRUE(status.ok()) << status.text();
    return sink.bytes;
  }
};

// Each offset follows from the frame lengths. Object 1 takes 8 + 47 + 1 + 7 = 63 bytes, so object
// 2 starts at 19 + 63 = 82. The catalog takes 59 bytes, giving 141. The page tree root takes 48,
// so xref starts at 189.
TEST_F(DocumentTest, UnencryptedEmptyDocumentByteForByte) {
  StringSink sink;
  ASSERT_TRUE(document.write(sink).ok());
  EXPECT_EQ(sink.bytes,
            "%PDF-1.3\n"
            "%\xC3\xA2\xC3\xA3\xC3\x8F\xC3\x93\n"
            "1 0 obj\n<</Producer (varobel 0.1.0)/Creator (varobel)>>\nendobj\n"
            "2 0 obj\n<</Type /Catalog/Pages 3 0 R/Version /1.3>>\nendobj\n"
            "3 0 obj\n<</Type /Pages/Kids []/Count 0>>\nendobj\n"
            "xref\r\n0 4\r\n"
            "0000000000 65535 f\r\n"
            "0000000019 00000 n\r\n"
            "0000000082 00000 n\r\n"
            "0000000141 00000 n\r\n"
            "trailer\n<</Info 1 0 R/Root 2 0 R/Size 4>>\n"
            "startxref\n189\n%%EOF\n");
  EXPECT_EQ(sink.sizes.size(), 1u);  // one buffer's worth, passed on once

  // qpdf reads the file from disk, so the bytes are first saved to a file that the fixture names.
  const fixtures::PdfFile file(sink.bytes);
  const auto check = fixtures::run_qpdf("--check " + file.path());
  EXPECT_EQ(check.status, 0) << check.output;
  EXPECT_NE(check.output.find("No syntax or stream encoding errors found"), std::string::npos) << check.output;
}

TEST_F(DocumentTest, EncryptedEmptyDocumentHasTheTwentySixLines) {
  // This uses an empty user password and a 64-byte owner password.
  ASSERT_TRUE(document.set_up_encryption("", std::string(64, 'A'), Permissions{}).ok());
  ASSERT_NE(document.security(), nullptr);
  const SecurityState& security = *document.security();
  const std::string bytes = written();
  const std::vector<std::string> lines = lines_of(bytes);
  ASSERT_EQ(lines.size(), 26u);

  // The encryption entries depend on values made during set-up, so the expected text is built from
  // the document's own security state, quoted as literal strings.
  std::string encrypt = "<</Filter /Standard/P -3904/V 2/R 3/Length 128/O ";
  append_literal_string(security.owner_entry, encrypt);
  encrypt += "/U ";
  append_literal_string(security.user_entry, encrypt);
  encrypt += ">>";
  std::string trailer = "<</Info 1 0 R/Root 2 0 R/Size 5/Encrypt 4 0 R/ID [";
  append_literal_string(security.first_identifier, trailer);
  trailer += ' ';
  append_literal_string(security.second_identifier, trailer);
  trailer += "]>>";

  // Lines whose bytes vary are copied from the output: object 1's encrypted strings, the offsets
  // of objects 2 to 4, and the startxref value. Those offsets are then checked by
  // expect_offsets_point_at_objects instead. The cross-reference lines keep their "\r".
  const std::vector<std::string> expected = {
      "%PDF-1.3", "%\xC3\xA2\xC3\xA3\xC3\x8F\xC3\x93", "1 0 obj", lines[3], "endobj", "2 0 obj",
      "<</Type /Catalog/Pages 3 0 R/Version /1.3>>", "endobj", "3 0 obj", "<</Type /Pages/Kids []/Count 0>>",
      "endobj", "4 0 obj", encrypt, "endobj", "xref\r", "0 5\r", "0000000000 65535 f\r",
      "0000000019 00000 n\r", lines[18], lines[19], lines[20], "trailer", trailer, "startxref", lines[24],
      "%%EOF"};
  EXPECT_EQ(lines, expected);
  // Object 1's strings are encrypted: same lengths, other bytes.
  EXPECT_NE(lines[3], "<</Producer (varobel 0.1.0)/Creator (varobel)>>");
  EXPECT_EQ(lines[3].find("varobel"), std::string::npos);
  expect_offsets_point_at_objects(bytes, 4);
}

// Input object numbers and generations are not kept. Objects are renumbered by list position, so
// input object 12 1 is written as 4 0.
TEST_F(DocumentTest, ObjectListGoesByIdentityAndRenumbers) {
  IndirectObject* from_input = heap.indirect(12, 1, heap.integer(7));
  Stream* stream = heap.stream(40, 0, heap.dictionary(), "data");
  EXPECT_TRUE(document.append(from_input));
  EXPECT_FALSE(document.append(from_input));
  EXPECT_TRUE(document.append(stream));
  // Only indirect objects and streams can be listed. A direct dictionary, a null and a repeat are
  // refused with false, and the list is left unchanged.
  EXPECT_FALSE(document.append(heap.dictionary()));
  EXPECT_FALSE(document.append(nullptr));
  EXPECT_EQ(document.objects().size(), 5u);
  EXPECT_TRUE(document.listed(from_input));
  EXPECT_FALSE(document.listed(heap.indirect(12, 1, heap.integer(7))));  // equal, not the same

  // Both listed objects are reached only through this new catalog entry, and they come out as
  // references carrying their new numbers.
  as<Dictionary>(document.catalog()->body)->set("Extra", heap.array({from_input, stream}));
  const std::string bytes = written();
  EXPECT_NE(bytes.find("\n4 0 obj\n7\nendobj\n"), std::string::npos);
  EXPECT_NE(bytes.find("/Extra [4 0 R 5 0 R]"), std::string::npos);
  // The stream's Length is set from its 4 data bytes, although the dictionary was made empty.
  EXPECT_NE(bytes.find("\n5 0 obj\n<</Length 4>>\nstream\ndata\nendstream\nendobj\n"), std::string::npos);
  expect_offsets_point_at_objects(bytes, 5);
}

TEST_F(DocumentTest, WithdrawnObjectsAreNoLongerListed) {
  IndirectObject* kept = heap.indirect(1, 0, heap.null());
  Stream* withdrawn = heap.stream(2, 0, heap.dictionary(), "");
  document.append(kept);
  document.append(withdrawn);
  // Cuts the list back to its first four entries. The object at position 5 is removed, and its
  // position is reset to 0 so it can be appended again.
  document.withdraw_objects(4);
  EXPECT_TRUE(document.listed(kept));
  EXPECT_FALSE(document.listed(withdrawn));
  EXPECT_EQ(withdrawn->output_position, 0u);
  EXPECT_TRUE(document.append(withdrawn));
  EXPECT_EQ(withdrawn->output_position, 5u);
}

TEST_F(DocumentTest, PageTreeRootIsReachable) {
  ASSERT_NE(document.kids(), nullptr);
  ASSERT_NE(document.count(), nullptr);
  EXPECT_EQ(document.page_tree_root()->output_position, 3u);
  EXPECT_EQ(document.information()->output_position, 1u);
  IndirectObject* page = heap.indirect(9, 0, heap.dictionary());
  // The caller keeps Kids, Count and the object list in step. write() does not add the page to the
  // tree by itself.
  document.kids()->elements.push_back(page);
  document.count()->value += 1;
  document.append(page);
  EXPECT_NE(written().find("<</Type /Pages/Kids [4 0 R]/Count 1>>"), std::string::npos);
}

// Pending Parent entries are settled only against the object list. Null and a listed object stay;
// any other value, direct or unlisted, becomes null.
TEST_F(DocumentTest, SettlingNullsParentsThatAreNotWritten) {
  IndirectObject* listed_parent = heap.indirect(1, 0, heap.dictionary());
  document.append(listed_parent);
  auto dictionary_with_parent = [&](Object* parent) {
    Dictionary* d = heap.dictionary();
    d->set("Parent", parent);
    d->set("T", heap.integer(1));
    document.pending_parents().push_back(d);
    return d;
  };
  Null* null = heap.null();
  Dictionary* keeps_listed = dictionary_with_parent(listed_parent);
  Dictionary* keeps_null = dictionary_with_parent(null);
  Dictionary* unlisted = dictionary_with_parent(heap.indirect(2, 0, heap.dictionary()));
  Dictionary* direct = dictionary_with_parent(heap.dictionary());
  document.settle_pending_parents();
  EXPECT_EQ(keeps_listed->get("Parent"), listed_parent);
  EXPECT_EQ(keeps_null->get("Parent"), null);
  EXPECT_EQ(output_form(unlisted), "<</Parent null/T 1>>");
  EXPECT_EQ(output_form(direct), "<</Parent null/T 1>>");
}

TEST_F(DocumentTest, StreamLengthIsSetToTheDataSize) {
  // The shared integer fills both Length and N, so it shows whether Length is replaced or changed
  // in place.
  Integer* shared = heap.integer(99);
  Dictionary* with_indirect = heap.dictionary();
  with_indirect->set("Length", heap.indirect(30, 0, heap.integer(3)));
  with_indirect->set("Filter", heap.name("FlateDecode"));
  Dictionary* without = heap.dictionary();
  without->set("Type", heap.name("XObject"));
  Dictionary* with_shared = heap.dictionary();
  with_shared->set("Length", shared);
  with_shared->set("N", shared);
  document.append(heap.stream(1, 0, with_indirect, "abc"));
  document.append(heap.stream(2, 0, without, "abcd"));
  document.append(heap.stream(3, 0, with_shared, ""));
  const std::string bytes = written();
  // An indirect Length is replaced by a direct integer of the data size. A missing Length is added
  // after the existing keys.
  EXPECT_NE(bytes.find("<</Length 3/Filter /FlateDecode>>\nstream\nabc\nendstream"), std::string::npos);
  EXPECT_NE(bytes.find("<</Type /XObject/Length 4>>\nstream\nabcd\nendstream"), std::string::npos);
  EXPECT_NE(bytes.find("<</Length 0/N 99>>\nstream\n\nendstream"), std::string::npos);
  // Length is given a new integer and the shared object keeps its value, so N still writes 99.
  EXPECT_EQ(shared->value, 99);
}

TEST_F(DocumentTest, FailedEncryptionSetUpWritesNothing) {
  // This random source is built to fail during set-up, so set-up fails with the source's error
  // text.
  CountingRandom padding_fails(1u << 2);
  Document failing{heap, clock, padding_fails};
  const Status setup = failing.set_up_encryption("", "owner", Permissions{});
  EXPECT_EQ(setup.text(), "Failed to gen rand number");
  EXPECT_FALSE(failing.encrypted());
  // A failed set-up adds no encryption dictionary, so only the three fixed objects stay listed.
  EXPECT_EQ(failing.objects().size(), 3u);

  StringSink sink;
  const Status write = failing.write(sink);
  EXPECT_FALSE(write.ok());
  EXPECT_EQ(write.text(), "Encryption could not be set up: the document is not written unprotected");
  // Once set-up has failed, write() refuses before producing any output, so the sink stays empty.
  EXPECT_EQ(sink.bytes, "");
}

TEST_F(DocumentTest, SecondEncryptionSetUpIsRefused) {
  ASSERT_TRUE(document.set_up_encryption("", "owner", Permissions{}).ok());
  EXPECT_EQ(document.set_up_encryption("", "other", Permissions{}).text(), "Encryption is already set up");
  // The refused second call leaves the single encryption dictionary as object 4.
  EXPECT_EQ(document.objects().size(), 4u);
}

TEST_F(DocumentTest, NoByteReachesAFailedSink) {
  ASSERT_TRUE(document.set_up_encryption("", "owner", Permissions{}).ok());
  // Data as large as the buffer goes on in writes of its own, between the frames.
  const std::string data(OutputBuffer::capacity, 'x');
  for (int i = 0; i < 3; ++i) document.append(heap.stream(i, 0, heap.dictionary(), data));
  const std::string whole = written();  // the set-up is done: a second write gives the same bytes
  // The sink accepts two and a half buffers. The first two streams' data and the frames fit within
  // that, but the third stream's data would pass the limit.
  FailingSink sink(2 * data.size() + data.size() / 2);
  const Status status = document.write(sink);
  EXPECT_EQ(status.text(), "write /dev/stdout: No space left on device");
  // Everything before the third stream's data reached the sink; that data's
  // write was refused and was the last one tried.
  EXPECT_EQ(sink.bytes, whole.substr(0, sink.bytes.size()));
  // Objects 5 to 7 are the three streams, after the encryption dictionary at 4. The expected
  // Length hard-codes the buffer capacity as 4096.
  EXPECT_TRUE(sink.bytes.ends_with("7 0 obj\n<</Length 4096>>\nstream\n")) << sink.bytes.size();
  // After the first refused write, write() stops and tries no further writes.
  EXPECT_EQ(sink.refused, 1);
}

}  // namespace
}  // namespace pdf::writer
