#pragma once
// The resources rebuild: a page's Resources as the output carries them.

#include "platform/pdf/model/resources.h"
#include "platform/pdf/object/heap.h"
#include "platform/pdf/object/object.h"

namespace pdf::writer {

// Fills the record's own dictionary with the kinds it holds, in the order
// ExtGState, ColorSpace, Pattern, Shading, XObject, Font, ProcSet, Properties,
// and gives it. No other resource kind is carried. Each value is the input's
// own object, but ColorSpace, which is rebuilt from its colour-space table.
Dictionary* rebuild_resources(model::Resources& resources, Heap& heap);

}  // namespace pdf::writer
