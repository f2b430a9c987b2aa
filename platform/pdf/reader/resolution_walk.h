#pragma once
// The resolution walk: replaces every reference reachable from an object by
// the object it leads to, so that page dictionaries and the values below them
// reach the page reader, and later the writer, with no reference left.

#include "platform/pdf/model/read_context.h"
#include "platform/pdf/object/object.h"

namespace pdf::reader {

class ResolutionWalk {
 public:
  explicit ResolutionWalk(model::ReadContext& context) : context_(context) {}

  // Depth first: what a reference leads to is walked completely before the
  // next entry, so the first failing lookup in that order decides the error.
  // Objects walked once (in any walk over the same objects) are not walked
  // again: each keeps its mark.
  // Throws "Reader tracing a reference!" for an indirect object holding only a
  // reference, and the lookup's pdf::Error.
  void walk(Object* start);

 private:
  // Marks an object walked; gives the array or dictionary to descend into,
  // or nullptr.
  Object* enter(Object* object);

  model::ReadContext& context_;
};

}  // namespace pdf::reader
