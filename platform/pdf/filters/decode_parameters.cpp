/*
 * Reads the decode parameters of FlateDecode and LZWDecode into structs. An absent entry keeps the
 * struct's default. flate_parameters and lzw_parameters first reduce a DecodeParms value to one
 * dictionary, then pass it to the matching reader. lzw_parameters_from reuses the Flate reader for
 * the predictor entries.
 */
#include "platform/pdf/filters/decode_parameters.h"

#include "platform/pdf/object/error.h"

namespace pdf::filters {
namespace {

// Reads an entry that must be an integer when present; keeps `value` when absent.
void read_integer(const Dictionary& parameters, const char* key, const char* error, std::int64_t& value) {
  const Object* entry = parameters.get(key);
  if (entry == nullptr) return;
  const auto* integer = as<Integer>(entry);
  // A present entry that is not an Integer as it stands is refused with the key's own message.
  if (integer == nullptr) throw Error(error);
  value = integer->value;
}

}  // namespace

PredictorParameters flate_parameters_from(const Dictionary& parameters) {
  PredictorParameters p;
  read_integer(parameters, "Predictor", "Invalid Predictor", p.predictor);
  read_integer(parameters, "BitsPerComponent", "Invalid BitsPerComponent", p.bits_per_component);
  // Without a predictor, Columns and Colors are not read, so a malformed one goes unnoticed.
  if (p.predictor > 1) {
    read_integer(parameters, "Columns", "Predictor column invalid", p.columns);
    read_integer(parameters, "Colors", "Predictor colors not an integer", p.colors);
  }
  return p;
}

LzwParameters lzw_parameters_from(const Dictionary& parameters) {
  LzwParameters p;
  std::int64_t early_change = 1;
  read_integer(parameters, "EarlyChange", "Invalid EarlyChange", early_change);
  // An absent EarlyChange keeps 1, giving true; any value but 0 or 1, such as 2, is refused.
  if (early_change != 0 && early_change != 1) throw Error("Invalid EarlyChange value (not 0 or 1)");
  p.early_change = early_change == 1;
  p.predictor = flate_parameters_from(parameters);
  return p;
}

PredictorParameters flate_parameters(Object* decode_parms) {
  if (decode_parms == nullptr) return {};
  Object* value = resolve_direct(decode_parms);
  if (const auto* array = as<Array>(value)) {
    // An array of zero or two elements throws, even when its first element is a dictionary.
    if (array->elements.size() != 1) throw Error("Range check error");
    value = resolve_direct(array->elements[0]);
  }
  const auto* dictionary = as<Dictionary>(value);
  if (dictionary == nullptr) throw Error("Invalid DecodeParms");
  return flate_parameters_from(*dictionary);
}

LzwParameters lzw_parameters(Object* decode_parms) {
  if (decode_parms == nullptr) return {};
  const auto* dictionary = as<Dictionary>(decode_parms);
  // Nothing is resolved here. An array of any other length leaves dictionary null, because an
  // array is not a dictionary, and ends in "Invalid DecodeParms".
  if (const auto* array = as<Array>(decode_parms); array != nullptr && array->elements.size() == 1) {
    dictionary = as<Dictionary>(array->elements[0]);
  }
  if (dictionary == nullptr) throw Error("Invalid DecodeParms");
  return lzw_parameters_from(*dictionary);
}

}  // namespace pdf::filters
