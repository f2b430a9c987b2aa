/*
 * Tests the DCT decoder end to end. Each case builds a small flat-coloured JPEG with libjpeg's own
 * encoder, reads its header and decodes it. The samples are compared within a tolerance, because
 * quality 100 is still lossy. Further tests check header errors, a header that no longer matches
 * the data, the cap on progressive scans and the output limit.
 */
#include "platform/pdf/filters/dct.h"

#include <gtest/gtest.h>

#include "platform/pdf/filters/filter_test_support.h"
#include "platform/pdf/filters/jpeg_test_support.h"

namespace pdf::filters {
namespace {

using fixtures::bytes;
using fixtures::error_text;
using fixtures::make_jpeg;

// Every pixel of `samples` lies within 2 of `pixel` in every component.
void expect_flat(const std::string& samples, const std::string& pixel, std::size_t pixels) {
  // The count must be pixels times bytes per pixel first, so a wrong size fails at once rather
  // than as a run of mismatched bytes.
  ASSERT_EQ(samples.size(), pixels * pixel.size());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const int got = static_cast<unsigned char>(samples[i]);
    // Picks the component this byte belongs to: with a 3-byte pixel, byte 4 is compared with
    // pixel[1].
    const int want = static_cast<unsigned char>(pixel[i % pixel.size()]);
    // A tolerance of 2 absorbs the rounding of the DCT and of the colour conversion.
    ASSERT_NEAR(got, want, 2) << "byte " << i;
  }
}

TEST(Dct, DecodesEachColourModel) {
  struct Case {
    const char* what;
    J_COLOR_SPACE input;
    J_COLOR_SPACE stored;
    std::string pixel;
    JpegColorModel model;
    std::string samples;  // one pixel of the result
  };
  // CMYK comes back inverted, so this pixel decodes to 255-10, 255-200, 255-60 and 255-0, which is
  // 245, 55, 195 and 255.
  const std::string cmyk = bytes({10, 200, 60, 0});
  const Case cases[] = {
      {"grey", JCS_GRAYSCALE, JCS_GRAYSCALE, bytes({100}), JpegColorModel::gray, bytes({100})},
      {"YCbCr", JCS_RGB, JCS_YCbCr, bytes({200, 50, 20}), JpegColorModel::rgb, bytes({200, 50, 20})},
      {"RGB", JCS_RGB, JCS_RGB, bytes({200, 50, 20}), JpegColorModel::rgb, bytes({200, 50, 20})},
      {"CMYK", JCS_CMYK, JCS_CMYK, cmyk, JpegColorModel::cmyk, bytes({245, 55, 195, 255})},
      {"YCCK", JCS_CMYK, JCS_YCCK, cmyk, JpegColorModel::cmyk, bytes({245, 55, 195, 255})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Neither 19 nor 11 is a multiple of 8, so the image does not fill whole 8x8 blocks.
    const std::string jpeg = make_jpeg(19, 11, c.input, c.stored, c.pixel);
    const JpegHeader header = read_jpeg_header(jpeg);
    EXPECT_EQ(header.model, c.model);
    // The sample count per pixel (1, 3 or 4) must match what the header announces.
    EXPECT_EQ(header.components, static_cast<int>(c.samples.size()));
    EXPECT_EQ(header.width, 19u);
    EXPECT_EQ(header.height, 11u);
    expect_flat(decode_jpeg(jpeg, header), c.samples, 19 * 11);
  }
}

TEST(Dct, RefusesWhatItCannotDecode) {
  // Two components stored as JCS_UNKNOWN fit none of grey, YCbCr, RGB or CMYK.
  const std::string two_components = make_jpeg(8, 8, JCS_UNKNOWN, JCS_UNKNOWN, bytes({1, 2}));
  EXPECT_EQ(error_text([&] { read_jpeg_header(two_components); }), "Unsupported color model");
  EXPECT_EQ(error_text([&] { read_jpeg_header("ABCDEF"); }), "Not a JPEG file: starts with 0x41 0x42");
  EXPECT_EQ(error_text([&] { read_jpeg_header(""); }), "Empty input file");
  const std::string grey = make_jpeg(8, 8, JCS_GRAYSCALE, JCS_GRAYSCALE, bytes({7}));
  // Twenty bytes hold the start of the header but no frame to decode.
  EXPECT_EQ(error_text([&] { read_jpeg_header(grey.substr(0, 20)); }), "JPEG datastream contains no image");
}

TEST(Dct, PixelsOtherThanAnnouncedAreRefused) {
  // The samples are sized from the header read when the filter was chosen.
  const std::string narrow = make_jpeg(8, 8, JCS_RGB, JCS_YCbCr, bytes({1, 2, 3}));
  JpegHeader wider = read_jpeg_header(narrow);
  // Widening only the header makes the decoder's pixels disagree with what the header announced.
  wider.width = 16;
  EXPECT_EQ(error_text([&] { decode_jpeg(narrow, wider); }), "Color type error");
}

TEST(Dct, ProgressiveImagesDecodeButEndlessScansAreRefused) {
  const std::string jpeg = make_jpeg(16, 16, JCS_RGB, JCS_YCbCr, bytes({30, 60, 90}), true);
  expect_flat(decode_jpeg(jpeg, read_jpeg_header(jpeg)), bytes({30, 60, 90}), 16 * 16);
  // Each scan is a pass over the whole image: a few bytes of input apiece
  // would otherwise buy unbounded work.
  const std::string many_scans = fixtures::with_repeated_first_scan(jpeg, 300);
  // Three hundred extra copies of the first scan go past the cap of 256 scans.
  EXPECT_EQ(error_text([&] { decode_jpeg(many_scans, read_jpeg_header(many_scans)); }),
            "JPEG data holds more than 256 scans");
  // One hundred copies stay under the cap and still decode to 16 x 16 x 3 = 768 bytes.
  EXPECT_EQ(decode_jpeg(fixtures::with_repeated_first_scan(jpeg, 100), read_jpeg_header(jpeg)).size(), 16u * 16 * 3);
}

TEST(Dct, SamplesBeyondTheLimitAreRefused) {
  const std::string jpeg = make_jpeg(64, 64, JCS_GRAYSCALE, JCS_GRAYSCALE, bytes({0}));
  const JpegHeader header = read_jpeg_header(jpeg);
  // 64 x 64 grey samples are 4096 bytes, exactly the limit, so they pass; one byte less is
  // refused.
  EXPECT_EQ(decode_jpeg(jpeg, header, 4096).size(), 4096u);
  EXPECT_EQ(error_text([&] { decode_jpeg(jpeg, header, 4095); }), "Decoded stream data too large (over 4095 bytes)");
}

}  // namespace
}  // namespace pdf::filters
