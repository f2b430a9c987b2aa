#pragma once
// The written form of a function record: a new dictionary with the record's
// keys only, numbers as reals but where an integer is due; stream functions
// carry their decoded samples or program unfiltered.

#include "platform/pdf/model/function.h"
#include "platform/pdf/object/heap.h"
#include "platform/pdf/object/object.h"

namespace pdf::writer {

// An array of reals, each value written in the real form.
Array* real_array(Heap& heap, const std::vector<double>& values);

// The object that stands for the function in its colour space: the input's
// stream (types 0 and 4), the containing indirect object, or the new
// dictionary itself. Changes the input's stream or containing object in place.
Object* function_output(model::Function& function, Heap& heap);

}  // namespace pdf::writer
