#pragma once
// The written form of colour-space records and of a resource's colour-space
// table: new arrays and dictionaries with defaults written out and numbers as
// reals; ICC profiles decoded and unfiltered; indirect objects that held a
// colour space given its new body.

#include "platform/pdf/model/color_space.h"
#include "platform/pdf/object/heap.h"
#include "platform/pdf/object/object.h"

namespace pdf::writer {

// The object that stands for the colour space in its resource or enclosing
// colour space. Changes the input's containing objects and profile streams in place.
Object* color_space_output(model::ColorSpace& color_space, Heap& heap);

// The ColorSpace resource: a new dictionary of the written colour spaces in
// the table's order; when the input held its dictionary in an indirect object,
// that object, with the new dictionary as its body.
Object* color_space_table_output(model::ColorSpaceTable& table, Heap& heap);

}  // namespace pdf::writer
