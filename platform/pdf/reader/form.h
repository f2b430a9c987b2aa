#pragma once
// The interactive form as read from the input (ISO 32000-1, 12.7). It is not
// carried into the output; reading it checks it, and gives every widget that
// its field tree reaches a new, empty parent object in place of its field.

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "platform/pdf/model/annotation.h"
#include "platform/pdf/model/read_context.h"
#include "platform/pdf/model/resources.h"
#include "platform/pdf/reader/resolution_walk.h"

namespace pdf::reader {

struct FormField {
  IndirectObject* container = nullptr;  // new, holding a new empty dictionary
  Name* FT = nullptr;
  FormField* parent = nullptr;
  std::vector<FormField*> kids;
  model::Annotation* widget = nullptr;
  // Held as read (nullptr when absent).
  Object* T = nullptr;
  Object* TU = nullptr;
  Object* TM = nullptr;
  Object* Ff = nullptr;
  Object* V = nullptr;
  Object* DV = nullptr;
  Object* AA = nullptr;
  Object* DA = nullptr;
  Object* Q = nullptr;
  Object* DS = nullptr;
  Object* RV = nullptr;
};

struct Form {
  IndirectObject* container = nullptr;  // new, holding a new empty dictionary
  std::optional<std::vector<FormField*>> fields;
  std::deque<FormField> field_records;  // owns every field of the tree
  Boolean* NeedAppearances = nullptr;
  Integer* SigFlags = nullptr;
  Array* CO = nullptr;
  std::optional<model::Resources> DR;
  String* DA = nullptr;
  Integer* Q = nullptr;
  Object* XFA = nullptr;
};

// Reads the catalog's AcroForm entry; nothing when it is absent or null.
// Throws pdf::Error.
std::optional<Form> read_form(model::ReadContext& context, ResolutionWalk& walk, const Dictionary& catalog);

}  // namespace pdf::reader
