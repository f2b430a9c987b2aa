// Hostile input: every open and lookup ends with an object or a pdf::Error,
// within bounded stack and memory.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/pdf/object/error.h"
#include "platform/pdf/reader/input_file.h"
#include "tests/support/pdf_builder.h"

namespace pdf::reader {
namespace {

using pdf::testing::PdfBuilder;

// Opens the input and looks up every number up to `highest`; true when
// something failed with a pdf::Error.
bool open_and_walk(const std::string& pdf, std::int64_t highest) {
  // Each call gets its own heap and file, so no two mutated rounds share objects or repair state.
  Heap heap;
  bool failed = false;
  try {
    auto file = InputFile::load(heap, pdf);
    for (std::int64_t n = 0; n <= highest; ++n) {
      // The inner catch lets the walk go on past a failed number, so later lookups are still
      // exercised.
      try {
        // resolve_reference allows repairs, so a wrong map can start a rebuild or re-keying in the
        // middle of the walk.
        file->resolve_reference(heap.reference(n, 0));
      } catch (const Error&) {
        failed = true;
      }
    }
  } catch (const Error&) {
    // A load that throws counts as a failure, and then no number is walked.
    failed = true;
  }
  return failed;
}

TEST(HostileInput, LongChainsOfLengthReferencesEnd) {
  // Each stream's Length is the next stream: lookups would nest once per object.
  PdfBuilder b;
  // Each stream's Length is resolved through a nested lookup, so the chain passes the 64-level
  // lookup limit long before its end, and lookup must throw instead of recursing 20000 deep.
  constexpr int kChain = 20000;
  for (int n = 1; n <= kChain; ++n)
    b.object(n, "<</Length " + std::to_string(n + 1) + " 0 R>>stream\nxx\nendstream");
  std::string pdf = b.build_with_xref_table("<</Size " + std::to_string(kChain + 1) + ">>");
  Heap heap;
  auto file = InputFile::load(heap, pdf);
  EXPECT_THROW(file->lookup(1), Error);
}

TEST(HostileInput, DeepNestingInsideObjectsAndTrailersFailsCleanly) {
  std::string deep(1000000, '[');
  PdfBuilder b;
  b.object(1, deep);
  std::string pdf = b.build_with_xref_table("<</Size 2>>");
  Heap heap;
  auto file = InputFile::load(heap, pdf);
  try {
    // Without repairs the parse error surfaces unchanged, since a rebuild could replace its text.
    file->lookup(1, false);
    ADD_FAILURE() << "a million open brackets were read";
  } catch (const Error& error) {
    EXPECT_EQ(error.text(), "Arrays and dictionaries nested deeper than 500 levels");
  }
  PdfBuilder t;
  t.object(1, "1");
  // The trailer is parsed during the load, so failure is expected from the load or a lookup.
  std::string deep_trailer = t.build_with_xref_table("<</Size 2 /A " + std::string(1000000, '[') + ">>");
  EXPECT_TRUE(open_and_walk(deep_trailer, 1));
}

TEST(HostileInput, MutatedFilesNeverCrash) {
  PdfBuilder b;
  b.object(1, "<</Type /Catalog /Pages 2 0 R>>").object(2, "<</Kids [3 0 R] /Count 1>>");
  b.stream(3, "<</Length 4 0 R>>", "0123456789").object(4, "10");
  b.object_stream(5, {{6, "<</A [1 2 (x)]>>"}, {7, "[6 0 R]"}});
  b.object(8, "<</Prev 8 /Length 1>>");
  b.table_section("<</Size 9 /Root 1 0 R>>");
  b.object(9, "(update)");
  const std::string original = b.build_with_xref_stream(10, "/Prev %P /Root 1 0 R");
  // A fixed seed makes every round reproducible.
  std::mt19937 random(20261214);
  // sizeof counts the literal's terminating NUL, which the -1 below leaves out; the explicit \x00
  // stays in the pool.
  const char bytes[] = " 0123456789<>[]()/%Robjstreamxref\r\n\x00\xFF";
  for (int round = 0; round < 3000; ++round) {
    std::string pdf = original;
    int edits = 1 + static_cast<int>(random() % 4);
    for (int e = 0; e < edits; ++e) {
      std::size_t at = random() % pdf.size();
      switch (random() % 3) {
        case 0: pdf[at] = bytes[random() % (sizeof bytes - 1)]; break;
        case 1: pdf.erase(at, 1 + random() % 8); break;
        default: pdf.insert(at, 1, bytes[random() % (sizeof bytes - 1)]); break;
      }
      // This keeps the size above zero for the modulus on the next edit.
      if (pdf.empty()) pdf = "%";
    }
    open_and_walk(pdf, 11);  // must simply return
  }
  // The unmutated file must walk without any Error, so failures in the rounds come from the edits;
  // numbers the map lacks resolve to null.
  EXPECT_FALSE(open_and_walk(original, 11));
}

}  // namespace
}  // namespace pdf::reader
