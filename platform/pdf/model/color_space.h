#pragma once
// Colour-space records: the colour spaces named in a modelled resource
// dictionary, checked when the input is opened and written back in their
// normal form (defaults written out, numbers as reals, ICC profiles decoded).
// A record is made once per input object and shared by every page naming it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/pdf/model/function.h"
#include "platform/pdf/object/object.h"

namespace pdf::model {

enum class ColorSpaceFamily : std::uint8_t {
  DeviceGray, DeviceRGB, DeviceCMYK, CalGray, CalRGB, Lab, ICCBased, Pattern, Indexed, Separation, DeviceN,
};

struct ColorSpace;

// The CIE-based families' parameters, defaults filled in.
struct CieParameters {
  std::vector<double> white_point;
  std::vector<double> black_point;
  std::vector<double> gamma;   // CalGray: 1 value; CalRGB: 3
  std::vector<double> matrix;  // CalRGB
  std::vector<double> range;   // Lab
};

// What an ICC profile stream says of itself: one record per stream, however
// many ICCBased arrays name it.
struct IccProfile {
  Stream* stream = nullptr;
  std::int64_t n = 0;
  ColorSpace* alternate = nullptr;
  std::optional<std::vector<double>> range;
  Stream* metadata = nullptr;
  std::string decoded;
  std::uint8_t height = 0;  // the alternate's nesting, 0 without one
  Dictionary* written = nullptr;  // the stream's new dictionary, once written
};

// The fifth entry of a DeviceN array.
struct DeviceNAttributes {
  Object* subtype = nullptr;
  Object* colorants = nullptr;
  Object* process = nullptr;
  Object* mixing_hints = nullptr;
  IndirectObject* containing_object = nullptr;
};

struct ColorSpace {
  ColorSpaceFamily family = ColorSpaceFamily::DeviceGray;
  // How deeply colour spaces nest from this one down (1: none inside).
  std::uint8_t height = 1;
  // The indirect object that held the array, written back with the new one.
  IndirectObject* containing_object = nullptr;

  std::unique_ptr<CieParameters> cie;  // CalGray, CalRGB, Lab
  IccProfile* profile = nullptr;       // ICCBased
  // Pattern's underlying space (or nullptr: the bare name), Indexed's base,
  // Separation's and DeviceN's alternate.
  ColorSpace* inner = nullptr;
  std::int64_t hival = 0;     // Indexed
  Object* lookup = nullptr;   // Indexed: the fourth entry as it stood
  Object* colorants = nullptr;  // Separation: the name; DeviceN: the array
  Function* tint_transform = nullptr;
  std::unique_ptr<DeviceNAttributes> attributes;

  // The writer's new array (or name), made at the first writing.
  Object* written = nullptr;
};

// Colour spaces nest at most this deep (a resource's own colour space counts as 1).
inline constexpr int kColorSpaceNestingLimit = 32;

// A ColorSpace resource: the names in the dictionary's key order, each with
// its record, and the indirect object that held the dictionary, if any.
struct ColorSpaceTable {
  struct Entry {
    DictionaryKey name;
    ColorSpace* color_space;
  };
  std::vector<Entry> entries;
  IndirectObject* containing_object = nullptr;
  Dictionary* written = nullptr;  // the rebuilt dictionary, made at the first writing
};

}  // namespace pdf::model
