/*
 * Checks undo_predictor by filtering known bytes as an encoder would and expecting them back
 * exactly, then ties each refusal to its message. png_filter builds the PNG rows from an image and
 * a list of row types, noise gives it repeatable bytes, and png fills in predictor 15 with 8-bit
 * components.
 */
#include "platform/pdf/filters/predictors.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/pdf/filters/filter_test_support.h"
#include "platform/pdf/object/error.h"

namespace pdf::filters {
namespace {

using fixtures::bytes;

// PNG filtering as an encoder does it (RFC 2083, 6): each row gets its type
// byte and the differences from its prediction.
std::string png_filter(const std::string& image, std::size_t width, std::size_t pixel, const std::vector<int>& types) {
  std::string out;
  const auto at = [&](std::size_t row, std::size_t i) -> int {
    return static_cast<unsigned char>(image[row * width + i]);
  };
  for (std::size_t r = 0; r * width < image.size(); ++r) {
    // Types repeat through the list, so {3, 4, 0, 2, 1} over 12 rows uses each type two or three
    // times.
    const int type = types[r % types.size()];
    out.push_back(static_cast<char>(type));
    for (std::size_t i = 0; i < width; ++i) {
      const int a = i >= pixel ? at(r, i - pixel) : 0;
      const int b = r > 0 ? at(r - 1, i) : 0;
      const int c = r > 0 && i >= pixel ? at(r - 1, i - pixel) : 0;
      const int p = a + b - c;
      const int paeth = std::abs(p - a) <= std::abs(p - b) && std::abs(p - a) <= std::abs(p - c) ? a
                        : std::abs(p - b) <= std::abs(p - c)                                     ? b
                                                                                                 : c;
      const int prediction[] = {0, a, b, (a + b) / 2, paeth};
      // The char cast reduces the difference modulo 256, which the decoder's unsigned char
      // addition undoes.
      out.push_back(static_cast<char>(at(r, i) - prediction[type]));
    }
  }
  return out;
}

std::string noise(std::size_t size) {
  std::string out;
  // A fixed seed gives the same bytes on every run; the shift takes bits from the upper part of
  // the state.
  std::uint32_t state = 99;
  for (std::size_t i = 0; i < size; ++i) {
    state = state * 1103515245u + 12345u;
    out.push_back(static_cast<char>(state >> 23));
  }
  return out;
}

PredictorParameters png(std::int64_t columns, std::int64_t colors) { return {15, 8, columns, colors}; }

TEST(Predictors, PngRowsOfEveryTypeWithThreeColours) {
  const std::string image = noise(7 * 3 * 12);  // 12 rows of 7 RGB pixels
  for (const auto& types : std::vector<std::vector<int>>{{0}, {1}, {2}, {3}, {4}, {3, 4, 0, 2, 1}}) {
    // Any predictor from 10 to 15 gives the same bytes, since each row's own type byte chooses the
    // filter.
    for (std::int64_t predictor : {10, 12, 15}) {
      const std::string filtered = png_filter(image, 21, 3, types);
      EXPECT_EQ(undo_predictor(filtered, {predictor, 8, 7, 3}, PngTypes::up_to_paeth), image) << types[0];
    }
  }
}

TEST(Predictors, LzwTakesOnlyNoneSubAndUp) {
  const std::string image = noise(5 * 4);
  EXPECT_EQ(undo_predictor(png_filter(image, 5, 1, {0, 1, 2}), png(5, 1), PngTypes::up_to_up), image);
  EXPECT_EQ(fixtures::error_text([&] { undo_predictor(png_filter(image, 5, 1, {3}), png(5, 1), PngTypes::up_to_up); }),
            "Invalid filter byte (3)");
}

TEST(Predictors, TiffAddsTheSampleBefore) {
  // Two rows of two RGB pixels, stored as differences within each row.
  const std::string stored = bytes({10, 20, 30, 1, 2, 3, 200, 100, 0, 100, 200, 255});
  // Row length is 2 x 3 = 6 and each byte after the first pixel adds the one three before it: 1 +
  // 10 = 11, and in the second row 100 + 200 = 300 wraps to 44.
  EXPECT_EQ(undo_predictor(stored, {2, 8, 2, 3}, PngTypes::up_to_paeth),
            bytes({10, 20, 30, 11, 22, 33, 200, 100, 0, 44, 44, 255}));
}

TEST(Predictors, NoPredictorKeepsTheBytes) {
  // Predictors of 1 and below return before Columns and Colors are read, so -1 and 1000 are never
  // checked.
  for (std::int64_t predictor : {1, 0, -5}) {
    EXPECT_EQ(undo_predictor("abc", {predictor, 8, -1, 1000}, PngTypes::up_to_paeth), "abc");
  }
}

TEST(Predictors, EmptyRowsGiveNothing) {
  // Columns x Colors of 0 leaves rows of the type byte alone.
  EXPECT_EQ(undo_predictor(bytes({0, 1, 2}), png(0, 3), PngTypes::up_to_paeth), "");
  EXPECT_EQ(undo_predictor(bytes({0, 1, 2}), png(-4, 0), PngTypes::up_to_paeth), "");
  EXPECT_EQ(undo_predictor("abc", png(-4, 2), PngTypes::up_to_paeth), "");  // row length below 1
  EXPECT_EQ(undo_predictor("abc", {2, 8, 0, 1}, PngTypes::up_to_paeth), "");
}

TEST(Predictors, Faults) {
  struct Case {
    std::string data;
    PredictorParameters parameters;
    std::string error;
  };
  // Rows of 6 and of 4 do not divide 7; filter byte 5 opens the second 2-byte row; INT64_MAX x 2
  // overflows the multiply and INT64_MAX x 1 overflows adding the type byte.
  const Case cases[] = {
      {"abc", {3, 8, 1, 1}, "Unsupported predictor (3)"},
      {"abc", {16, 8, 1, 1}, "Unsupported predictor (16)"},
      {"", png(5, 1), "Range check error"},
      {"", {2, 8, 5, 1}, "Range check error"},
      {std::string(7, '\0'), png(5, 1), "Invalid row length (7/6)"},
      {std::string(7, '\0'), {2, 8, 2, 2}, "Invalid row length (7/4)"},
      {bytes({0, 1, 5, 1}), png(1, 1), "Invalid filter byte (5)"},
      {std::string(6, '\0'), png(-3, -1), "Invalid predictor Columns and Colors (both negative)"},
      {std::string(6, '\0'), {2, 8, -3, -2}, "Invalid predictor Columns and Colors (both negative)"},
      {std::string(6, '\0'), png(INT64_MAX, 2), "Invalid row length (6/too large)"},
      {std::string(6, '\0'), png(INT64_MAX, 1), "Invalid row length (6/too large)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fixtures::error_text([&] { undo_predictor(c.data, c.parameters, PngTypes::up_to_paeth); }), c.error);
  }
}

}  // namespace
}  // namespace pdf::filters
