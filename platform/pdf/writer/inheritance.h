#pragma once
// The inheritance walk of add-page: the attributes a page takes from its
// ancestors in the input's page tree (ISO 32000-1, 7.7.3.4), placed into the
// page dictionary itself because the output page tree has one node only.

#include "platform/pdf/object/object.h"

namespace pdf::writer {

// Walks the chain of Parent entries from `parent`, each ancestor at most once
// and never the page object itself, and appends to `page` each of Resources,
// MediaBox, CropBox and Rotate that it lacks, from the nearest ancestor that
// holds the key (the same object, not a copy). The walk goes to the end of the
// chain, which ends at a value that is not an indirect object. Throws
// pdf::Error("Invalid Parent object") at an ancestor whose body is not a
// dictionary; keys taken before then stay.
void inherit_attributes(const IndirectObject* page_object, Dictionary& page, Object* parent);

}  // namespace pdf::writer
