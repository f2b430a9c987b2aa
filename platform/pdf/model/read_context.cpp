/*
 * Follows references through the object cache and keeps one annotation record per annotation
 * dictionary.
 */
#include "platform/pdf/model/read_context.h"

namespace pdf::model {

Object* ReadContext::follow(Object* value) {
  const auto* reference = as<Reference>(value);
  if (reference == nullptr) return value;
  if (Object* cached = source_.cached(reference->number)) return cached;
  // A missing number comes back as a null object and is remembered too, so each number is looked
  // up at most once.
  Object* found = source_.lookup(reference->number);
  source_.remember(reference->number, found);
  return found;
}

Annotation* ReadContext::cached_annotation(const Dictionary* dictionary) const {
  auto it = annotation_by_dictionary_.find(dictionary);
  return it == annotation_by_dictionary_.end() ? nullptr : it->second;
}

Annotation* ReadContext::new_annotation(IndirectObject* containing_object, const Dictionary* dictionary) {
  // A deque keeps record addresses fixed as it grows, so pointers in the map and those already
  // handed out stay valid.
  Annotation& record = annotations_.emplace_back();
  record.containing_object = containing_object;
  // emplace leaves an existing entry for the same dictionary in place.
  annotation_by_dictionary_.emplace(dictionary, &record);
  return &record;
}

}  // namespace pdf::model
