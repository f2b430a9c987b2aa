// The inheritance walk keeps what it learns of ancestor chains across pages.
// Whatever the shape of the Parent entries (loops, pages and widgets as
// ancestors, objects that are not dictionaries), pages must come out exactly
// as a walk that learns nothing would leave them.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/pdf/object/output_form.h"
#include "platform/pdf/reader/reader.h"
#include "platform/pdf/reader/text_object_source_for_tests.h"
#include "platform/pdf/writer/add_page.h"
#include "platform/pdf/writer/writer_test_fixtures.h"

namespace pdf::writer::testing {
namespace {

// Nodes 10 to 15 under root 2, pages 20 to 31, object 5 an array, object 6
// a widget of the form, object 7 a plain dictionary; Parent entries point
// anywhere among them, or at a number without object.
pdf::testing::Objects random_document(std::mt19937& random) {
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  auto anywhere = [&]() {
    const int choices[] = {2, 5, 6, 7, 10, 11, 12, 13, 14, 15, 20, 21, 25, 30, 99};
    return std::to_string(choices[pick(std::size(choices))]) + " 0 R";
  };
  auto attributes = [&]() {
    std::string text;
    if (pick(3) == 0) text += "/MediaBox[0 0 " + std::to_string(pick(1000)) + " 9]";
    if (pick(3) == 0) text += "/Rotate " + std::to_string(pick(4) * 90);
    if (pick(3) == 0) text += "/CropBox[1 1 " + std::to_string(pick(1000)) + " 9]";
    return text;
  };
  std::vector<std::string> kids(16);
  // Each node hangs under the root or under an earlier node.
  for (int node = 10; node <= 15; ++node) {
    const int listing = node == 10 || pick(node - 9) == 0 ? 2 : 10 + pick(node - 10);
    kids[static_cast<std::size_t>(listing)] += std::to_string(node) + " 0 R ";
  }
  pdf::testing::Objects objects{{1, "<</Pages 2 0 R/AcroForm<</Fields[6 0 R]>> >>"},
                                {5, "[1 2]"},
                                {6, "<</Subtype/Widget/Rect[0 0 1 1]" + attributes() + "/Parent " + anywhere() + ">>"},
                                {7, "<<" + attributes() + "/Parent " + anywhere() + ">>"}};
  for (int page = 20; page <= 31; ++page) {
    const int listing = pick(7) == 0 ? 2 : 10 + pick(6);
    kids[static_cast<std::size_t>(listing)] += std::to_string(page) + " 0 R ";
    const std::string parent = pick(3) == 0 ? anywhere() : std::to_string(listing) + " 0 R";
    const std::string annots = page == 22 ? "/Annots[6 0 R]" : "";
    objects[page] = "<</Type/Page/Resources<<>>" + attributes() + annots + "/Parent " + parent + ">>";
  }
  for (int node = 10; node <= 15; ++node)
    objects[node] = "<</Type/Pages/Kids[" + kids[static_cast<std::size_t>(node)] + "]" + attributes() + ">>";
  objects[2] = "<</Type/Pages/Count 1/Kids[" + kids[2] + "]" + attributes() +
               (pick(2) == 0 ? "/Parent " + anywhere() : std::string()) + ">>";
  return objects;
}

// Each page's outcome and written dictionary, with or without what the walk
// keeps across pages.
std::vector<std::string> add_all(const pdf::testing::Objects& objects, bool learning) {
  Heap heap;
  FixedClock clock;
  CountingRandom random;
  Document document(heap, clock, random);
  reader::OpenResult opened = pdf::testing::open_objects(heap, objects);
  std::vector<std::string> outcomes;
  if (!opened.status.ok()) return outcomes;
  for (std::int64_t n = 1; n <= opened.reader->page_count().count; ++n) {
    if (!learning) document.inheritance_memo() = InheritanceMemo();
    model::Page& page = *opened.reader->page(n).page;
    const Status status = add_page(document, page);
    outcomes.push_back(status.text() + " " + output_form(page.page_dictionary));
  }
  return outcomes;
}

TEST(InheritanceMemo, PagesComeOutAsAWalkWithoutMemoryLeavesThem) {
  int compared = 0;
  for (unsigned seed = 1; seed <= 400; ++seed) {
    std::mt19937 random(seed);
    const pdf::testing::Objects objects = random_document(random);
    const std::vector<std::string> expected = add_all(objects, false);
    if (expected.empty()) continue;
    ++compared;
    ASSERT_EQ(add_all(objects, true), expected) << "seed " << seed;
  }
  EXPECT_GT(compared, 200) << "too few random documents opened";
}

}  // namespace
}  // namespace pdf::writer::testing
