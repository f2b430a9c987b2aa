#pragma once
// The page rebuild of add-page: the page handle's fields set back into the
// input's own page dictionary, in a fixed order.

#include <string>

#include "platform/pdf/model/page.h"
#include "platform/pdf/writer/document.h"

namespace pdf::writer {

// Sets Type, Parent, LastModified, Resources (a direct dictionary of the eight
// carried kinds), the five boxes as arrays of reals, BoxColorInfo, Contents,
// Rotate, the held entries and a new Annots array of annotation output
// objects, each only when the handle has it. Keys the dictionary has keep
// their place; others are appended. Without a parent in the handle, Parent is
// set to the document's page tree root at once, so that it keeps the place
// that the reader gave it rather than moving behind Resources.
void rebuild_page(Document& document, model::Page& page);

// "D:YYYYMMDDHHmmSS" followed by the offset sign and "HH'mm'".
std::string date_text(const model::Date& date);

}  // namespace pdf::writer
