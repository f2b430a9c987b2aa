#pragma once
// DCTDecode: baseline and progressive JPEG (ITU-T T.81) decoded by
// libjpeg-turbo to 8-bit samples, one byte per component, row by row.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/pdf/filters/output_limit.h"

namespace pdf::filters {

enum class JpegColorModel { gray, rgb, cmyk };

// What the header announces; read when the filter is chosen.
struct JpegHeader {
  JpegColorModel model = JpegColorModel::gray;
  int components = 1;  // 1, 3 or 4
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// Throws pdf::Error with libjpeg's own text for data it cannot read, and
// "Unsupported color model" for anything but grey, YCbCr, RGB, CMYK (or YCCK).
JpegHeader read_jpeg_header(std::string_view data);

// The samples: grey as decoded, YCbCr converted to RGB, RGB as decoded, CMYK
// inverted (255 minus the decoded value: Adobe writes CMYK JPEGs inverted).
// Throws pdf::Error: libjpeg's texts, "Color type error" when the decoder
// gives other pixels than `header` announced, the size error beyond `limit`.
std::string decode_jpeg(std::string_view data, const JpegHeader& header, std::size_t limit = max_decoded_size);

}  // namespace pdf::filters
