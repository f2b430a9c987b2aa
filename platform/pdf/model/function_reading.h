#pragma once
// Reads tint-transform functions into records, once per input object.

#include "platform/pdf/model/function.h"
#include "platform/pdf/model/record_cache.h"
#include "platform/pdf/object/object.h"

namespace pdf::model {

class FunctionReader {
 public:
  // The record of a function given as a stream (types 0 and 4), an indirect
  // object holding a dictionary or a dictionary (types 2 and 3). `depth` is
  // its nesting within the tint transform (the transform itself is 1).
  // Throws pdf::Error with the first failing check's text.
  Function* read(Object* object, int depth = 1);

 private:
  Function read_record(Object* object, int depth);
  // Type 3: its sub-functions are read one level deeper.
  void read_stitching(const Dictionary& dictionary, Function& function, int depth);

  RecordCache<Function> cache_;
};

}  // namespace pdf::model
