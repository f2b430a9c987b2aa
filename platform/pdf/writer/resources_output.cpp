/*
 * Rebuilds a page's Resources into the record's own dictionary. That dictionary is created on
 * first use and reused afterwards, so a second call fills the same object.
 */
#include "platform/pdf/writer/resources_output.h"

#include "platform/pdf/writer/color_space_output.h"

namespace pdf::writer {

Dictionary* rebuild_resources(model::Resources& resources, Heap& heap) {
  if (resources.own_dictionary == nullptr) resources.own_dictionary = heap.dictionary();
  Dictionary& out = *resources.own_dictionary;
  out.set_if_present("ExtGState", resources.ExtGState);
  // ColorSpace checks for null itself because its value is built here, while the other kinds go
  // through set_if_present.
  if (resources.ColorSpace != nullptr) out.set("ColorSpace", color_space_table_output(*resources.ColorSpace, heap));
  out.set_if_present("Pattern", resources.Pattern);
  out.set_if_present("Shading", resources.Shading);
  out.set_if_present("XObject", resources.XObject);
  out.set_if_present("Font", resources.Font);
  out.set_if_present("ProcSet", resources.ProcSet);
  out.set_if_present("Properties", resources.Properties);
  return &out;
}

}  // namespace pdf::writer
