#include "platform/pdf/writer/inheritance.h"

#include <array>
#include <string_view>
#include <unordered_set>

#include "platform/pdf/object/error.h"

namespace pdf::writer {
namespace {

constexpr std::array<std::string_view, 4> kInheritableKeys = {"Resources", "MediaBox", "CropBox", "Rotate"};

}  // namespace

void inherit_attributes(const IndirectObject* page_object, Dictionary& page, Object* parent) {
  std::unordered_set<const IndirectObject*> visited;
  for (const auto* ancestor = as<IndirectObject>(parent); ancestor != nullptr;) {
    // A loop of Parent entries, or one back to the page, ends the walk.
    if (ancestor == page_object || !visited.insert(ancestor).second) return;
    const auto* node = as<Dictionary>(ancestor->body);
    if (node == nullptr) throw Error("Invalid Parent object");
    for (std::string_view key : kInheritableKeys) {
      if (!page.contains(key)) page.set_if_present(key, node->get(key));
    }
    ancestor = as<IndirectObject>(node->get("Parent"));
  }
}

}  // namespace pdf::writer
