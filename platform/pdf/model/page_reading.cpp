#include "platform/pdf/model/page_reading.h"

#include <string>
#include <unordered_set>
#include <vector>

#include "platform/pdf/model/annotation_reading.h"
#include "platform/pdf/model/values.h"
#include "platform/pdf/object/error.h"

namespace pdf::model {
namespace {

// The first ancestor's Resources along the chain of Parent entries, each node
// visited at most once so that a chain leading back into itself ends. Every
// node passed gets the outcome remembered: the pages below it find it there.
std::optional<Resources> inherited_resources(ReadContext& context, Object* parent) {
  auto& remembered = context.inherited_resources();
  std::vector<const IndirectObject*> passed;
  std::unordered_set<const IndirectObject*> met;
  const Dictionary* found = nullptr;
  for (Object* current = parent; current != nullptr;) {
    const auto* node = as<IndirectObject>(current);
    if (node == nullptr) throw Error("Invalid parent object");
    if (auto known = remembered.find(node); known != remembered.end()) {
      found = known->second;
      break;
    }
    if (!met.insert(node).second) break;
    passed.push_back(node);
    const auto* dictionary = as<Dictionary>(node->body);
    if (dictionary == nullptr) throw Error("Invalid parent objects dictionary");
    if (Object* entry = dictionary->get("Resources")) {
      found = as<Dictionary>(resolve_direct(context.follow(entry)));
      if (found == nullptr) throw Error("Invalid resource dict!");
      break;
    }
    current = dictionary->get("Parent");
  }
  for (const IndirectObject* node : passed) remembered.emplace(node, found);
  if (found == nullptr) return std::nullopt;
  return read_resources(context.heap(), *found);
}

std::optional<Rectangle> read_box(ReadContext& context, const Dictionary& page, std::string_view key) {
  Object* entry = page.get(key);
  if (entry == nullptr) return std::nullopt;
  const auto* array = as<Array>(resolve_direct(context.follow(entry)));
  if (array == nullptr) throw Error("Page " + std::string(key) + " not an array");
  return read_rectangle(*array);
}

}  // namespace

Page read_page(ReadContext& context, Dictionary& page_dictionary) {
  Page page;
  page.page_dictionary = &page_dictionary;
  page.Parent = page_dictionary.get("Parent");

  if (Object* entry = page_dictionary.get("LastModified")) {
    const auto* text = as<String>(resolve_direct(context.follow(entry)));
    if (text == nullptr) throw Error("Page dictionary LastModified != string");
    page.LastModified = read_date(text->bytes);
  }

  if (Object* entry = page_dictionary.get("Resources")) {
    Object* followed = context.follow(entry);
    const auto* resources = as<Dictionary>(resolve_direct(followed));
    if (resources == nullptr)
      throw Error("Invalid resource dictionary (" + std::string(kind_word(followed->kind())) + ")");
    page.resources = read_resources(context.heap(), *resources);
  } else if (auto inherited = inherited_resources(context, page.Parent)) {
    page.resources = std::move(*inherited);
  } else {
    page.resources = empty_resources(context.heap());
  }

  page.MediaBox = read_box(context, page_dictionary, "MediaBox");
  page.CropBox = read_box(context, page_dictionary, "CropBox");
  page.BleedBox = read_box(context, page_dictionary, "BleedBox");
  page.TrimBox = read_box(context, page_dictionary, "TrimBox");
  page.ArtBox = read_box(context, page_dictionary, "ArtBox");

  page.BoxColorInfo = page_dictionary.get("BoxColorInfo");
  page.Contents = page_dictionary.get("Contents");

  if (Object* entry = page_dictionary.get("Rotate")) {
    const auto* rotate = as<Integer>(resolve_direct(context.follow(entry)));
    if (rotate == nullptr) throw Error("Invalid Page Rotate object");
    page.Rotate = rotate->value;
  }

  for (std::size_t i = 0; i < kHeldPageKeys.size(); ++i) page.held[i] = page_dictionary.get(kHeldPageKeys[i]);

  page.annotations = read_annotation_list(context, page_dictionary);
  return page;
}

}  // namespace pdf::model
