// The encryption test: which encryption dictionaries make an input
// protected, which are refused, and what a protected reader answers.

#include <gtest/gtest.h>

#include "platform/pdf/reader/text_object_source_for_tests.h"

namespace pdf::reader {
namespace {

using testing::Objects;

const std::string kO = "<" + std::string(64, 'A') + ">";  // 32 bytes
// kStandard holds a valid Filter, R, O, U and P, so entries appended to it reach the checks that
// follow them.
const std::string kStandard = "/Filter/Standard/R 3/O " + kO + "/U<00>/P -4";

// A document whose trailer's Encrypt names object 9 with the given entries.
std::string encrypted_with(const std::string& entries, const std::string& trailer_extra = "/ID[<01><02>]") {
  // open_error returns "opened" when the open succeeds, and otherwise the error text.
  Objects objects = {{1, "<</Pages 2 0 R>>"}, {2, "<</Type/Pages/Kids[]/Count 0>>"}, {9, "<<" + entries + ">>"}};
  return testing::open_error(objects, "<</Root 1 0 R/Encrypt 9 0 R" + trailer_extra + ">>");
}

TEST(EncryptedInput, RefusalsInTheirOrder) {
  struct Case {
    std::string entries;
    std::string text;
  };
  // The CF dictionary and StdCF are left open; each use closes them.
  const std::string v4 = kStandard + "/V 4/StmF/StdCF/StrF/StdCF/CF<</StdCF<</CFM/AESV2/Length 16";
  // Some cases turn on the kind of value: the string (Standard) counts as a missing Filter and the
  // real 3.0 as a missing R. Length 41 fails before V 9 is looked at. In a crypt filter, 40 is
  // taken as bytes and falls out of range. /Identity 5 is refused because every CF entry must be a
  // dictionary. /Length -16 is accepted because only divisibility by 8 is checked.
  const Case cases[] = {
      {"/R 3", "Required crypt field Filter missing"},
      {"/Filter(Standard)", "Required crypt field Filter missing"},
      {"/Filter/Adobe.PubSec/Length 3", "Unsupported Filter"},
      {"/Filter/Standard/Length 41/V 9", "Invalid encryption length"},
      {"/Filter/Standard/V 5/R 6", "Unsupported algorithm"},
      {"/Filter/Standard/V 3", "Unsupported algorithm"},
      {"/Filter/Standard/V 0", "Unsupported algorithm"},
      {"/Filter/Standard/V 2/R 3.0", "Encrypt dictionary missing R"},
      {"/Filter/Standard/V 2/R 5", "Invalid R"},
      {"/Filter/Standard/R 2/O(short)", "Length(O) != 32 (5)"},
      {"/Filter/Standard/R 2/O<" + std::string(96, '0') + ">", "Length(O) != 32 (48)"},
      {"/Filter/Standard/R 2/O " + kO, "Encrypt dictionary missing U"},
      {"/Filter/Standard/R 2/O " + kO + "/U()/P 1.0", "Encrypt dictionary missing permissions attr"},
      {"/Filter/Standard/V 4/R 4", "Invalid CF"},
      {kStandard + "/V 4/CF<</StdCF 5>>", "Invalid dict in CF (name StdCF) - not a dictionary but integer"},
      {kStandard + "/V 4/CF<</StdCF 8 0 R>>", "Invalid dict in CF (name StdCF) - not a dictionary but null"},
      {kStandard + "/V 4/CF<</StdCF<</Type/Filter>> >>", "CF dict type != CryptFilter (Filter)"},
      {kStandard + "/V 4/CF<</StdCF<</CFM/AESV3>> >>", "Unsupported crypt filter (AESV3)"},
      {kStandard + "/V 4/CF<</StdCF<</CFM(V2)>> >>", "Unsupported crypt filter (None)"},
      {kStandard + "/V 4/CF<</StdCF<</CFM/V2/Length 5>> >>", "Crypt filter length not multiple of 8 (5)"},
      {kStandard + "/V 4/CF<</StdCF<</CFM/V2/Length 40>> >>", "Crypt filter length not in range 40 - 128 bit (40)"},
      {kStandard + "/V 4/CF<</StdCF<</CFM/V2/Length 0>> >>", "Crypt filter length not in range 40 - 128 bit (0)"},
      {kStandard + "/V 4/StrF/Other/CF<</StdCF<</CFM/V2>> >>",
       "Crypt filter for StrF not specified in CF dictionary (Other)"},
      {kStandard + "/V 4/StmF/Other/CF<</StdCF<</CFM/V2>> >>",
       "Crypt filter for StmF not specified in CF dictionary (Other)"},
      // Accepted ones.
      {v4 + ">> >>", "opened"},
      {kStandard + "/V 4/StmF/Identity/CF<</StdCF<</CFM/V2/Length 128>>/Identity 5>>", "Invalid dict in CF (name Identity) - not a dictionary but integer"},
      {kStandard + "/V 4/StmF/Identity/CF<</StdCF<</CFM/V2/Length 128/Type 3>>/Identity<<>> >>", "opened"},
      {"/Filter/Standard/R 2/O " + kO + "/U<" + std::string(96, '0') + ">/P 0", "opened"},  // no V, a 48-byte U
      {"/Filter/Standard/V 1/Length -16/R 4/O " + kO + "/U()/P 0/EncryptMetadata 3", "opened"},
  };
  // The entries are added to the failure message to show which case failed.
  for (const Case& c : cases) EXPECT_EQ(encrypted_with(c.entries), c.text) << c.entries;
}

TEST(EncryptedInput, TrailerIdentifier) {
  // A missing ID, an empty array and a non-array ID all leave the identifier empty and are
  // accepted.
  EXPECT_EQ(encrypted_with(kStandard, ""), "opened");
  EXPECT_EQ(encrypted_with(kStandard, "/ID[]"), "opened");
  EXPECT_EQ(encrypted_with(kStandard, "/ID 5"), "opened");
  // The first element is a reference, not a string, so it refuses even though the second element
  // is a string.
  EXPECT_EQ(encrypted_with(kStandard, "/ID[1 0 R <02>]"), "Invalid trailer ID");
}

TEST(EncryptedInput, EncryptEntryKinds) {
  const Objects plain = {{1, "<</Pages 2 0 R>>"}, {2, "<</Type/Pages/Kids[]/Count 0>>"}, {3, "<<>>"}, {4, "5"},
                         {5, "stream <<>>"}};
  // Object 8 is absent, so its lookup gives null, which is not an IndirectObject.
  EXPECT_EQ(testing::open_error(plain, "<</Root 1 0 R/Encrypt 8 0 R>>"), "Type check error");
  // The lookup of object 5 does not give an IndirectObject either, so it fails the same check.
  EXPECT_EQ(testing::open_error(plain, "<</Root 1 0 R/Encrypt 5 0 R>>"), "Type check error");
  // Object 4 holds an integer, which is not a dictionary.
  EXPECT_EQ(testing::open_error(plain, "<</Root 1 0 R/Encrypt 4 0 R>>"), "Trailer Encrypt object non dictionary");
  // A direct empty dictionary reaches the first field check.
  EXPECT_EQ(testing::open_error(plain, "<</Root 1 0 R/Encrypt<<>> >>"), "Required crypt field Filter missing");
  // An integer or name Encrypt is ignored: the input opens unprotected and its pages can be
  // counted.
  for (const char* ignored : {"<</Root 1 0 R/Encrypt 5>>", "<</Root 1 0 R/Encrypt/Standard>>"}) {
    Heap heap;
    OpenResult result = testing::open_objects(heap, plain, ignored);
    ASSERT_TRUE(result.status.ok()) << ignored;
    EXPECT_FALSE(result.reader->is_protected());
    EXPECT_TRUE(result.reader->page_count().status.ok());
  }
}

TEST(EncryptedInput, ProtectedInputOpensWithoutItsStructure) {
  // A direct encryption dictionary, and a catalog that would fail the open.
  Heap heap;
  // Object 1 is an integer, not a catalog, yet the open succeeds, so a protected input's structure
  // is not read; V 2 records the single Default filter.
  OpenResult result = testing::open_objects(heap, {{1, "5"}}, "<</Root 1 0 R/Encrypt<<" + kStandard + "/V 2/Length 128>> >>");
  ASSERT_TRUE(result.status.ok()) << result.status.text();
  Reader& reader = *result.reader;
  EXPECT_TRUE(reader.is_protected());
  EXPECT_EQ(reader.catalog(), nullptr);
  EXPECT_EQ(reader.security()->crypt_filters.size(), 1u);
  // The trailer has no ID, so the identifier stays empty.
  EXPECT_EQ(reader.security()->first_file_identifier, "");
  const PageCount count = reader.page_count();
  EXPECT_EQ(count.count, 0);
  EXPECT_EQ(count.status.text(), "File need to be decrypted first");
  // Every page number is refused the same way, whether or not it would be in range.
  for (std::int64_t n : {0, 1, 5}) {
    const PageFetch fetch = reader.page(n);
    EXPECT_EQ(fetch.page, nullptr);
    EXPECT_EQ(fetch.status.text(), "File needs to be decrypted first");
  }
}

}  // namespace
}  // namespace pdf::reader
