#include "platform/pdf/model/resources.h"

#include "platform/pdf/object/error.h"

namespace pdf::model {
namespace {

// The colour-space dictionary, after at most one indirect object is opened.
// Colour spaces themselves are not modelled yet: the entry is held as read.
void check_color_space_dictionary(Object* value) {
  Object* held = value;
  if (const auto* containing = as<IndirectObject>(value)) held = containing->body;
  if (as<Dictionary>(held) == nullptr) throw Error("CS attribute type error");
}

}  // namespace

Resources read_resources(const Dictionary& dictionary) {
  Resources record;
  record.ExtGState = dictionary.get("ExtGState");
  if (Object* color_space = dictionary.get("ColorSpace"); color_space != nullptr && !is(color_space, Kind::null)) {
    check_color_space_dictionary(color_space);
    record.ColorSpace = color_space;
  }
  record.Pattern = dictionary.get("Pattern");
  record.Shading = dictionary.get("Shading");
  record.XObject = dictionary.get("XObject");
  record.Font = dictionary.get("Font");
  record.ProcSet = dictionary.get("ProcSet");
  record.Properties = dictionary.get("Properties");
  return record;
}

}  // namespace pdf::model
