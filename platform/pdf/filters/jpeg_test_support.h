#pragma once
// JPEG images made for the tests with libjpeg's own encoder.

// clang-format off
#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <jpeglib.h>
// clang-format on

#include <cstdlib>
#include <string>

namespace pdf::filters::fixtures {

// A width x height image of one flat colour (`pixel` holds one byte per input
// component), stored in the JPEG colour space `stored` at quality 100.
inline std::string make_jpeg(int width, int height, J_COLOR_SPACE input, J_COLOR_SPACE stored,
                             const std::string& pixel, bool progressive = false) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr errors{};
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = static_cast<int>(pixel.size());
  cinfo.in_color_space = input;
  jpeg_set_defaults(&cinfo);
  jpeg_set_colorspace(&cinfo, stored);
  jpeg_set_quality(&cinfo, 100, TRUE);
  if (progressive) jpeg_simple_progression(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  std::string row;
  for (int x = 0; x < width; ++x) row += pixel;
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW rows[] = {reinterpret_cast<JSAMPLE*>(row.data())};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::string jpeg(reinterpret_cast<const char*>(buffer), size);
  std::free(buffer);
  return jpeg;
}

// The JPEG with its first scan (SOS segment and entropy-coded data) written
// `copies` more times right after it.
inline std::string with_repeated_first_scan(const std::string& jpeg, int copies) {
  const std::size_t start = jpeg.find("\xFF\xDA");
  std::size_t end = start + 2;
  while (end + 1 < jpeg.size()) {
    const auto next = static_cast<unsigned char>(jpeg[end + 1]);
    if (jpeg[end] == '\xFF' && next != 0 && (next < 0xD0 || next > 0xD7)) break;
    ++end;
  }
  std::string scan = jpeg.substr(start, end - start);
  std::string out = jpeg.substr(0, end);
  for (int i = 0; i < copies; ++i) out += scan;
  return out + jpeg.substr(end);
}

}  // namespace pdf::filters::fixtures
