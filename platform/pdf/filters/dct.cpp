#include "platform/pdf/filters/dct.h"

// clang-format off
#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <jpeglib.h>
// clang-format on

#include <climits>
#include <csetjmp>
#include <cstring>

#include "platform/pdf/object/error.h"

namespace pdf::filters {
namespace {

// A progressive JPEG may hold any number of scans, each a pass over the whole
// image; real encoders write a dozen at most.
constexpr int max_scans = 256;

// libjpeg must never exit the process: its fatal errors jump back to the
// session's frame with the decoder's own text, and its warnings go nowhere.
struct ErrorManager {
  jpeg_error_mgr base;  // first: libjpeg hands back &base as cinfo->err
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void jump_out(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

void on_error(j_common_ptr cinfo) {
  cinfo->err->format_message(cinfo, reinterpret_cast<ErrorManager*>(cinfo->err)->message);
  jump_out(cinfo);
}

void on_message(j_common_ptr) {}

void on_progress(j_common_ptr cinfo) {
  if (cinfo->is_decompressor && reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > max_scans) {
    std::snprintf(reinterpret_cast<ErrorManager*>(cinfo->err)->message, JMSG_LENGTH_MAX,
                  "JPEG data holds more than %d scans", max_scans);
    jump_out(cinfo);
  }
}

// Plain data only: it lives across setjmp.
struct Session {
  jpeg_decompress_struct cinfo;
  ErrorManager errors;
  jpeg_progress_mgr progress;
  // The job: the whole data, then either the header read or the samples.
  const unsigned char* data;
  unsigned long size;
  long memory_limit;
  JpegHeader* header_out;
  const JpegHeader* expected;
  unsigned char* samples;
  bool color_mismatch;
};

J_COLOR_SPACE output_space(JpegColorModel model) {
  switch (model) {
    case JpegColorModel::gray: return JCS_GRAYSCALE;
    case JpegColorModel::rgb: return JCS_RGB;
    case JpegColorModel::cmyk: return JCS_CMYK;
  }
  return JCS_UNKNOWN;
}

// Nothing with a destructor may live in this frame: libjpeg's errors
// longjmp back into it. Returns false with the decoder's text in
// errors.message.
bool run_session(Session& s) {
  s.cinfo.err = jpeg_std_error(&s.errors.base);
  s.errors.base.error_exit = on_error;
  s.errors.base.output_message = on_message;
  if (setjmp(s.errors.jump) != 0) {
    jpeg_destroy_decompress(&s.cinfo);
    return false;
  }
  jpeg_create_decompress(&s.cinfo);
  s.cinfo.mem->max_memory_to_use = s.memory_limit;
  s.progress.progress_monitor = on_progress;
  s.cinfo.progress = &s.progress;
  jpeg_mem_src(&s.cinfo, s.data, s.size);
  jpeg_read_header(&s.cinfo, TRUE);
  if (s.header_out != nullptr) {
    JpegHeader& h = *s.header_out;
    h.components = s.cinfo.num_components;
    h.width = s.cinfo.image_width;
    h.height = s.cinfo.image_height;
    switch (s.cinfo.jpeg_color_space) {
      case JCS_GRAYSCALE: h.model = JpegColorModel::gray; break;
      case JCS_YCbCr:
      case JCS_RGB: h.model = JpegColorModel::rgb; break;
      case JCS_CMYK:
      case JCS_YCCK: h.model = JpegColorModel::cmyk; break;
      default: h.components = 0; break;  // refused by the caller
    }
    jpeg_destroy_decompress(&s.cinfo);
    return true;
  }
  s.cinfo.out_color_space = output_space(s.expected->model);
  jpeg_start_decompress(&s.cinfo);
  if (s.cinfo.output_components != s.expected->components || s.cinfo.output_width != s.expected->width ||
      s.cinfo.output_height != s.expected->height) {
    s.color_mismatch = true;
    jpeg_destroy_decompress(&s.cinfo);
    return true;
  }
  const std::size_t stride = std::size_t{s.cinfo.output_width} * static_cast<unsigned>(s.cinfo.output_components);
  while (s.cinfo.output_scanline < s.cinfo.output_height) {
    JSAMPROW row = s.samples + stride * s.cinfo.output_scanline;
    jpeg_read_scanlines(&s.cinfo, &row, 1);
  }
  jpeg_finish_decompress(&s.cinfo);
  jpeg_destroy_decompress(&s.cinfo);
  return true;
}

void run_or_throw(Session& s) {
  if (!run_session(s)) throw Error(s.errors.message);
}

Session session_for(std::string_view data, std::size_t limit) {
  Session s{};
  s.data = reinterpret_cast<const unsigned char*>(data.data());
  s.size = data.size() < ULONG_MAX ? static_cast<unsigned long>(data.size()) : ULONG_MAX;
  s.memory_limit = limit < LONG_MAX ? static_cast<long>(limit) : LONG_MAX;
  return s;
}

}  // namespace

JpegHeader read_jpeg_header(std::string_view data) {
  JpegHeader header;
  Session s = session_for(data, max_decoded_size);
  s.header_out = &header;
  run_or_throw(s);
  const bool expected_components = header.model == JpegColorModel::gray   ? header.components == 1
                                   : header.model == JpegColorModel::rgb ? header.components == 3
                                                                         : header.components == 4;
  if (!expected_components) throw Error("Unsupported color model");
  return header;
}

std::string decode_jpeg(std::string_view data, const JpegHeader& header, std::size_t limit) {
  const std::uint64_t size = std::uint64_t{header.width} * header.height * static_cast<unsigned>(header.components);
  check_decoded_size(size, limit);
  std::string samples(size, '\0');
  Session s = session_for(data, limit);
  s.expected = &header;
  s.samples = reinterpret_cast<unsigned char*>(samples.data());
  run_or_throw(s);
  if (s.color_mismatch) throw Error("Color type error");
  if (header.model == JpegColorModel::cmyk) {
    for (char& c : samples) c = static_cast<char>(255 - static_cast<unsigned char>(c));
  }
  return samples;
}

}  // namespace pdf::filters
