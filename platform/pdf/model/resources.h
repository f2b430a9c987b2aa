#pragma once
// The resources record of a page (and of an interactive form's DR entry): the
// eight kinds of resource that are carried into the output, read from the
// input's resource dictionary. The writer fills the record's own dictionary
// from these fields; the input's resource dictionary itself is never written
// through the record.

#include "platform/pdf/model/color_space.h"
#include "platform/pdf/model/color_space_reading.h"
#include "platform/pdf/object/object.h"

namespace pdf::model {

struct Resources {
  // Each field is the input entry itself (shared, not copied), or nullptr when
  // the resource dictionary lacks the key.
  Object* ExtGState = nullptr;
  // The colour-space table, shared with every record whose ColorSpace entry
  // is the same object; nullptr also when the entry is the null object.
  ColorSpaceTable* ColorSpace = nullptr;
  Object* Pattern = nullptr;
  Object* Shading = nullptr;
  Object* XObject = nullptr;
  Object* Font = nullptr;
  Object* ProcSet = nullptr;
  Object* Properties = nullptr;
  // The record's own dictionary, which the writer makes and fills when it
  // writes the record (nullptr until then): a document's page records do not
  // each hold an empty dictionary while they wait.
  Dictionary* own_dictionary = nullptr;
};

// Reads the eight kinds from a resource dictionary, the colour spaces through
// `color_spaces`. Throws pdf::Error: "CS attribute type error" for a
// ColorSpace that is not a dictionary, or the first colour space's refusal.
Resources read_resources(ColorSpaceReader& color_spaces, const Dictionary& dictionary);

}  // namespace pdf::model
