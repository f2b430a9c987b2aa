#include "platform/pdf/writer/inheritance.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "platform/pdf/object/error.h"

namespace pdf::writer {
namespace {

using Chain = InheritanceMemo::Chain;

// Whether add-page may change the object's entries later: a page (its
// rebuild) or a widget annotation (its Parent becomes the form's container).
bool may_change(const Dictionary& node) {
  const auto* type = as<Name>(node.get("Type"));
  const auto* subtype = as<Name>(node.get("Subtype"));
  return (type != nullptr && type->bytes == "Page") || (subtype != nullptr && subtype->bytes == "Widget");
}

// The chain from `node`, given the chain from its Parent (absent: the chain
// ends after `node`).
Chain chain_through(const Dictionary* node, const Chain* above) {
  Chain chain;
  if (node == nullptr) {
    chain.fails = true;
    return chain;
  }
  for (std::size_t k = 0; k < kInheritableKeys.size(); ++k) {
    if (Object* value = node->get(kInheritableKeys[k])) {
      chain.keys[k] = {value, 0};
    } else if (above != nullptr && above->keys[k].value != nullptr) {
      chain.keys[k] = {above->keys[k].value, above->keys[k].distance + 1};
    }
  }
  chain.fails = above != nullptr && above->fails;
  return chain;
}

// Appends what a known chain gives, nearest holder first and, at one holder,
// in key order, as the walk itself would.
void take_from(Dictionary& page, const Chain& chain) {
  std::vector<std::size_t> order;
  for (std::size_t k = 0; k < kInheritableKeys.size(); ++k)
    if (chain.keys[k].value != nullptr && !page.contains(kInheritableKeys[k])) order.push_back(k);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return chain.keys[a].distance < chain.keys[b].distance; });
  for (std::size_t k : order) page.set(kInheritableKeys[k], chain.keys[k].value);
}

}  // namespace

void inherit_attributes(InheritanceMemo& memo, const IndirectObject* page_object, Dictionary& page, Object* parent) {
  std::unordered_set<const IndirectObject*> visited;
  std::vector<const IndirectObject*> path;  // the ancestors met, nearest first
  const Chain* known = nullptr;            // the rest of the chain, when kept
  bool ended_cleanly = true;               // not by a loop or by the page itself
  const IndirectObject* failing_object = nullptr;

  for (const auto* ancestor = as<IndirectObject>(parent); ancestor != nullptr;) {
    // A loop of Parent entries, or one back to the page, ends the walk.
    if (ancestor == page_object || !visited.insert(ancestor).second) {
      ended_cleanly = false;
      break;
    }
    if ((known = memo.find(ancestor)) != nullptr) break;
    const auto* node = as<Dictionary>(ancestor->body);
    if (node == nullptr) {
      failing_object = ancestor;
      break;
    }
    for (std::string_view key : kInheritableKeys) {
      if (!page.contains(key)) page.set_if_present(key, node->get(key));
    }
    path.push_back(ancestor);
    ancestor = as<IndirectObject>(node->get("Parent"));
  }
  if (known != nullptr) take_from(page, *known);
  const bool fails = failing_object != nullptr || (known != nullptr && known->fails);

  // Keep the chains of the ancestors met, from the top down, as long as
  // nothing above them can change or loop.
  if (ended_cleanly) {
    if (failing_object != nullptr) {
      memo.keep(failing_object, chain_through(nullptr, nullptr));
      known = memo.find(failing_object);
    }
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
      const auto& node = *as<Dictionary>((*it)->body);
      if (may_change(node)) break;
      memo.keep(*it, chain_through(&node, known));
      known = memo.find(*it);
    }
  }
  if (fails) throw Error("Invalid Parent object");
}

}  // namespace pdf::writer
