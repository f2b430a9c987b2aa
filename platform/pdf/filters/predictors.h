#pragma once
// Undoing the predictors of FlateDecode and LZWDecode (ISO 32000-1, 7.4.4.4):
// TIFF predictor 2 and the PNG filter types (RFC 2083, 6).

#include <cstdint>
#include <string>

namespace pdf::filters {

// The decode parameters that FlateDecode and LZWDecode share, with their
// defaults. Columns and Colors are read only when a predictor is asked for.
struct PredictorParameters {
  std::int64_t predictor = 1;
  std::int64_t bits_per_component = 8;
  std::int64_t columns = 1;
  std::int64_t colors = 1;
};

// The PNG filter types a decoder accepts: FlateDecode all five, LZWDecode
// None, Sub and Up.
enum class PngTypes { up_to_paeth, up_to_up };

// Gives the data with the predictor undone; rows are counted in bytes of 8-bit
// components. Throws pdf::Error: "Unsupported predictor (%d)", "Range check
// error" for empty data, "Invalid row length (%d/%d)", "Invalid filter byte
// (%d)", and a refusal of negative Columns and Colors.
std::string undo_predictor(std::string data, const PredictorParameters& parameters, PngTypes accepted);

}  // namespace pdf::filters
