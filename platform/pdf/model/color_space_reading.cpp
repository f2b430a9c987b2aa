/*
 * Reads colour spaces, ColorSpace resource dictionaries and ICC profile records from the input,
 * one record per input object. Three caches hold them: tables_, color_spaces_ and profiles_. Each
 * is marked with start before a record is read and filled with keep afterwards, and its find is
 * given kCycle, the refusal for an object met again while still being read. read sends names and
 * arrays to per-family readers, which come back through read with depth + 1 for every inner space.
 * Each record keeps its height, so a cached record reached at a greater depth is still checked
 * against kColorSpaceNestingLimit. Tint transforms go to functions_, and ICC profile and Indexed
 * lookup streams are decoded to check them.
 */
#include "platform/pdf/model/color_space_reading.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "platform/pdf/filters/stream_decoding.h"
#include "platform/pdf/model/values.h"
#include "platform/pdf/object/error.h"

namespace pdf::model {
namespace {

// Refusal texts shared by the three caches and by every nesting check.
constexpr const char* kCycle = "Colorspace contains itself";
constexpr const char* kTooDeep = "Colorspace nesting too deep";

struct FamilyName {
  std::string_view name;
  ColorSpaceFamily family;
};
// Names are compared byte for byte; the order of the rows does not matter.
constexpr FamilyName kFamilies[] = {
    {"DeviceGray", ColorSpaceFamily::DeviceGray}, {"DeviceRGB", ColorSpaceFamily::DeviceRGB},
    {"DeviceCMYK", ColorSpaceFamily::DeviceCMYK}, {"CalGray", ColorSpaceFamily::CalGray},
    {"CalRGB", ColorSpaceFamily::CalRGB},         {"Lab", ColorSpaceFamily::Lab},
    {"ICCBased", ColorSpaceFamily::ICCBased},     {"Pattern", ColorSpaceFamily::Pattern},
    {"Indexed", ColorSpaceFamily::Indexed},       {"Separation", ColorSpaceFamily::Separation},
    {"DeviceN", ColorSpaceFamily::DeviceN},
};

std::optional<ColorSpaceFamily> family_by_name(std::string_view name) {
  for (const FamilyName& f : kFamilies)
    if (f.name == name) return f.family;
  return std::nullopt;
}

bool is_device(ColorSpaceFamily family) {
  return family == ColorSpaceFamily::DeviceGray || family == ColorSpaceFamily::DeviceRGB ||
         family == ColorSpaceFamily::DeviceCMYK;
}

// The family a colour space written as a bare name stands for: a device
// family or Pattern; the other families need their parameters.
std::optional<ColorSpaceFamily> bare_name_family(std::string_view name) {
  // A bare "Indexed", "CalRGB" and the like gives nothing here, so read_record refuses it as an
  // unknown colour space.
  const auto family = family_by_name(name);
  if (family && (is_device(*family) || *family == ColorSpaceFamily::Pattern)) return family;
  return std::nullopt;
}

// The family an Indexed base declares, as it stands: a device or Pattern
// name (held directly or by an indirect object), or the first name of an
// array that a family reader would take; else none.
std::optional<ColorSpaceFamily> declared_family(Object* base) {
  // Looks through one indirect object only, and reads nothing, so an Indexed base is judged before
  // it is read.
  if (auto* indirect = as<IndirectObject>(base)) base = indirect->body;
  if (const auto* name = as<Name>(base)) return bare_name_family(name->bytes);
  const auto* array = as<Array>(base);
  if (array == nullptr || array->elements.empty()) return std::nullopt;
  const auto* first = as<Name>(array->elements.front());
  if (first == nullptr) return std::nullopt;
  const auto family = family_by_name(first->bytes);
  // [/DeviceRGB 1] declares no family, since read_array would refuse it anyway. [/Indexed ...]
  // declares Indexed however malformed it is, so it is refused with Range check error before its
  // own faults are seen.
  if (family && is_device(*family) && array->elements.size() != 1) return std::nullopt;
  return family;
}

// A key of a CIE-based family's dictionary that holds an array of numbers.
struct NumberArrayKey {
  std::string_view key;
  std::size_t count;
  const char* not_an_array;
  const char* wrong_count;
};

// The key's numbers, each resolved. An absent key gives `absent`, or fails
// as a value that is not an array when there is no default.
std::vector<double> number_array(const Dictionary& dictionary, const NumberArrayKey& spec,
                                 std::optional<std::vector<double>> absent = std::nullopt) {
  Object* value = dictionary.get(spec.key);
  // A default is used only when the key is absent. A present key with the wrong kind or count is
  // still refused.
  if (value == nullptr && absent) return std::move(*absent);
  const auto* array = as<Array>(resolve_direct(value));
  if (array == nullptr) throw Error(spec.not_an_array);
  // The count must match exactly: 3 for WhitePoint, 9 for Matrix, 4 for Lab's Range.
  if (array->elements.size() != spec.count) throw Error(spec.wrong_count);
  return numbers_resolving(*array);
}

// The family's [/Family <<...>>] array: its dictionary.
const Dictionary& cie_dictionary(const Array& array, const char* length_text, const char* not_a_dictionary) {
  // The array must be exactly [/Family dict]. The dictionary may be held by an indirect object,
  // since it is resolved.
  if (array.elements.size() != 2) throw Error(length_text);
  const auto* dictionary = as<Dictionary>(resolve_direct(array.elements[1]));
  if (dictionary == nullptr) throw Error(not_a_dictionary);
  return *dictionary;
}

std::unique_ptr<CieParameters> read_cal_gray(const Array& array) {
  const Dictionary& d = cie_dictionary(array, "Invalid CalGray colorspace", "CalGray dict not a Dictionary object");
  auto cie = std::make_unique<CieParameters>();
  cie->white_point = number_array(d, {"WhitePoint", 3, "CalGray: Invalid WhitePoint", "CalGray: Invalid WhitePoint array"});
  cie->black_point = number_array(
      d, {"BlackPoint", 3, "CalGray: Invalid BlackPoint", "CalGray: Invalid BlackPoint array"}, {{0, 0, 0}});
  // Unlike CalRGB, CalGray's Gamma is a single number, integer or real, kept as a real: /Gamma 2
  // gives {2.0}, and absence gives {1}.
  cie->gamma = {1};
  if (Object* gamma = d.get("Gamma")) {
    const Object* value = resolve_direct(gamma);
    if (!is(value, Kind::integer) && !is(value, Kind::real)) throw Error("CalGray: gamma not a number");
    cie->gamma = {number_as_real(value)};
  }
  return cie;
}

std::unique_ptr<CieParameters> read_cal_rgb(const Array& array) {
  const Dictionary& d = cie_dictionary(array, "Invalid CalRGB colorspace", "CalRGB dict not a Dictionary object");
  auto cie = std::make_unique<CieParameters>();
  cie->white_point = number_array(d, {"WhitePoint", 3, "CalRGB: Invalid WhitePoint", "CalRGB: Invalid WhitePoint array"});
  cie->black_point = number_array(
      d, {"BlackPoint", 3, "CalRGB: Invalid BlackPoint", "CalRGB: Invalid BlackPoint array"}, {{0, 0, 0}});
  cie->gamma = number_array(d, {"Gamma", 3, "CalRGB: Invalid Gamma", "CalRGB: Invalid Gamma array"}, {{1, 1, 1}});
  cie->matrix = number_array(d, {"Matrix", 9, "CalRGB: Invalid Matrix", "CalRGB: Invalid Matrix array"},
                             {{1, 0, 0, 0, 1, 0, 0, 0, 1}});
  return cie;
}

std::unique_ptr<CieParameters> read_lab(const Array& array) {
  const Dictionary& d = cie_dictionary(array, "Invalid Lab colorspace", "Colorspace dictionary missing or invalid");
  auto cie = std::make_unique<CieParameters>();
  cie->white_point = number_array(d, {"WhitePoint", 3, "Lab Invalid WhitePoint", "Lab: Invalid WhitePoint array"});
  cie->black_point =
      number_array(d, {"BlackPoint", 3, "Lab: Invalid BlackPoint", "Lab: Invalid BlackPoint array"}, {{0, 0, 0}});
  // Lab's Range defaults to a and b both spanning -100 to 100.
  cie->range = number_array(d, {"Range", 4, "Lab: Type error", "Lab: Range error"}, {{-100, 100, -100, 100}});
  return cie;
}

}  // namespace

// Cached by the object as given, whether the indirect object or the direct dictionary. start
// follows the type check, so a refused value leaves no mark of work in progress.
ColorSpaceTable* ColorSpaceReader::read_table(Object* value) {
  if (ColorSpaceTable* made = tables_.find(value, kCycle)) return made;
  ColorSpaceTable table;
  Object* held = value;
  if (auto* containing = as<IndirectObject>(value)) {
    table.containing_object = containing;
    held = containing->body;
  }
  const auto* dictionary = as<Dictionary>(held);
  if (dictionary == nullptr) throw Error("CS attribute type error");
  tables_.start(value);
  table.entries.reserve(dictionary->size());
  // Every entry goes through read, so a space named in several tables or pages yields one shared
  // record.
  for (const Dictionary::Entry& entry : *dictionary) table.entries.push_back({entry.key, read(entry.value)});
  return tables_.keep(value, std::move(table));
}

ColorSpace* ColorSpaceReader::read(Object* object, int depth) {
  // A cached record may now be reached deeper than when it was read, so its whole height is
  // checked again at this depth.
  if (ColorSpace* made = color_spaces_.find(object, kCycle)) {
    check_nesting(depth, made->height, kColorSpaceNestingLimit, kTooDeep);
    return made;
  }
  // Only this level counts here; the levels below are checked as read_array recurses with depth +
  // 1.
  check_nesting(depth, 1, kColorSpaceNestingLimit, kTooDeep);
  if (object == nullptr) throw Error("Type error");
  color_spaces_.start(object);
  return color_spaces_.keep(object, read_record(object, depth));
}

ColorSpace ColorSpaceReader::read_record(Object* object, int depth) {
  IndirectObject* containing_object = nullptr;
  // One level of indirection only: an indirect object holding anything but a name or array is
  // refused.
  if (auto* indirect = as<IndirectObject>(object)) {
    containing_object = indirect;
    object = indirect->body;
    if (!is(object, Kind::name) && !is(object, Kind::array)) throw Error("Type error");
  }
  // A bare name keeps no containing object, even when an indirect object held it.
  if (const auto* name = as<Name>(object)) {
    const auto family = bare_name_family(name->bytes);
    if (!family) throw Error("Unknown colorspace");
    ColorSpace color_space;
    color_space.family = *family;
    return color_space;
  }
  if (auto* array = as<Array>(object)) return read_array(*array, containing_object, depth);
  throw Error("Type error");
}

ColorSpace ColorSpaceReader::read_array(Array& array, IndirectObject* containing_object, int depth) {
  // The family name must be the first element, held directly.
  const auto* first = array.elements.empty() ? nullptr : as<Name>(array.elements.front());
  if (first == nullptr) throw Error("Type error");
  const auto family = family_by_name(first->bytes);
  if (!family) throw Error("Type error");
  ColorSpace color_space;
  color_space.family = *family;
  // [/DeviceGray] is accepted only with its single element, and, like a bare name, records no
  // containing object.
  if (is_device(*family)) {
    if (array.elements.size() != 1) throw Error("Type error");
    return color_space;
  }
  color_space.containing_object = containing_object;
  switch (*family) {
    case ColorSpaceFamily::CalGray: color_space.cie = read_cal_gray(array); break;
    case ColorSpaceFamily::CalRGB: color_space.cie = read_cal_rgb(array); break;
    case ColorSpaceFamily::Lab: color_space.cie = read_lab(array); break;
    case ColorSpaceFamily::ICCBased: read_icc_based(array, color_space, depth); break;
    case ColorSpaceFamily::Pattern:
      // [/Pattern] leaves inner as nullptr, the same as the bare name.
      if (array.elements.size() != 1 && array.elements.size() != 2) throw Error("Invalid Pattern CS array");
      // Resolved first: an underlying space held by an indirect object comes out direct.
      if (array.elements.size() == 2) color_space.inner = read(resolve_direct(array.elements[1]), depth + 1);
      break;
    case ColorSpaceFamily::Indexed: read_indexed(array, color_space, depth); break;
    case ColorSpaceFamily::Separation:
      if (array.elements.size() != 4) throw Error("Separation CS: Incorrect array length");
      // The colorant name is not resolved, so a name held by an indirect object is refused.
      if (!is(array.elements[1], Kind::name)) throw Error("Separation CS: Invalid colorant name");
      color_space.colorants = array.elements[1];
      // Unlike Pattern's, this alternate is passed unresolved, so an indirectly held space keeps
      // its containing object.
      color_space.inner = read(array.elements[2], depth + 1);
      color_space.tint_transform = functions_.read(array.elements[3]);
      break;
    case ColorSpaceFamily::DeviceN: read_device_n(array, color_space, depth); break;
    default: break;
  }
  // Indexed over DeviceRGB has 1 + 1 = 2. ICCBased takes 1 + the profile's height: 1 without an
  // alternate, 2 with a device alternate.
  if (color_space.inner != nullptr) color_space.height = static_cast<std::uint8_t>(1 + color_space.inner->height);
  if (color_space.profile != nullptr) color_space.height = static_cast<std::uint8_t>(1 + color_space.profile->height);
  return color_space;
}

void ColorSpaceReader::read_icc_based(const Array& array, ColorSpace& color_space, int depth) {
  if (array.elements.size() != 2) throw Error("Invalid ICCBased colorspace");
  auto* stream = as<Stream>(array.elements[1]);
  if (stream == nullptr) throw Error("ICCBased stream invalid");
  // The profile stream's record, shared by every array naming it; its
  // alternate lies one level below this colour space.
  if (IccProfile* made = profiles_.find(stream, kCycle)) {
    // The alternate lies one level below this colour space, hence depth + 1.
    check_nesting(depth + 1, made->height, kColorSpaceNestingLimit, kTooDeep);
    color_space.profile = made;
    return;
  }
  profiles_.start(stream);
  // Keyed by the stream, so every ICCBased array naming it shares one profile.
  color_space.profile = profiles_.keep(stream, read_profile(*stream, depth));
}

IccProfile ColorSpaceReader::read_profile(Stream& stream, int depth) {
  IccProfile profile;
  profile.stream = &stream;
  const Dictionary& dictionary = *stream.dictionary;
  // N is not resolved: it must be an integer held directly, and 1, 3 or 4.
  const auto* n = as<Integer>(dictionary.get("N"));
  if (n == nullptr) throw Error("ICCBased missing N from stream dict");
  if (n->value != 1 && n->value != 3 && n->value != 4) throw Error("ICCBased colorspace invalid N (not 1,3,4)");
  profile.n = n->value;
  if (Object* alternate = dictionary.get("Alternate")) {
    profile.alternate = read(alternate, depth + 1);
    profile.height = profile.alternate->height;
  }
  if (Object* range = dictionary.get("Range")) {
    const auto* array = as<Array>(resolve_direct(range));
    if (array == nullptr) throw Error("ICCBased Range not an array");
    // Two numbers per component: N 3 needs 6.
    if (array->elements.size() != static_cast<std::size_t>(2 * profile.n))
      throw Error("ICCBased Range wrong number of elements");
    profile.range = numbers_resolving(*array);
  }
  if (Object* metadata = dictionary.get("Metadata")) {
    // Metadata is not resolved either, so only a stream held as such passes.
    profile.metadata = as<Stream>(metadata);
    if (profile.metadata == nullptr) throw Error("ICCBased Metadata not a stream");
  }
  // Decoded once per stream, since the record is cached, and kept for writing.
  profile.decoded = filters::decode_stream(stream);
  return profile;
}

void ColorSpaceReader::read_indexed(const Array& array, ColorSpace& color_space, int depth) {
  if (array.elements.size() != 4) throw Error("Indexed CS: invalid array length");
  // A base with no recognisable family passes this check, and read below refuses it on its own
  // terms.
  const auto base_family = declared_family(array.elements[1]);
  if (base_family == ColorSpaceFamily::Indexed || base_family == ColorSpaceFamily::Pattern)
    throw Error("Range check error");
  color_space.inner = read(array.elements[1], depth + 1);
  color_space.hival = integer_from_number(array.elements[2]);
  // The lookup holds (hival + 1) colours: below 0 nothing could be looked up.
  if (color_space.hival > 255 || color_space.hival < 0) throw Error("Indexed CS: Invalid hival");
  Object* lookup = resolve_direct(array.elements[3]);
  // The stream is decoded only to check it, and decoded_lookups_ makes sure each stream is decoded
  // at most once.
  if (auto* stream = as<Stream>(lookup)) {
    if (!decoded_lookups_.contains(stream)) {
      filters::decode_stream(*stream);
      decoded_lookups_.insert(stream);
    }
  } else if (!is(lookup, Kind::string)) {
    throw Error("Indexed CS: Invalid table format");
  }
  // The element is kept as it stood, unresolved, so an indirectly held lookup is written back as
  // it was.
  color_space.lookup = array.elements[3];
}

void ColorSpaceReader::read_device_n(const Array& array, ColorSpace& color_space, int depth) {
  if (array.elements.size() != 4 && array.elements.size() != 5) throw Error("DeviceN CS: Incorrect array length");
  // Resolved and kept resolved, unlike Separation's name. Its elements are not checked.
  Object* names = resolve_direct(array.elements[1]);
  if (!is(names, Kind::array)) throw Error("DeviceN CS: Invalid names array");
  color_space.colorants = names;
  color_space.inner = read(array.elements[2], depth + 1);
  color_space.tint_transform = functions_.read(array.elements[3]);
  // Four elements: no attributes dictionary.
  if (array.elements.size() != 5) return;

  auto attributes = std::make_unique<DeviceNAttributes>();
  Object* held = array.elements[4];
  // One level of indirection; the holder is kept so it can be written back.
  if (auto* containing = as<IndirectObject>(held)) {
    attributes->containing_object = containing;
    held = containing->body;
  }
  const auto* dictionary = as<Dictionary>(held);
  if (dictionary == nullptr) throw Error("Type error");
  // Only Subtype is resolved and checked as a name. Colorants, Process and MixingHints are kept as
  // they stand, unchecked.
  if (Object* subtype = dictionary->get("Subtype")) {
    attributes->subtype = resolve_direct(subtype);
    if (!is(attributes->subtype, Kind::name)) throw Error("Type error");
  }
  attributes->colorants = dictionary->get("Colorants");
  attributes->process = dictionary->get("Process");
  attributes->mixing_hints = dictionary->get("MixingHints");
  color_space.attributes = std::move(attributes);
}

}  // namespace pdf::model
