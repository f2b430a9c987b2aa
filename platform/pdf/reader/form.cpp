/*
 * Reads the catalog's AcroForm dictionary into a Form, checking the kinds of entries and throwing
 * pdf::Error with a fixed text at the first wrong one. read_form resolves the entry and passes the
 * dictionary to the ResolutionWalk. It then runs one FieldReader over the Fields array, so every
 * tree shares one set of fields already read. Records live in form.field_records, and tree links
 * are pointers into it. Widget fields are read as annotations whose Parent slot is pointed at the
 * field's new, empty container, and only other fields have their Kids read.
 */
#include "platform/pdf/reader/form.h"

#include <string>
#include "platform/pdf/reader/identity_set.h"

#include "platform/pdf/model/annotation_reading.h"
#include "platform/pdf/object/error.h"

namespace pdf::reader {
namespace {

// The kind's word for error texts, such as "integer" or "indirect object".
std::string kind_text(const Object* object) { return std::string(kind_word(object->kind())); }

// taken_ lives as long as the reader, so a field already read under an earlier Fields entry is
// passed over when another tree reaches it.
class FieldReader {
 public:
  FieldReader(model::ReadContext& context, Form& form) : context_(context), form_(form) {}

  // Reads a field and the fields below it in the order of a depth-first walk
  // of Kids, on an explicit stack. A field already taken in this reading is
  // passed over, so Kids that list themselves or an ancestor end there.
  FormField* read_tree(IndirectObject* top) {
    // One field whose Kids are being read, with the index of the next kid to take.
    struct Frame {
      FormField* field;
      const Array* kids;
      std::size_t next;
    };
    std::vector<Frame> stack;
    FormField* top_field = nullptr;
    // pending is the next field to read and parent the field it goes under; the top field has no
    // parent.
    IndirectObject* pending = top;
    FormField* parent = nullptr;
    for (;;) {
      if (pending != nullptr) {
        const Array* kids = nullptr;
        FormField* field = read_field(pending, parent, kids);
        // The kid joins its parent before its own Kids are read, so kids keeps the order of the
        // Kids array.
        if (parent != nullptr) parent->kids.push_back(field);
        if (top_field == nullptr) top_field = field;
        pending = nullptr;
        // A frame is pushed only when read_field gave a Kids array, which widgets never do.
        if (kids != nullptr) stack.push_back({field, kids, 0});
      }
      if (stack.empty()) return top_field;
      Frame& frame = stack.back();
      // A finished frame is popped; pending is null, so the loop goes on with the frame below.
      if (frame.next == frame.kids->elements.size()) {
        stack.pop_back();
        continue;
      }
      Object* element = context_.follow(frame.kids->elements[frame.next++]);
      auto* kid = as<IndirectObject>(element);
      // A null or direct element of Kids throws here, whereas a null in Fields is skipped.
      if (kid == nullptr) throw Error("Not an indirect object (form field)");
      // Example: field 5 whose Kids are [6 0 R 5 0 R 7 0 R] was taken when it was read, so its own
      // entry is skipped and it keeps two kids.
      if (taken_.contains(kid)) continue;
      pending = kid;
      parent = frame.field;
    }
  }

 private:
  // Steps of one field; gives the Kids array to read next, if any.
  FormField* read_field(IndirectObject* object, FormField* parent, const Array*& kids) {
    // Marked before any check, so a field that throws is still counted as taken.
    taken_.insert(object);
    auto* dictionary = as<Dictionary>(object->body);
    if (dictionary == nullptr) throw Error("Pdf Field indirect object not containing a dictionary");
    // A deque keeps the addresses of earlier records when new ones are added, so the parent and
    // kids pointers stay valid.
    FormField& field = form_.field_records.emplace_back();
    field.container = context_.heap().indirect(0, 0, context_.heap().dictionary());
    if (Object* type = dictionary->get("FT")) {
      // follow gives the indirect object itself, not its body, so FT through a reference fails
      // with "(indirect object)".
      Object* followed = context_.follow(type);
      field.FT = as<Name>(followed);
      if (field.FT == nullptr) throw Error("Invalid type of FT field (" + kind_text(followed) + ")");
    }
    // These entries are kept as found, with no kind check.
    field.T = dictionary->get("T");
    field.TU = dictionary->get("TU");
    field.TM = dictionary->get("TM");
    field.Ff = dictionary->get("Ff");
    field.V = dictionary->get("V");
    field.DV = dictionary->get("DV");
    field.AA = dictionary->get("AA");
    field.DA = dictionary->get("DA");
    field.Q = dictionary->get("Q");
    field.DS = dictionary->get("DS");
    field.RV = dictionary->get("RV");
    field.parent = parent;

    if (Object* subtype = dictionary->get("Subtype")) {
      Object* followed = context_.follow(subtype);
      const auto* name = as<Name>(followed);
      if (name == nullptr) throw Error("Invalid type of Subtype (" + kind_text(followed) + ")");
      if (name->bytes == "Widget") {
        model::Annotation* widget = model::read_annotation(context_, object);
        // The form is not carried into the output: the widget's parent
        // becomes an object of its own that nothing else names.
        if (widget->subtype)
          if (Object** slot = widget->subtype->own_field("Parent")) *slot = field.container;
        field.widget = widget;
        // Returning here means a widget's Kids is never read, whatever its kind.
        return &field;
      }
    }
    if (Object* entry = dictionary->get("Kids")) {
      Object* followed = context_.follow(entry);
      // resolve_direct takes the array out of an indirect object, so Kids stored in its own object
      // is accepted.
      kids = as<Array>(resolve_direct(followed));
      if (kids == nullptr) throw Error("Kids not an array (" + kind_text(followed) + ")");
    }
    return &field;
  }

  model::ReadContext& context_;
  Form& form_;
  IdentitySet taken_;
};

}  // namespace

std::optional<Form> read_form(model::ReadContext& context, ResolutionWalk& walk, const Dictionary& catalog) {
  Object* entry = catalog.get("AcroForm");
  if (entry == nullptr) return std::nullopt;
  Object* value = resolve_direct(context.follow(entry));
  // An indirect object with nothing in it counts as null.
  if (value == nullptr || is(value, Kind::null)) return std::nullopt;
  auto* dictionary = as<Dictionary>(value);
  if (dictionary == nullptr) throw Error("Invalid acroform entry " + kind_text(value));
  walk.walk(dictionary);

  Form form;
  form.container = context.heap().indirect(0, 0, context.heap().dictionary());
  if (Object* fields_entry = dictionary->get("Fields")) {
    Object* followed = context.follow(fields_entry);
    const auto* fields = as<Array>(resolve_direct(followed));
    if (fields == nullptr) throw Error("Fields not an array (" + kind_text(followed) + ")");
    // Present Fields always yields an engaged list, even when it is empty; absent Fields leaves it
    // disengaged.
    form.fields.emplace();
    FieldReader reader(context, form);
    for (Object* element : fields->elements) {
      Object* field_object = context.follow(element);
      // Null elements are skipped; any other element that is not an indirect object throws.
      if (is(field_object, Kind::null)) continue;
      auto* indirect = as<IndirectObject>(field_object);
      if (indirect == nullptr) throw Error("Field not in an indirect object");
      form.fields->push_back(reader.read_tree(indirect));
    }
  }
  // These entries are taken without follow; a value of another kind gives nullptr, so SigFlags 1.0
  // is dropped.
  form.NeedAppearances = as<Boolean>(dictionary->get("NeedAppearances"));
  form.SigFlags = as<Integer>(dictionary->get("SigFlags"));
  form.CO = as<Array>(resolve_direct(dictionary->get("CO")));
  if (auto* resources = as<Dictionary>(resolve_direct(dictionary->get("DR"))))
    form.DR = model::read_resources(context.color_spaces(), *resources);
  form.DA = as<String>(dictionary->get("DA"));
  form.Q = as<Integer>(dictionary->get("Q"));
  form.XFA = dictionary->get("XFA");
  return form;
}

}  // namespace pdf::reader
