#pragma once
// The decode parameters of FlateDecode and LZWDecode, read from a stream's
// DecodeParms. The two filters accept different shapes of DecodeParms, as
// long-standing PDF readers do, and files rely on that.

#include "platform/pdf/filters/predictors.h"
#include "platform/pdf/object/object.h"

namespace pdf::filters {

struct LzwParameters {
  PredictorParameters predictor;
  bool early_change = true;
};

// The entries of one parameter dictionary; each present entry must be an
// integer as it stands. Columns and Colors are read only with a predictor.
PredictorParameters flate_parameters_from(const Dictionary& parameters);
LzwParameters lzw_parameters_from(const Dictionary& parameters);

// From a stream's DecodeParms value (nullptr when absent). FlateDecode
// resolves it and takes a one-element array's resolved element; LZWDecode
// takes a dictionary or a one-element array of one, as they stand.
PredictorParameters flate_parameters(Object* decode_parms);
LzwParameters lzw_parameters(Object* decode_parms);

}  // namespace pdf::filters
