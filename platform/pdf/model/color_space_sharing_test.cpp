// Colour-space records are made once per input object and shared by the
// pages naming it, with the outcome that reading it afresh on each page gives.

#include <gtest/gtest.h>

#include <string>

#include "platform/pdf/reader/text_object_source_for_tests.h"

namespace pdf::model {
namespace {

using testing::Objects;

// Pages 3, 4, ... each with its own resources dictionary, given as text.
Objects pages(const std::vector<std::string>& resources, Objects more = {}) {
  std::string kids;
  for (std::size_t i = 0; i < resources.size(); ++i) {
    const auto number = static_cast<std::int64_t>(3 + i);
    kids += std::to_string(number) + " 0 R ";
    more.emplace(number, "<</Type/Page/Parent 2 0 R/Resources" + resources[i] + ">>");
  }
  more.emplace(1, "<</Pages 2 0 R>>");
  more.emplace(2, "<</Type/Pages/Kids[" + kids + "]/Count " + std::to_string(resources.size()) + ">>");
  return more;
}

TEST(ColorSpaceSharing, OneRecordPerObjectAcrossPages) {
  auto opened = testing::open_document(
      pages({"<</ColorSpace<</A 20 0 R/B[/ICCBased 21 0 R]/C[/Separation/S/DeviceGray 22 0 R]>> >>",
             "<</ColorSpace<</A 20 0 R/B[/ICCBased 21 0 R]/C[/Separation/S/DeviceGray 22 0 R]>> >>"},
            {{20, "[/CalGray<</WhitePoint[1 1 1]>>]"},
             {21, "stream <</N 1>>"},
             {22, "<</FunctionType 2/Domain[0 1]/N 1>>"}}));
  const ColorSpaceTable& first = *opened->page(1)->resources.ColorSpace;
  const ColorSpaceTable& second = *opened->page(2)->resources.ColorSpace;
  ASSERT_EQ(first.entries.size(), 3u);
  ASSERT_EQ(second.entries.size(), 3u);
  EXPECT_NE(&first, &second) << "two resources dictionaries, two tables";
  EXPECT_EQ(first.entries[0].color_space, second.entries[0].color_space) << "one indirect colour space";
  EXPECT_NE(first.entries[1].color_space, second.entries[1].color_space) << "two direct arrays";
  EXPECT_EQ(first.entries[1].color_space->profile, second.entries[1].color_space->profile) << "one profile stream";
  EXPECT_EQ(first.entries[2].color_space->tint_transform, second.entries[2].color_space->tint_transform);
}

TEST(ColorSpaceSharing, InheritedResourcesShareTheirTable) {
  Objects objects = {{1, "<</Pages 2 0 R>>"},
                     {2, "<</Type/Pages/Kids[3 0 R 4 0 R]/Count 2/Resources<</ColorSpace<</A/DeviceRGB>> >> >>"},
                     {3, "<</Type/Page/Parent 2 0 R>>"},
                     {4, "<</Type/Page/Parent 2 0 R>>"}};
  auto opened = testing::open_document(objects);
  EXPECT_EQ(opened->page(1)->resources.ColorSpace, opened->page(2)->resources.ColorSpace);
}

// A chain of Pattern spaces, each naming the next through an indirect
// object: `length` colour spaces from object `first` on, ending in DeviceRGB.
Objects pattern_chain(std::int64_t first, int length, Objects objects) {
  for (int i = 0; i < length; ++i) {
    const std::int64_t number = first + i;
    objects.emplace(number, i + 1 == length ? "[/Pattern/DeviceRGB]"
                                            : "[/Pattern " + std::to_string(number + 1) + " 0 R]");
  }
  return objects;
}

TEST(ColorSpaceSharing, NestingIsBoundedWhereverARecordIsMetAgain) {
  // Object 100 heads 31 Pattern arrays over DeviceRGB: 32 levels, the limit.
  // Met from a page directly it is read; met one level deeper, it is too deep,
  // whether the first page has already made its record or not.
  const std::string direct = "<</ColorSpace<</A 100 0 R>> >>";
  const std::string deeper = "<</ColorSpace<</B[/Pattern 100 0 R]>> >>";
  EXPECT_EQ(testing::open_error(pattern_chain(100, 31, pages({direct}))), "opened");
  EXPECT_EQ(testing::open_error(pattern_chain(100, 31, pages({deeper}))), "Colorspace nesting too deep");
  EXPECT_EQ(testing::open_error(pattern_chain(100, 31, pages({direct, deeper}))), "Colorspace nesting too deep");
}

TEST(ColorSpaceSharing, RecordsThatContainThemselvesAreRefused) {
  EXPECT_EQ(testing::open_error(pages({"<</ColorSpace<</A 20 0 R>> >>"}, {{20, "[/Separation/S 20 0 R<</FunctionType 2/Domain[0 1]/N 1>>]"}})),
            "Colorspace contains itself");
  EXPECT_EQ(testing::open_error(pages({"<</ColorSpace<</A[/ICCBased 20 0 R]>> >>"},
                                      {{20, "stream <</N 1/Alternate 21 0 R>>"}, {21, "[/ICCBased 20 0 R]"}})),
            "Colorspace contains itself");
  EXPECT_EQ(testing::open_error(pages({"<</ColorSpace<</A[/Separation/S/DeviceGray 20 0 R]>> >>"},
                                      {{20, "<</FunctionType 3/Domain[0 1]/Functions[20 0 R]>>"}})),
            "Function contains itself");
}

}  // namespace
}  // namespace pdf::model
