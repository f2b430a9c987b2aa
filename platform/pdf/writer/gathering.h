#pragma once
// The gathering walk of add-page: appends to the object list every indirect
// object and stream reachable from a page, in order of first meeting, without
// passing through Parent entries.

#include "platform/pdf/object/object.h"
#include "platform/pdf/writer/document.h"

namespace pdf::writer {

// Visits `start` depth first. An indirect object or stream not yet listed is
// appended before anything it holds is visited; a listed one ends that branch.
// A Parent entry is never followed: a dictionary whose Parent names something
// not listed at that moment is noted among the document's pending Parent
// entries, to be settled by the final write. Throws pdf::Error on an
// unresolved reference ("Reference not allowed", or the Parent text naming
// it). Keeps its own stack, so chains of any length cost heap memory only.
void gather(Document& document, Object* start);

}  // namespace pdf::writer
