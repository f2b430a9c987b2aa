// Our encrypted output, read back by qpdf as an independent decrypter.

#include <gtest/gtest.h>

#include <string>

#include "platform/pdf/writer/document.h"
#include "platform/pdf/writer/writer_test_fixtures.h"

namespace pdf::writer {
namespace {

using fixtures::PdfFile;
using fixtures::run_qpdf;

// Searching again from at + 1 counts overlapping matches as well.
int occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

class EncryptionTest : public ::testing::Test {
 protected:
  Heap heap;
  fixtures::FixedClock clock;
  // Real random bytes make each run's output different, so these tests check what qpdf can decrypt
  // rather than fixed bytes.
  platform::SystemRandomSource random;
  Document document{heap, clock, random};

  // Every test starts with encryption set up: an empty user password and a 64-byte owner password.
  // So the encryption dictionary is object 4, and the first page added becomes object 5.
  void SetUp() override { ASSERT_TRUE(document.set_up_encryption("", std::string(64, 'C'), Permissions{}).ok()); }

  std::string written() {
    fixtures::StringSink sink;
    const Status status = document.write(sink);
    EXPECT_TRUE(status.ok()) << status.text();
    return sink.bytes;
  }

  IndirectObject* add_page(Dictionary* page) {
    page->set("Type", heap.name("Page"));
    page->set("Parent", document.page_tree_root());
    page->set("MediaBox", heap.array({heap.integer(0), heap.integer(0), heap.integer(612), heap.integer(792)}));
    // Every page reuses input number 40 generation 2. Listing goes by identity and objects are
    // renumbered, so the shared number does not matter.
    IndirectObject* object = heap.indirect(40, 2, page);
    document.kids()->elements.push_back(object);
    document.count()->value += 1;
    document.append(object);
    return object;
  }
};

TEST_F(EncryptionTest, EmptyDocumentOpensWithTheEmptyPasswordAndGrantsNothing) {
  const PdfFile file(written());
  const auto json = run_qpdf("--json --json-key=encrypt " + file.path());
  EXPECT_EQ(json.status, 0) << json.output;
  // These are the values qpdf reports for the encryption set up by default Permissions: revision
  // 3, version 2, 128-bit RC4 for both strings and streams.
  for (const char* expected : {"\"R\": 3", "\"V\": 2", "\"P\": -3904", "\"bits\": 128", "\"stringmethod\": \"RC4\"",
                               "\"streammethod\": \"RC4\"", "\"userpasswordmatched\": true"}) {
    EXPECT_NE(json.output.find(expected), std::string::npos) << expected << "\n" << json.output;
  }
  EXPECT_EQ(occurrences(json.output, ": true"), 2) << "only encrypted and userpasswordmatched";

  // "--password=" passes the empty user password, so the check also decrypts every string and
  // stream.
  const auto check = run_qpdf("--check --password= " + file.path());
  EXPECT_EQ(check.status, 0) << check.output;
  EXPECT_NE(check.output.find("No syntax or stream encoding errors found"), std::string::npos) << check.output;

  // qpdf shows object 1 decrypted, so the information strings must come back as written.
  const auto information = run_qpdf("--show-object=1 " + file.path());
  EXPECT_NE(information.output.find("/Creator (varobel) /Producer (varobel 0.1.0)"), std::string::npos)
      << information.output;
}

TEST_F(EncryptionTest, StringsAndStreamsDecryptWithTheKeyOfTheirObject) {
  // The same direct array sits in both pages. Each copy is encrypted with the key of the object
  // that holds it, so both must decrypt to the same text.
  Array* shared = heap.array({heap.string("shared text")});
  Dictionary* note = heap.dictionary();
  note->set("Note", heap.string("stream note"));
  note->set("Length", heap.indirect(99, 0, heap.integer(3)));  // not listed: replaced by a direct Length
  Stream* contents = heap.stream(7, 0, note, "BT (Hello) Tj ET");

  Dictionary* first = heap.dictionary();
  first->set("A", shared);
  first->set("B", shared);
  first->set("Contents", contents);
  Dictionary* second = heap.dictionary();
  second->set("A", shared);
  add_page(first);
  add_page(second);
  document.append(contents);  // object 7

  const PdfFile file(written());
  const auto check = run_qpdf("--check --password= " + file.path());
  EXPECT_EQ(check.status, 0) << check.output;

  const auto page_one = run_qpdf("--show-object=5 " + file.path());
  // Page one holds the array under both A and B, so it shows twice. Page two holds it once.
  EXPECT_EQ(occurrences(page_one.output, "[ (shared text) ]"), 2) << page_one.output;
  const auto page_two = run_qpdf("--show-object=6 " + file.path());
  EXPECT_EQ(occurrences(page_two.output, "[ (shared text) ]"), 1) << page_two.output;
  const auto stream_dictionary = run_qpdf("--show-object=7 " + file.path());
  // Length 16 is the size of "BT (Hello) Tj ET", which replaced the unlisted indirect Length.
  EXPECT_NE(stream_dictionary.output.find("/Length 16 /Note (stream note)"), std::string::npos)
      << stream_dictionary.output;
  const auto stream_data = run_qpdf("--show-object=7 --raw-stream-data " + file.path());
  // This fails unless the stream data was encrypted with object 7's key, since qpdf decrypts it
  // with that key.
  EXPECT_EQ(stream_data.output, "BT (Hello) Tj ET");
}

TEST_F(EncryptionTest, BackPointersAndSignatureContentsStayPlain) {
  Dictionary* links = heap.dictionary();
  links->set("Prev", heap.string("prev text"));
  links->set("Last", heap.array({heap.string("last text")}));
  Dictionary* parent = heap.dictionary();
  parent->set("T", heap.string("parent text"));
  links->set("Parent", parent);
  links->set("Kept", heap.string("kept text"));
  IndirectObject* previous = heap.indirect(3, 0, heap.string("indirect prev"));
  links->set("Next", heap.dictionary());
  as<Dictionary>(links->get("Next"))->set("Prev", previous);

  Dictionary* signature = heap.dictionary();
  signature->set("Type", heap.name("Sig"));
  signature->set("Contents", heap.string("sig contents"));
  signature->set("Name", heap.string("signer"));
  Dictionary* not_signature = heap.dictionary();
  not_signature->set("Contents", heap.string("annotation text"));

  Dictionary* page = heap.dictionary();
  page->set("Links", links);
  page->set("V", signature);
  page->set("Annot", not_signature);
  add_page(page);
  document.append(previous);  // object 6: encrypted as an object of its own

  const std::string bytes = written();
  // Strings under Prev, Last and Parent, and the Contents of a dictionary whose Type is Sig, must
  // appear as plain text in the file.
  for (const char* plain : {"(prev text)", "(last text)", "(parent text)", "(sig contents)"}) {
    EXPECT_NE(bytes.find(plain), std::string::npos) << plain;
  }
  // A Contents outside a Sig dictionary, and a Sig's other strings, are encrypted like any other
  // string.
  for (const char* hidden : {"kept text", "signer", "annotation text", "indirect prev"}) {
    EXPECT_EQ(bytes.find(hidden), std::string::npos) << hidden;
  }

  const PdfFile file(bytes);
  // qpdf shows the decrypted page, in which the Next dictionary's Prev has become a reference to
  // object 6.
  const auto page_object = run_qpdf("--show-object=5 " + file.path());
  for (const char* decrypted : {"(kept text)", "(signer)", "(annotation text)", "/Prev 6 0 R"}) {
    EXPECT_NE(page_object.output.find(decrypted), std::string::npos) << decrypted << "\n" << page_object.output;
  }
  EXPECT_NE(run_qpdf("--show-object=6 " + file.path()).output.find("(indirect prev)"), std::string::npos);
}

}  // namespace
}  // namespace pdf::writer
