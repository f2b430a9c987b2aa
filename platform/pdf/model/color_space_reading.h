#pragma once
// Reads the colour spaces named in a resource dictionary into records, once
// per input object: a colour space named from every page of a document is
// read, checked and decoded once.

#include <unordered_set>

#include "platform/pdf/model/color_space.h"
#include "platform/pdf/model/function_reading.h"
#include "platform/pdf/model/record_cache.h"
#include "platform/pdf/object/object.h"

namespace pdf::model {

class ColorSpaceReader {
 public:
  // The table of a ColorSpace resource value (not followed): a dictionary, or
  // an indirect object holding one. Throws "CS attribute type error", or the
  // first refusal of a colour space in the dictionary's key order.
  ColorSpaceTable* read_table(Object* value);

  // The record of one colour space as it stands (a name, an array, or an
  // indirect object holding either). `depth`: its nesting, 1 for a resource's
  // own. Throws pdf::Error with the first failing check's text.
  ColorSpace* read(Object* object, int depth = 1);

 private:
  ColorSpace read_record(Object* object, int depth);
  ColorSpace read_array(Array& array, IndirectObject* containing_object, int depth);
  void read_icc_based(const Array& array, ColorSpace& color_space, int depth);
  IccProfile read_profile(Stream& stream, int depth);
  void read_indexed(const Array& array, ColorSpace& color_space, int depth);
  void read_device_n(const Array& array, ColorSpace& color_space, int depth);

  RecordCache<ColorSpaceTable> tables_;
  RecordCache<ColorSpace> color_spaces_;
  RecordCache<IccProfile> profiles_;
  std::unordered_set<const Stream*> decoded_lookups_;  // lookup streams known to decode
  FunctionReader functions_;
};

}  // namespace pdf::model
