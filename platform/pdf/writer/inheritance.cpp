#include "platform/pdf/writer/inheritance.h"

#include <algorithm>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "platform/pdf/object/error.h"

namespace pdf::writer {
namespace {

using Chain = InheritanceMemo::Chain;
using Reliance = InheritanceMemo::Reliance;

// Chains that rely on more changeable objects than this are not trusted: a
// walk through them would cost as much as checking them.
constexpr std::size_t kMostReliances = 16;

// Whether add-page may change the object's entries later: a page (its
// rebuild) or a widget annotation (its Parent becomes the form's container).
bool may_change(const Dictionary& node) {
  const auto* type = as<Name>(node.get("Type"));
  const auto* subtype = as<Name>(node.get("Subtype"));
  return (type != nullptr && type->bytes == "Page") || (subtype != nullptr && subtype->bytes == "Widget");
}

std::array<const Object*, kInheritableKeys.size() + 1> walked_entries(const IndirectObject& object) {
  std::array<const Object*, kInheritableKeys.size() + 1> entries{};
  if (const auto* node = as<Dictionary>(object.body)) {
    entries[0] = node->get("Parent");
    for (std::size_t k = 0; k < kInheritableKeys.size(); ++k) entries[k + 1] = node->get(kInheritableKeys[k]);
  }
  return entries;
}

// Whether a kept chain still holds for this page: each changeable object on
// it is as it was when the chain was kept, and none is the page itself, where
// the walk would stop.
bool still_holds(const InheritanceMemo& memo, const Chain& chain, const IndirectObject* page_object) {
  const IndirectObject* first = chain.relied_on;
  const IndirectObject* object = first;
  std::uint64_t stamp = chain.relied_stamp;
  for (std::size_t checked = 0; object != nullptr; ++checked) {
    if (checked == kMostReliances || object == page_object) return false;
    const Reliance* reliance = memo.reliance(object);
    if (reliance == nullptr || reliance->stamp != stamp || reliance->body != object->body ||
        reliance->entries != walked_entries(*object))
      return false;
    object = reliance->next;
    stamp = reliance->next_stamp;
    if (object == first) break;  // once round a loop
  }
  return true;
}

// Notes what the chains through `object` rely on, when it may change, and
// sets the chain's reliance: on `object`, or on what the chain above relies
// on. An object noted again as it was keeps its stamp, so the chains kept
// earlier through it still hold.
void note_reliance(InheritanceMemo& memo, const IndirectObject* object, const Dictionary& node, const Chain* above,
                   Chain& chain) {
  chain.relied_on = above != nullptr ? above->relied_on : nullptr;
  chain.relied_stamp = above != nullptr ? above->relied_stamp : 0;
  if (!may_change(node)) return;
  Reliance now{object->body, walked_entries(*object), chain.relied_on, chain.relied_stamp, 0};
  const Reliance* before = memo.reliance(object);
  if (before != nullptr && before->body == now.body && before->entries == now.entries && before->next == now.next &&
      before->next_stamp == now.next_stamp) {
    now.stamp = before->stamp;
  } else {
    now.stamp = memo.new_stamp();
    memo.rely_on(object, now);
  }
  chain.relied_on = object;
  chain.relied_stamp = now.stamp;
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
  // Room for exactly these: most pages are given one or two keys and no more.
  if (!order.empty()) page.reserve(page.slot_count() + order.size());
  for (std::size_t k : order) page.set(kInheritableKeys[k], chain.keys[k].value);
}

// Whether to keep the chain of an ancestor that is not the first of its
// walk: about one in 64, chosen by identity so that every walk stops at the
// same ones. A walk then goes some 64 steps before it meets a kept chain, and
// a deep tree with a single page costs little memory.
bool kept_on_the_way(const IndirectObject* node) {
  return (reinterpret_cast<std::uintptr_t>(node) * UINT64_C(0x9E3779B97F4A7C15)) >> 58 == 0;
}

// Keeps the chains of path[0] (the first ancestor) and of some of path[1] to
// path[end - 1], given the chain above the last of them, from the top down.
void keep_below(InheritanceMemo& memo, const std::vector<const IndirectObject*>& path, std::size_t end,
                const Chain* above) {
  Chain passing;
  for (std::size_t i = end; i-- > 0;) {
    const auto& node = *as<Dictionary>(path[i]->body);
    Chain chain = chain_through(&node, above);
    note_reliance(memo, path[i], node, above, chain);
    if (i == 0 || kept_on_the_way(path[i])) {
      above = memo.keep(path[i], chain);
    } else {
      passing = chain;
      above = &passing;
    }
  }
}

// Keeps the chains of a loop of Parent entries, path[first] onwards and back
// to path[first], for path[first] and some of the others: from each of its
// nodes the walk goes once round the loop. Gives the chain of path[first].
const Chain* keep_loop(InheritanceMemo& memo, const std::vector<const IndirectObject*>& path, std::size_t first) {
  const std::size_t length = path.size() - first;
  auto object_at = [&](std::size_t q) { return path[first + q % length]; };
  auto node_at = [&](std::size_t q) -> const Dictionary& { return *as<Dictionary>(object_at(q)->body); };
  std::vector<Chain> chains(length);
  // Twice round the loop backwards: the nearest holder of each key ahead of
  // each member, and the nearest member that may change at (`ahead`) and
  // after (`next`) each member; `length` stands for none.
  for (std::size_t k = 0; k < kInheritableKeys.size(); ++k) {
    Object* holder_value = nullptr;
    std::size_t holder = 0;
    for (std::size_t q = 2 * length; q-- > 0;) {
      if (Object* value = node_at(q).get(kInheritableKeys[k])) {
        holder_value = value;
        holder = q;
      }
      if (q < length && holder_value != nullptr)
        chains[q].keys[k] = {holder_value, static_cast<std::uint32_t>(holder - q)};
    }
  }
  std::vector<std::size_t> ahead(length, length);
  std::vector<std::size_t> next(length, length);
  for (std::size_t q = 2 * length, nearest = length; q-- > 0;) {
    if (q < length) next[q] = nearest;
    if (may_change(node_at(q))) nearest = q % length;
    if (q < length) ahead[q] = nearest;
  }
  // The members that may change keep their stamps when the whole loop is as
  // it was; otherwise each gets a new one.
  std::vector<std::uint64_t> stamps(length, 0);
  bool as_it_was = true;
  for (std::size_t j = 0; j < length; ++j) {
    if (ahead[j] != j) continue;
    const Reliance* before = memo.reliance(object_at(j));
    const Reliance* after = memo.reliance(object_at(next[j]));
    as_it_was = as_it_was && before != nullptr && after != nullptr && before->body == object_at(j)->body &&
                before->entries == walked_entries(*object_at(j)) && before->next == object_at(next[j]) &&
                before->next_stamp == after->stamp;
    if (as_it_was) stamps[j] = before->stamp;
  }
  if (!as_it_was) {
    for (std::size_t j = 0; j < length; ++j)
      if (ahead[j] == j) stamps[j] = memo.new_stamp();
    for (std::size_t j = 0; j < length; ++j) {
      if (ahead[j] == j)
        memo.rely_on(object_at(j), Reliance{object_at(j)->body, walked_entries(*object_at(j)), object_at(next[j]),
                                            stamps[next[j]], stamps[j]});
    }
  }
  for (std::size_t j = 0; j < length; ++j) {
    if (ahead[j] == length) continue;
    chains[j].relied_on = object_at(ahead[j]);
    chains[j].relied_stamp = stamps[ahead[j]];
  }
  for (std::size_t j = 1; j < length; ++j)
    if (kept_on_the_way(object_at(j))) memo.keep(object_at(j), chains[j]);
  return memo.keep(path[first], chains[0]);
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
    known = memo.find(ancestor);
    if (known != nullptr && still_holds(memo, *known, page_object)) break;
    known = nullptr;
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
  // A kept chain that still holds leads to none of the ancestors met so far
  // (they would form a loop with it, kept as one) and not to the page.
  if (known != nullptr) take_from(page, *known);
  const bool fails = failing_object != nullptr || (known != nullptr && known->fails);

  if (met_again != nullptr) {
    const auto loop_start = static_cast<std::size_t>(std::find(path.begin(), path.end(), met_again) - path.begin());
    keep_below(memo, path, loop_start, keep_loop(memo, path, loop_start));
  } else if (!met_page) {
    if (failing_object != nullptr) known = memo.keep(failing_object, chain_through(nullptr, nullptr));
    keep_below(memo, path, path.size(), known);
  }
  if (fails) throw Error("Invalid Parent object");
}

}  // namespace pdf::writer
