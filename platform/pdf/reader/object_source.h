#pragma once
// The object layer of an opened input as the structure loading sees it: the
// trailer and the lookups of objects by number. The cross-reference loading
// provides it; structure loading and the encryption test use it.

#include <cstdint>

#include "platform/pdf/object/heap.h"
#include "platform/pdf/object/object.h"

namespace pdf::reader {

class ObjectSource {
 public:
  virtual ~ObjectSource() = default;

  virtual Heap& heap() = 0;
  // The newest section's trailer dictionary.
  virtual Dictionary* trailer() = 0;
  // Object lookup with repairs allowed: an indirect object, a stream, or a
  // null object for a number the map lacks (not cached). Throws pdf::Error.
  virtual Object* lookup(std::int64_t number) = 0;
  // The cached object of a number, or nullptr.
  virtual Object* cached(std::int64_t number) = 0;
  // Puts an object (a null object included) into the cache under a number.
  virtual void remember(std::int64_t number, Object* object) = 0;
  // Reference resolution: a reference gives the direct object it points to,
  // anything else is given back unchanged. Throws pdf::Error.
  virtual Object* resolve_reference(Object* value) = 0;
};

}  // namespace pdf::reader
