#include "platform/pdf/filters/predictors.h"

#include <cstdlib>

#include "platform/pdf/object/error.h"

namespace pdf::filters {
namespace {

// Columns x Colors in bytes, plus the PNG type byte when `extra` is 1. Zero or
// less gives an empty result. Both factors negative would make a positive
// length out of nonsense, so that is refused; a length beyond any data cannot
// divide it and is refused like any other row that does not fit.
std::int64_t row_length(const PredictorParameters& p, std::int64_t extra, std::size_t data_size) {
  if (p.columns < 0 && p.colors < 0) throw Error("Invalid predictor Columns and Colors (both negative)");
  std::int64_t samples = 0;
  std::int64_t length = 0;
  if (__builtin_mul_overflow(p.columns, p.colors, &samples) ||
      __builtin_add_overflow(samples, extra, &length)) {
    if ((p.columns < 0) != (p.colors < 0)) return 0;
    throw Error("Invalid row length (" + std::to_string(data_size) + "/too large)");
  }
  return length;
}

void check_rows(const std::string& data, std::int64_t row) {
  if (data.empty()) throw Error("Range check error");
  if (data.size() % static_cast<std::uint64_t>(row) != 0) {
    throw Error("Invalid row length (" + std::to_string(data.size()) + "/" + std::to_string(row) + ")");
  }
}

std::string undo_tiff(std::string data, const PredictorParameters& p) {
  const std::int64_t row = row_length(p, 0, data.size());
  if (row < 1) return {};
  check_rows(data, row);
  const auto row_bytes = static_cast<std::size_t>(row);
  const auto colors = static_cast<std::size_t>(p.colors);
  for (std::size_t start = 0; start < data.size(); start += row_bytes) {
    for (std::size_t i = start + colors; i < start + row_bytes; ++i) {
      data[i] = static_cast<char>(static_cast<unsigned char>(data[i]) + static_cast<unsigned char>(data[i - colors]));
    }
  }
  return data;
}

unsigned char paeth(int left, int up, int up_left) {
  const int estimate = left + up - up_left;
  const int to_left = std::abs(estimate - left);
  const int to_up = std::abs(estimate - up);
  const int to_up_left = std::abs(estimate - up_left);
  if (to_left <= to_up && to_left <= to_up_left) return static_cast<unsigned char>(left);
  if (to_up <= to_up_left) return static_cast<unsigned char>(up);
  return static_cast<unsigned char>(up_left);
}

// Rebuilds the rows in place at the front of the buffer: row k (without its
// type byte) moves to k x width, so the row above is always already rebuilt.
std::string undo_png(std::string data, const PredictorParameters& p, PngTypes accepted) {
  const std::int64_t row = row_length(p, 1, data.size());
  if (row < 1) return {};
  check_rows(data, row);
  const auto width = static_cast<std::size_t>(row - 1);
  const std::size_t rows = data.size() / static_cast<std::size_t>(row);
  // Only reached with width > 0, where Columns and Colors are both positive.
  const auto pixel = width == 0 ? 1 : static_cast<std::size_t>(p.colors);
  const int highest_type = accepted == PngTypes::up_to_paeth ? 4 : 2;
  auto* bytes = reinterpret_cast<unsigned char*>(data.data());
  for (std::size_t r = 0; r < rows; ++r) {
    const int type = bytes[r * (width + 1)];
    if (type > highest_type) throw Error("Invalid filter byte (" + std::to_string(type) + ")");
    unsigned char* out = bytes + r * width;
    const unsigned char* in = bytes + r * (width + 1) + 1;
    const unsigned char* above = r == 0 ? nullptr : out - width;
    for (std::size_t i = 0; i < width; ++i) {
      const int left = i >= pixel ? out[i - pixel] : 0;
      const int up = above != nullptr ? above[i] : 0;
      const int up_left = above != nullptr && i >= pixel ? above[i - pixel] : 0;
      int predicted = 0;
      switch (type) {
        case 1: predicted = left; break;
        case 2: predicted = up; break;
        case 3: predicted = (left + up) / 2; break;
        case 4: predicted = paeth(left, up, up_left); break;
        default: break;
      }
      out[i] = static_cast<unsigned char>(in[i] + predicted);
    }
  }
  data.resize(rows * width);
  return data;
}

}  // namespace

std::string undo_predictor(std::string data, const PredictorParameters& parameters, PngTypes accepted) {
  const std::int64_t predictor = parameters.predictor;
  if (predictor <= 1) return data;
  if (predictor == 2) return undo_tiff(std::move(data), parameters);
  if (predictor >= 10 && predictor <= 15) return undo_png(std::move(data), parameters, accepted);
  throw Error("Unsupported predictor (" + std::to_string(predictor) + ")");
}

}  // namespace pdf::filters
