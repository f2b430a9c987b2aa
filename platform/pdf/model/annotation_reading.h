#pragma once
// Reading annotations from the input: a page's Annots list, and single
// annotations through the reader's annotation cache (also for form widgets
// and markup pop-ups).

#include <optional>
#include <vector>

#include "platform/pdf/model/annotation.h"
#include "platform/pdf/model/read_context.h"

namespace pdf::model {

// The records of a page's Annots, null elements skipped; nothing without an
// Annots key. Throws pdf::Error with the first refusal.
std::optional<std::vector<Annotation*>> read_annotation_list(ReadContext& context,
                                                             const Dictionary& page_dictionary);

// The record of the annotation held by a containing object, from the cache
// when its dictionary has been read before. Throws pdf::Error.
Annotation* read_annotation(ReadContext& context, IndirectObject* containing_object);

}  // namespace pdf::model
