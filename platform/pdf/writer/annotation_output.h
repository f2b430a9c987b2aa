#pragma once
// The output object of an annotation record: the record's entries set back
// into the annotation's own dictionary, changed in place.

#include <vector>

#include "platform/pdf/model/annotation.h"
#include "platform/pdf/object/heap.h"
#include "platform/pdf/object/object.h"

namespace pdf::writer {

// Sets, in this order: Type /Annot; the common fields held; for a markup
// subtype T, Popup (the pop-up's own output object, made first) and the other
// markup fields held; Subtype (not for Projection, whose entry stays as read);
// the subtype's own fields held. Gives the containing object, which the output
// writes as an object of its own. A dictionary whose Parent is set here is
// noted in `pending_parents`: it may already be listed, so the gathering walk
// would not meet it again, yet its Parent (a widget's form-field container)
// must be settled like any other. Never fails.
IndirectObject* annotation_output_object(model::Annotation& annotation, Heap& heap,
                                         std::vector<Dictionary*>& pending_parents);

}  // namespace pdf::writer
