/*
 * Writes a page handle's fields back into the page dictionary the page was read from, so the
 * output reuses the input's own dictionary. rebuild_page goes through the keys in a fixed order.
 * It relies on rebuild_resources for Resources, on the document's box arrays for the five boxes,
 * and on annotation_output_object, given the document's pending parents, for each annotation.
 * date_text formats the LastModified string.
 */
#include "platform/pdf/writer/page_rebuild.h"

#include <cstdio>

#include "platform/pdf/model/values.h"
#include "platform/pdf/writer/annotation_output.h"
#include "platform/pdf/writer/resources_output.h"

namespace pdf::writer {
namespace {

// A box the handle holds as an array of four reals.
void set_box(Dictionary& dictionary, Document& document, const char* key, const Array* box) {
  // A null box leaves the key untouched, so a box the dictionary already has but the handle lacks
  // stays as read.
  if (box != nullptr) dictionary.set(key, document.box_arrays().array_for(model::read_rectangle(*box), document.heap()));
}

}  // namespace

std::string date_text(const model::Date& date) {
  char text[256];
  // Precision on an integer pads with zeros: year 2024, month 3, day 7, 09:05:01, sign '+', offset
  // 1 hour and 0 minutes give "D:20240307090501+01'00'".
  const int length = std::snprintf(
      text, sizeof text, "D:%.4lld%.2lld%.2lld%.2lld%.2lld%.2lld%c%.2lld'%.2lld'",
      static_cast<long long>(date.year), static_cast<long long>(date.month), static_cast<long long>(date.day),
      static_cast<long long>(date.hour), static_cast<long long>(date.minute), static_cast<long long>(date.second),
      date.offset_sign, static_cast<long long>(date.offset_hours), static_cast<long long>(date.offset_minutes));
  // A negative length means snprintf failed, and the string is then empty.
  return std::string(text, length > 0 ? static_cast<std::size_t>(length) : 0);
}

void rebuild_page(Document& document, model::Page& page) {
  // Without a page dictionary there is nothing to write into, so the call changes nothing.
  if (page.page_dictionary == nullptr) return;
  Dictionary& dictionary = *page.page_dictionary;
  Heap& heap = document.heap();

  // Nearly every page already says /Type /Page: that name object is kept.
  const Name* type = as<Name>(dictionary.get("Type"));
  if (type == nullptr || type->bytes != "Page") dictionary.set("Type", heap.name("Page"));
  dictionary.set("Parent", page.Parent != nullptr ? page.Parent : document.page_tree_root());
  if (page.LastModified) dictionary.set("LastModified", heap.string(date_text(*page.LastModified)));
  dictionary.set("Resources", rebuild_resources(page.resources, heap));

  set_box(dictionary, document, "CropBox", page.CropBox);
  set_box(dictionary, document, "MediaBox", page.MediaBox);
  set_box(dictionary, document, "BleedBox", page.BleedBox);
  set_box(dictionary, document, "TrimBox", page.TrimBox);
  set_box(dictionary, document, "ArtBox", page.ArtBox);

  dictionary.set_if_present("BoxColorInfo", page.BoxColorInfo);
  dictionary.set_if_present("Contents", page.Contents);
  if (page.Rotate) dictionary.set("Rotate", heap.integer(*page.Rotate));
  // Each held entry names its key by index into kHeldPageKeys and carries its value as it is.
  for (const model::Page::HeldEntry& entry : page.held) dictionary.set(model::kHeldPageKeys[entry.key], entry.value);

  // An annotation list that is present but empty still gives an empty Annots array.
  if (page.annotations) {
    Array* annots = heap.array();
    annots->elements.reserve(page.annotations->size());
    for (model::Annotation* annotation : *page.annotations) {
      // Null entries, and annotations for which no output object is made, are left out, so Annots
      // can be shorter than the reserved size.
      if (annotation == nullptr) continue;
      if (IndirectObject* object = annotation_output_object(*annotation, heap, document.pending_parents()))
        annots->elements.push_back(object);
    }
    dictionary.set("Annots", annots);
  }
}

}  // namespace pdf::writer
