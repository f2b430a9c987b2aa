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

// Keeps the chains of path[0] to path[end - 1], given the chain above the
// last of them, from the top down while nothing on the way can change.
void keep_below(InheritanceMemo& memo, const std::vector<const IndirectObject*>& path, std::size_t end,
                const Chain* above) {
  for (std::size_t i = end; i-- > 0;) {
    const auto& node = *as<Dictionary>(path[i]->body);
    if (may_change(node)) return;
    memo.keep(path[i], chain_through(&node, above));
    above = memo.find(path[i]);
  }
}

// Keeps the chains of a loop of Parent entries, path[first] onwards and back
// to path[first]: from each of its nodes the walk goes once round the loop.
// Gives the chain of path[first], or nullptr when the loop was not kept.
const Chain* keep_loop(InheritanceMemo& memo, const std::vector<const IndirectObject*>& path, std::size_t first) {
  const std::size_t length = path.size() - first;
  for (std::size_t j = first; j < path.size(); ++j)
    if (may_change(*as<Dictionary>(path[j]->body))) return nullptr;
  std::vector<Chain> chains(length);
  for (std::size_t k = 0; k < kInheritableKeys.size(); ++k) {
    // Twice round the loop backwards: the nearest holder ahead of each node.
    Object* holder_value = nullptr;
    std::size_t holder = 0;
    for (std::size_t q = 2 * length; q-- > 0;) {
      if (Object* value = as<Dictionary>(path[first + q % length]->body)->get(kInheritableKeys[k])) {
        holder_value = value;
        holder = q;
      }
      if (q < length && holder_value != nullptr)
        chains[q].keys[k] = {holder_value, static_cast<std::uint32_t>(holder - q)};
    }
  }
  for (std::size_t j = 0; j < length; ++j) memo.keep(path[first + j], chains[j]);
  return memo.find(path[first]);
}

}  // namespace

void inherit_attributes(InheritanceMemo& memo, const IndirectObject* page_object, Dictionary& page, Object* parent) {
  std::unordered_set<const IndirectObject*> visited;
  std::vector<const IndirectObject*> path;  // the ancestors met, nearest first
  const Chain* known = nullptr;            // the rest of the chain, when kept
  const IndirectObject* failing_object = nullptr;
  const IndirectObject* met_again = nullptr;
  bool met_page = false;

  for (const auto* ancestor = as<IndirectObject>(parent); ancestor != nullptr;) {
    // A loop of Parent entries, or one back to the page, ends the walk.
    if (ancestor == page_object) {
      met_page = true;
      break;
    }
    if (!visited.insert(ancestor).second) {
      met_again = ancestor;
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
  // A chain kept earlier has neither loops nor pages on it, so the walk
  // would meet none of the ancestors already met (nor the page) on it.
  if (known != nullptr) take_from(page, *known);
  const bool fails = failing_object != nullptr || (known != nullptr && known->fails);

  if (met_again != nullptr) {
    const auto loop_start = static_cast<std::size_t>(std::find(path.begin(), path.end(), met_again) - path.begin());
    if (const Chain* loop = keep_loop(memo, path, loop_start)) keep_below(memo, path, loop_start, loop);
  } else if (!met_page) {
    if (failing_object != nullptr) {
      memo.keep(failing_object, chain_through(nullptr, nullptr));
      known = memo.find(failing_object);
    }
    keep_below(memo, path, path.size(), known);
  }
  if (fails) throw Error("Invalid Parent object");
}

}  // namespace pdf::writer
