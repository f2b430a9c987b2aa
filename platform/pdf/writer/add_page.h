#pragma once
// Add-page: makes one page of the input part of the output document.

#include "platform/pdf/model/page.h"
#include "platform/pdf/object/error.h"
#include "platform/pdf/writer/document.h"

namespace pdf::writer {

// Rebuilds the page's dictionary from its handle, checks it, fills in the
// attributes inherited from its ancestors, hangs it under the document's one
// page tree node (Parent, Kids, Count) and gathers into the object list
// everything reachable from it. The page object is changed in place, never
// copied, so the reader's objects must outlive the final write.
//
// On failure the text is given back. A page refused before it is hung ("Invalid
// Parent object") leaves the page tree as it was. A page whose gathering fails
// is withdrawn whole: from Kids and Count, and with every object appended for
// it taken off the object list, so that no unresolved input reference is
// written where it would name a wrong object of the output.
Status add_page(Document& document, model::Page& page);

}  // namespace pdf::writer
