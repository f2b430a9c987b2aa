#pragma once
// The lookups of objects by number that the page, resources and annotation
// readers need from the document being opened. The reader's object layer
// provides them; the model owns the interface, so that it depends on nothing
// of the reader.

#include <cstdint>

#include "platform/pdf/object/heap.h"
#include "platform/pdf/object/object.h"

namespace pdf::model {

class ObjectLookup {
 public:
  virtual ~ObjectLookup() = default;

  virtual Heap& heap() = 0;
  // Object lookup with repairs allowed: an indirect object, a stream, or a
  // null object for a number the map lacks (not cached). Throws pdf::Error.
  virtual Object* lookup(std::int64_t number) = 0;
  // The cached object of a number, or nullptr.
  virtual Object* cached(std::int64_t number) = 0;
  // Puts an object (a null object included) into the cache under a number.
  virtual void remember(std::int64_t number, Object* object) = 0;
};

}  // namespace pdf::model
