#pragma once
// What the page, resources and annotation readers need from the reader that
// opens a document: the heap, the following of references through the object
// cache, and the caches that give one annotation record per annotation
// dictionary and one colour-space record per colour space for the reader's
// whole life.

#include <deque>
#include <unordered_map>

#include "platform/pdf/model/annotation.h"
#include "platform/pdf/model/color_space_reading.h"
#include "platform/pdf/model/inherited_resources.h"
#include "platform/pdf/model/object_lookup.h"
#include "platform/pdf/object/heap.h"
#include "platform/pdf/object/object.h"

namespace pdf::model {

class ReadContext {
 public:
  explicit ReadContext(ObjectLookup& source) : source_(source) {}
  ReadContext(const ReadContext&) = delete;
  ReadContext& operator=(const ReadContext&) = delete;

  Heap& heap() { return source_.heap(); }
  ObjectLookup& source() { return source_; }

  // The colour-space and function records of the document, one per object.
  ColorSpaceReader& color_spaces() { return color_spaces_; }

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
  ObjectLookup& source_;
  InheritedResources inheritance_;
  ColorSpaceReader color_spaces_;
  std::deque<Annotation> annotations_;
  std::unordered_map<const Dictionary*, Annotation*> annotation_by_dictionary_;
};

}  // namespace pdf::model
