#pragma once
// The object layer of an opened input as the structure loading sees it: the
// trailer and the lookups of objects by number. The cross-reference loading
// provides it; structure loading and the encryption test use it.

#include "platform/pdf/model/object_lookup.h"
#include "platform/pdf/object/object.h"

namespace pdf::reader {

class ObjectSource : public model::ObjectLookup {
 public:
  // The newest section's trailer dictionary.
  virtual Dictionary* trailer() = 0;
  // Reference resolution: a reference gives the direct object it points to,
  // anything else is given back unchanged. Throws pdf::Error.
  virtual Object* resolve_reference(Object* value) = 0;
};

}  // namespace pdf::reader
