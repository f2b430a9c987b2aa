/*
 * Copies the eight resource entries of a dictionary into a Resources record, sharing the input
 * objects; only ColorSpace is read further, into a table from the colour-space reader.
 */
#include "platform/pdf/model/resources.h"


namespace pdf::model {

Resources read_resources(ColorSpaceReader& color_spaces, const Dictionary& dictionary) {
  Resources record;
  record.ExtGState = dictionary.get("ExtGState");
  // Only a direct null object is skipped; a reference to a null object still reaches read_table,
  // which refuses it.
  if (Object* color_space = dictionary.get("ColorSpace"); color_space != nullptr && !is(color_space, Kind::null)) {
    record.ColorSpace = color_spaces.read_table(color_space);
  }
  record.Pattern = dictionary.get("Pattern");
  record.Shading = dictionary.get("Shading");
  record.XObject = dictionary.get("XObject");
  record.Font = dictionary.get("Font");
  record.ProcSet = dictionary.get("ProcSet");
  record.Properties = dictionary.get("Properties");
  return record;
}

}  // namespace pdf::model
