#pragma once
// What the page, resources and annotation readers need from the reader that
// opens a document: the heap, the following of references through the object
// cache, and the annotation cache that gives one record per annotation
// dictionary for the reader's whole life.

#include <deque>
#include <unordered_map>

#include "platform/pdf/model/annotation.h"
#include "platform/pdf/model/inherited_resources.h"
#include "platform/pdf/object/heap.h"
#include "platform/pdf/object/object.h"
#include "platform/pdf/reader/object_source.h"

namespace pdf::model {

class ReadContext {
 public:
  explicit ReadContext(reader::ObjectSource& source) : source_(source) {}
  ReadContext(const ReadContext&) = delete;
  ReadContext& operator=(const ReadContext&) = delete;

  Heap& heap() { return source_.heap(); }
  reader::ObjectSource& source() { return source_; }

  // A reference is replaced by the object of its number: the cached one, or
  // the lookup's result (an indirect object, a stream, or a null object),
  // which is then cached so that every later follow gives the same object.
  // Anything else is given back as found. Throws the lookup's pdf::Error.
  Object* follow(Object* value);

  // The search for inherited resources, shared by the pages of one tree.
  InheritedResources& inheritance() { return inheritance_; }

  // The record made for an annotation dictionary, or nullptr.
  Annotation* cached_annotation(const Dictionary* dictionary) const;
  // A new record for a dictionary, entered in the cache before anything of
  // the dictionary is read.
  Annotation* new_annotation(IndirectObject* containing_object, const Dictionary* dictionary);

 private:
  reader::ObjectSource& source_;
  InheritedResources inheritance_;
  std::deque<Annotation> annotations_;
  std::unordered_map<const Dictionary*, Annotation*> annotation_by_dictionary_;
};

}  // namespace pdf::model
