#include "platform/pdf/model/annotation_reading.h"

#include <string>

#include "platform/pdf/object/error.h"
#include "platform/pdf/object/key_set.h"

namespace pdf::model {
namespace {

// A markup annotation whose reading waits for the annotation its Popup entry
// names.
struct AwaitingPopup {
  Annotation* record;
  SubtypeRecord subtype;
};

void hold_own_fields(const Dictionary& dictionary, SubtypeRecord& subtype) {
  const auto own_keys = subtype_info(subtype.subtype).own_keys;
  subtype.own.reserve(own_keys.size());
  for (std::string_view key : own_keys) subtype.own.push_back(dictionary.get(key));
}

void hold_markup_rest(const Dictionary& dictionary, MarkupPart& markup) {
  for (std::size_t i = 0; i < kMarkupKeys.size(); ++i) markup.fields[i] = dictionary.get(kMarkupKeys[i]);
}

void finish(Annotation* record, SubtypeRecord&& subtype) {
  subtype.annotation = record;
  record->subtype = std::move(subtype);
}

}  // namespace

// Pop-ups are read before the annotation that names them is complete; a chain
// of markup annotations naming each other as pop-ups is kept on an explicit
// stack so that no input depth reaches the call stack. A record enters the
// cache before its subtype is set, so a chain that comes back to an annotation
// in progress finds it without subtype and is refused rather than looping.
Annotation* read_annotation(ReadContext& context, IndirectObject* containing_object) {
  std::vector<AwaitingPopup> awaiting;
  IndirectObject* next = containing_object;
  Annotation* completed = nullptr;
  for (;;) {
    if (next != nullptr) {
      auto* dictionary = as<Dictionary>(next->body);
      if (dictionary == nullptr) throw Error("Annotation indirect object not containing a dictionary");
      IndirectObject* containing = next;
      next = nullptr;
      completed = context.cached_annotation(dictionary);
      if (completed == nullptr) {
        Annotation* record = context.new_annotation(containing, dictionary);
        static const KeySet common_keys(kCommonAnnotationKeys);
        common_keys.find_in(*dictionary, record->common);
        Object* subtype_entry = dictionary->get("Subtype");
        if (subtype_entry == nullptr) {
          completed = record;
        } else {
          const auto* name = as<Name>(subtype_entry);
          if (name == nullptr)
            throw Error("Invalid Subtype object type != name (" + std::string(kind_word(subtype_entry->kind())) + ")");
          const auto subtype = subtype_by_name(name->bytes);
          if (!subtype) throw Error("Unknown annotation (" + name->bytes + ")");
          SubtypeRecord subtype_record{*subtype, nullptr, std::nullopt, {}};
          if (subtype_info(*subtype).markup) {
            MarkupPart& markup = subtype_record.markup.emplace();
            markup.T = dictionary->get("T");
            Object* popup = dictionary->get("Popup");
            if (popup != nullptr && !is(popup, Kind::null)) {
              auto* popup_object = as<IndirectObject>(popup);
              if (popup_object == nullptr) throw Error("Popup should point to an indirect object");
              awaiting.push_back(AwaitingPopup{record, std::move(subtype_record)});
              next = popup_object;
              continue;
            }
            hold_markup_rest(*dictionary, markup);
          }
          hold_own_fields(*dictionary, subtype_record);
          finish(record, std::move(subtype_record));
          completed = record;
        }
      }
    }
    if (awaiting.empty()) return completed;

    AwaitingPopup waiting = std::move(awaiting.back());
    awaiting.pop_back();
    if (!completed->subtype || completed->subtype->subtype != AnnotationSubtype::Popup)
      throw Error("Popup not referring to a popup annotation!");
    const Dictionary& dictionary = *waiting.record->dictionary();
    waiting.subtype.markup->Popup = completed;
    hold_markup_rest(dictionary, *waiting.subtype.markup);
    hold_own_fields(dictionary, waiting.subtype);
    finish(waiting.record, std::move(waiting.subtype));
    completed = waiting.record;
  }
}

std::optional<std::vector<Annotation*>> read_annotation_list(ReadContext& context,
                                                             const Dictionary& page_dictionary) {
  Object* entry = page_dictionary.get("Annots");
  if (entry == nullptr) return std::nullopt;
  const auto* annots = as<Array>(resolve_direct(context.follow(entry)));
  if (annots == nullptr) throw Error("Annots not an array");

  std::vector<Annotation*> list;
  list.reserve(annots->elements.size());
  for (Object* element : annots->elements) {
    Object* followed = context.follow(element);
    if (is(followed, Kind::null)) continue;
    IndirectObject* containing = as<IndirectObject>(followed);
    if (containing == nullptr) {
      if (!is(followed, Kind::dictionary)) throw Error("Annotation not in an indirect object");
      // A dictionary given directly becomes an object of its own in the output.
      containing = context.heap().indirect(0, 0, followed);
    }
    list.push_back(read_annotation(context, containing));
  }
  return list;
}

}  // namespace pdf::model
