/*
 * Writes an annotation record's entries back into the annotation's own dictionary, in place, and
 * returns the annotation's containing object. The exported function builds a short-lived
 * AnnotationOutput over the heap and the caller's pending-parents list and calls set_entries with
 * pop-ups enabled. set_entries sets Type and the common fields, then the markup part through
 * set_markup, which may recurse once into the pop-up's record, then Subtype and the subtype's own
 * fields. Any dictionary given a Parent is appended to the shared pending list.
 */
#include "platform/pdf/writer/annotation_output.h"

#include <cstddef>
#include <string_view>

namespace pdf::writer {
namespace {

class AnnotationOutput {
 public:
  AnnotationOutput(Heap& heap, std::vector<Dictionary*>& pending_parents)
      : heap_(heap), pending_parents_(pending_parents) {}

  // A pop-up annotation has no markup part of its own, so `with_popup` is
  // only ever true one level deep.
  void set_entries(model::Annotation& annotation, bool with_popup) {
    // A record without a containing object has no dictionary to fill, so nothing is set and the
    // exported function returns null.
    Dictionary* dictionary = annotation.containing_object != nullptr ? annotation.dictionary() : nullptr;
    if (dictionary == nullptr) return;
    dictionary->set("Type", heap_.name("Annot"));
    for (std::size_t i = 0; i < model::kCommonAnnotationKeys.size(); ++i)
      dictionary->set_if_present(model::kCommonAnnotationKeys[i], annotation.common[i]);
    if (!annotation.subtype) return;
    model::SubtypeRecord& subtype = *annotation.subtype;
    if (subtype.markup) set_markup(*dictionary, *subtype.markup, with_popup);
    const model::AnnotationSubtypeInfo& info = model::subtype_info(subtype.subtype);
    // Projection's Subtype is left as read, so an existing entry keeps both its place and its
    // object.
    if (subtype.subtype != model::AnnotationSubtype::Projection) dictionary->set("Subtype", heap_.name(info.name));
    // The loop stops at the shorter of own_keys and own, so keys beyond the record's values stay
    // unset.
    for (std::size_t i = 0; i < info.own_keys.size() && i < subtype.own.size(); ++i) {
      if (subtype.own[i] == nullptr) continue;
      dictionary->set(info.own_keys[i], subtype.own[i]);
      if (info.own_keys[i] == "Parent") pending_parents_.push_back(dictionary);
    }
  }

 private:
  void set_markup(Dictionary& dictionary, model::MarkupPart& markup, bool with_popup) {
    dictionary.set_if_present("T", markup.T);
    if (model::Annotation* popup = markup.Popup; popup != nullptr && popup->containing_object != nullptr) {
      // The nested call passes false, so the pop-up's own markup cannot pull in a further pop-up;
      // Popup is still set to the pop-up's containing object even when with_popup is false.
      if (with_popup) set_entries(*popup, false);
      dictionary.set("Popup", popup->containing_object);
    }
    for (std::size_t i = 0; i < model::kMarkupKeys.size(); ++i)
      dictionary.set_if_present(model::kMarkupKeys[i], markup.fields[i]);
  }

  Heap& heap_;
  std::vector<Dictionary*>& pending_parents_;
};

}  // namespace

IndirectObject* annotation_output_object(model::Annotation& annotation, Heap& heap,
                                         std::vector<Dictionary*>& pending_parents) {
  AnnotationOutput(heap, pending_parents).set_entries(annotation, true);
  return annotation.containing_object;
}

}  // namespace pdf::writer
