#pragma once
// Making a page handle from an input page dictionary.

#include "platform/pdf/model/page.h"
#include "platform/pdf/model/read_context.h"

namespace pdf::model {

// Reads the modelled entries of a page dictionary (whose Type is Page), takes
// Resources from the nearest ancestor that has them when the page has none,
// and reads the page's annotations. The page object is left for the caller
// to set. Throws pdf::Error with the first refusal.
Page read_page(ReadContext& context, Dictionary& page_dictionary);

}  // namespace pdf::model
