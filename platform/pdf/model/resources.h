#pragma once
// The resources record of a page (and of an interactive form's DR entry): the
// eight kinds of resource that are carried into the output, read from the
// input's resource dictionary. The writer fills the record's own dictionary
// from these fields; the input's resource dictionary itself is never written
// through the record.

#include "platform/pdf/object/object.h"

namespace pdf::model {

struct Resources {
  // Each field is the input entry itself (shared, not copied), or nullptr when
  // the resource dictionary lacks the key.
  Object* ExtGState = nullptr;
  // The ColorSpace entry as read, held unchanged until colour spaces are
  // modelled; nullptr also when the entry is the null object.
  Object* ColorSpace = nullptr;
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

// Reads the eight kinds from a resource dictionary. Throws pdf::Error
// ("CS attribute type error" for a ColorSpace that is not a dictionary).
Resources read_resources(const Dictionary& dictionary);

}  // namespace pdf::model
