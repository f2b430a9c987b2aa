/*
 * Places one input page in the output in two stages. First, inside one status_of, the page is
 * rebuilt and checked to be a dictionary of Type Page. It is then filled with inherited
 * attributes, given the output root as Parent, appended to Kids with Count raised, and appended to
 * the object list. Only if all that succeeds is everything reachable from the page gathered. A
 * gathering failure takes the page back out of the tree and trims the object list back to its size
 * from before the add.
 */
#include "platform/pdf/writer/add_page.h"

#include <cstddef>
#include <string>

#include "platform/pdf/writer/gathering.h"
#include "platform/pdf/writer/inheritance.h"
#include "platform/pdf/writer/page_rebuild.h"

namespace pdf::writer {
namespace {

// The checks that a page object must pass before it joins the page tree.
Dictionary& checked_page_dictionary(IndirectObject* page_object) {
  if (page_object == nullptr) throw Error("Page should be an indirect object");
  auto* dictionary = as<Dictionary>(page_object->body);
  if (dictionary == nullptr) throw Error("Page object should be a dictionary");
  Object* type = dictionary->get("Type");
  const auto* type_name = as<Name>(type);
  if (type_name == nullptr) {
    // A missing Type is reported as "none"; any other kind is reported by its kind word.
    const std::string kind = type == nullptr ? "none" : std::string(kind_word(type->kind()));
    throw Error("Page should have a Type key with a value of type name (" + kind + ")");
  }
  if (type_name->bytes != "Page") throw Error("Type != Page (Required).");
  return *dictionary;
}

// Appends the page to the root's Kids and raises Count. All three checks come
// first, so a failure changes nothing.
void hang_under_root(Document& document, IndirectObject* page_object) {
  if (document.page_tree() == nullptr) throw Error("Invalid Pages obj (not a dict)");
  Array* kids = document.kids();
  if (kids == nullptr) throw Error("Invalid Pages Kids obj (not an array)");
  Integer* count = document.count();
  if (count == nullptr) throw Error("Invalid Pages Count object (not an integer)");
  kids->elements.push_back(page_object);
  count->value += 1;
}

// Undoes hang_under_root and the appends since `listed_before`.
void withdraw(Document& document, IndirectObject* page_object, std::size_t listed_before) {
  Array* kids = document.kids();
  // Kids and Count are undone only when the page is still the last kid.
  if (kids != nullptr && !kids->elements.empty() && kids->elements.back() == page_object) {
    kids->elements.pop_back();
    if (Integer* count = document.count()) count->value -= 1;
  }
  document.withdraw_objects(listed_before);
}

}  // namespace

Status add_page(Document& document, model::Page& page) {
  // The size is taken before rebuild_page, so whatever the rebuild and the gathering append is
  // withdrawn together.
  const std::size_t listed_before = document.objects().size();
  IndirectObject* page_object = page.page_object;
  const Status placed = status_of([&] {
    rebuild_page(document, page);
    Dictionary& dictionary = checked_page_dictionary(page_object);
    inherit_attributes(document.inheritance_memo(), page_object, dictionary, page.Parent);
    dictionary.set("Parent", document.page_tree_root());
    hang_under_root(document, page_object);
    document.append(page_object);
  });
  // A failure in the first stage skips gathering and withdraws nothing.
  if (!placed.ok()) return placed;
  const Status gathered = status_of([&] { gather(document, page_object->body); });
  if (!gathered.ok()) withdraw(document, page_object, listed_before);
  return gathered;
}

}  // namespace pdf::writer
