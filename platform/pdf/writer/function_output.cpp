/*
 * Builds the written form of a function record: a new dictionary filled from the record's fields
 * by FunctionType. Type 3 sub-functions go back through function_output. The dictionary is made
 * once and kept on the record. function_output then puts it into the input's stream, whose data
 * becomes the decoded samples or program, or into the containing indirect object, or returns it as
 * it is.
 */
#include "platform/pdf/writer/function_output.h"

namespace pdf::writer {
namespace {

Array* integer_array(Heap& heap, const std::vector<std::int64_t>& values) {
  Array* array = heap.array();
  array->elements.reserve(values.size());
  for (std::int64_t value : values) array->elements.push_back(heap.integer(value));
  return array;
}

void set_reals(Dictionary& dictionary, Heap& heap, const char* key, const std::optional<std::vector<double>>& values) {
  // An absent optional leaves the key out altogether; an empty vector writes an empty array.
  if (values) dictionary.set(key, real_array(heap, *values));
}

Dictionary* new_dictionary(model::Function& function, Heap& heap) {
  Dictionary& d = *heap.dictionary();
  // Only the record's fields are written, so any other keys of the input dictionary are dropped.
  d.set("FunctionType", heap.integer(function.type));
  d.set("Domain", real_array(heap, function.domain));
  switch (function.type) {
    case 0:
      set_reals(d, heap, "Range", function.range);
      d.set("Size", integer_array(heap, function.size));
      d.set("BitsPerSample", heap.integer(function.bits_per_sample));
      // Order is written only when it is 3, so any other order leaves the key out.
      if (function.order == 3) d.set("Order", heap.integer(3));
      set_reals(d, heap, "Encode", function.encode);
      set_reals(d, heap, "Decode", function.decode);
      // Length counts the decoded bytes, which function_output stores as the stream's data.
      d.set("Length", heap.integer(static_cast<std::int64_t>(function.decoded.size())));
      break;
    case 2:
      set_reals(d, heap, "Range", function.range);
      set_reals(d, heap, "C0", function.c0);
      set_reals(d, heap, "C1", function.c1);
      d.set("N", heap.real(function.n));
      break;
    case 3: {
      set_reals(d, heap, "Range", function.range);
      Array* functions = heap.array();
      functions->elements.reserve(function.functions.size());
      // Each sub-function goes through function_output, so a sub-function used by several
      // stitching functions gives the same object each time.
      for (model::Function* sub_function : function.functions)
        functions->elements.push_back(function_output(*sub_function, heap));
      d.set("Functions", functions);
      d.set("Bounds", real_array(heap, function.bounds));
      set_reals(d, heap, "Encode", function.encode);
      break;
    }
    // Any type other than 0, 2 or 3 takes this branch.
    default:  // 4: Range always, empty when the input had none
      d.set("Range", real_array(heap, function.range.value_or(std::vector<double>{})));
      d.set("Length", heap.integer(static_cast<std::int64_t>(function.decoded.size())));
      break;
  }
  return &d;
}

}  // namespace

Array* real_array(Heap& heap, const std::vector<double>& values) {
  Array* array = heap.array();
  array->elements.reserve(values.size());
  for (double value : values) array->elements.push_back(heap.real(value));
  return array;
}

Object* function_output(model::Function& function, Heap& heap) {
  // Made once; every later writing puts the same dictionary back, so the
  // output holds a shared function once, as the last writing left it.
  if (function.written == nullptr) function.written = new_dictionary(function, heap);
  // The stream's dictionary and data are replaced on every call, not only the first.
  if (function.stream != nullptr) {
    function.stream->dictionary = function.written;
    function.stream->data = function.decoded;  // the record outlives the final write
    return function.stream;
  }
  // With no stream, the indirect object that held the function is kept in place, so references to
  // it lead to the new dictionary.
  if (function.containing_object != nullptr) {
    function.containing_object->body = function.written;
    return function.containing_object;
  }
  return function.written;
}

}  // namespace pdf::writer
