/*
 * Builds the output form of colour space records: a bare family name or an array, made once and
 * cached in each record's written field. Base spaces and profile alternates pass back through
 * color_space_output, and tint transforms go through function_output. A colour space held in an
 * indirect object gets the array as that object's body and is referred to through it. Colour space
 * tables are handled the same way, one entry per name.
 */
#include "platform/pdf/writer/color_space_output.h"

#include "platform/pdf/writer/function_output.h"

namespace pdf::writer {
namespace {

using model::ColorSpaceFamily;

// Returns an empty string only for a value outside the listed families.
const char* family_name(ColorSpaceFamily family) {
  switch (family) {
    case ColorSpaceFamily::DeviceGray: return "DeviceGray";
    case ColorSpaceFamily::DeviceRGB: return "DeviceRGB";
    case ColorSpaceFamily::DeviceCMYK: return "DeviceCMYK";
    case ColorSpaceFamily::CalGray: return "CalGray";
    case ColorSpaceFamily::CalRGB: return "CalRGB";
    case ColorSpaceFamily::Lab: return "Lab";
    case ColorSpaceFamily::ICCBased: return "ICCBased";
    case ColorSpaceFamily::Pattern: return "Pattern";
    case ColorSpaceFamily::Indexed: return "Indexed";
    case ColorSpaceFamily::Separation: return "Separation";
    case ColorSpaceFamily::DeviceN: return "DeviceN";
  }
  return "";
}

// Expects the record's CIE parameters to be present. CalGray gets the first gamma value as a
// single real, CalRGB gets the gamma array and matrix, and any other family gets Range; of the
// calls in new_form, only Lab takes that last branch.
Dictionary* cie_dictionary(const model::ColorSpace& color_space, Heap& heap) {
  const model::CieParameters& cie = *color_space.cie;
  Dictionary& d = *heap.dictionary();
  d.set("WhitePoint", real_array(heap, cie.white_point));
  d.set("BlackPoint", real_array(heap, cie.black_point));
  switch (color_space.family) {
    case ColorSpaceFamily::CalGray: d.set("Gamma", heap.real(cie.gamma.front())); break;
    case ColorSpaceFamily::CalRGB:
      d.set("Gamma", real_array(heap, cie.gamma));
      d.set("Matrix", real_array(heap, cie.matrix));
      break;
    default: d.set("Range", real_array(heap, cie.range)); break;  // Lab
  }
  return &d;
}

// The profile stream, given its new dictionary and its decoded bytes.
Stream* profile_output(model::IccProfile& profile, Heap& heap) {
  // The profile dictionary is made on the first call only; later calls reuse it.
  if (profile.written == nullptr) {
    Dictionary& d = *heap.dictionary();
    d.set("N", heap.integer(profile.n));
    if (profile.alternate != nullptr) d.set("Alternate", color_space_output(*profile.alternate, heap));
    d.set_if_present("Metadata", profile.metadata);
    if (profile.range) d.set("Range", real_array(heap, *profile.range));
    // Length is the decoded byte count, matching the decoded data that is put back into the
    // stream; no Filter is set here.
    d.set("Length", heap.integer(static_cast<std::int64_t>(profile.decoded.size())));
    profile.written = &d;
  }
  // The stream's dictionary and data are set again on every call, not only when the dictionary is
  // first made.
  profile.stream->dictionary = profile.written;
  profile.stream->data = profile.decoded;  // the record outlives the final write
  return profile.stream;
}

Object* attributes_output(model::DeviceNAttributes& attributes, Heap& heap) {
  Dictionary& d = *heap.dictionary();
  d.set_if_present("Subtype", attributes.subtype);
  d.set_if_present("Colorants", attributes.colorants);
  d.set_if_present("Process", attributes.process);
  d.set_if_present("MixingHints", attributes.mixing_hints);
  // Without a containing object, the attributes dictionary goes directly into the DeviceN array;
  // otherwise it becomes the body of that indirect object, and the object is returned instead.
  if (attributes.containing_object == nullptr) return &d;
  attributes.containing_object->body = &d;
  return attributes.containing_object;
}

// The new array (or the bare name) of a colour space.
Object* new_form(model::ColorSpace& color_space, Heap& heap) {
  Name* family = heap.name(family_name(color_space.family));
  switch (color_space.family) {
    case ColorSpaceFamily::DeviceGray:
    case ColorSpaceFamily::DeviceRGB:
    case ColorSpaceFamily::DeviceCMYK: return family;
    case ColorSpaceFamily::CalGray:
    case ColorSpaceFamily::CalRGB:
    case ColorSpaceFamily::Lab: return heap.array({family, cie_dictionary(color_space, heap)});
    case ColorSpaceFamily::ICCBased: return heap.array({family, profile_output(*color_space.profile, heap)});
    case ColorSpaceFamily::Pattern:
      // A Pattern without an underlying space is written as the bare name /Pattern.
      if (color_space.inner == nullptr) return family;
      return heap.array({family, color_space_output(*color_space.inner, heap)});
    case ColorSpaceFamily::Indexed:
      // Indexed gives [family, base, hival, lookup], and the lookup object is placed into the
      // array as the record holds it.
      return heap.array({family, color_space_output(*color_space.inner, heap), heap.integer(color_space.hival),
                         color_space.lookup});
    case ColorSpaceFamily::Separation:
      return heap.array({family, color_space.colorants, color_space_output(*color_space.inner, heap),
                         function_output(*color_space.tint_transform, heap)});
    case ColorSpaceFamily::DeviceN: {
      Array* array = heap.array({family, color_space.colorants, color_space_output(*color_space.inner, heap),
                                 function_output(*color_space.tint_transform, heap)});
      // Attributes are appended as a fifth element only when the record has them.
      if (color_space.attributes) array->elements.push_back(attributes_output(*color_space.attributes, heap));
      return array;
    }
  }
  // Reached only for a family value outside the switch, and falls back to the name returned by
  // family_name.
  return family;
}

}  // namespace

Object* color_space_output(model::ColorSpace& color_space, Heap& heap) {
  // Made once; every later writing puts the same array back into the
  // containing object, so the output holds a shared colour space once.
  if (color_space.written == nullptr) color_space.written = new_form(color_space, heap);
  // A bare name (device families, Pattern without an underlying space) is
  // written in place: the indirect object that held it is left behind.
  if (color_space.containing_object == nullptr || !is(color_space.written, Kind::array)) return color_space.written;
  // Example: an ICCBased space held in an indirect object gets [/ICCBased stream] as that object's
  // body and returns the object, while DeviceRGB held the same way returns /DeviceRGB and leaves
  // the object unused.
  color_space.containing_object->body = color_space.written;
  return color_space.containing_object;
}

Object* color_space_table_output(model::ColorSpaceTable& table, Heap& heap) {
  // The table dictionary is built once; each entry maps its name to the output of its colour
  // space, so spaces shared between tables reuse their cached form.
  if (table.written == nullptr) {
    Dictionary& d = *heap.dictionary();
    d.reserve(table.entries.size());
    for (model::ColorSpaceTable::Entry& entry : table.entries)
      d.set(entry.name.view(), color_space_output(*entry.color_space, heap));
    table.written = &d;
  }
  // A table not held in an indirect object is returned as a direct dictionary.
  if (table.containing_object == nullptr) return table.written;
  table.containing_object->body = table.written;
  return table.containing_object;
}

}  // namespace pdf::writer
