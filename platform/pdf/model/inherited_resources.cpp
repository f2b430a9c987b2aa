/*
 * Finds the Resources a page inherits by walking Parent links, skipping runs of nodes that have
 * settled Parents and hold no Resources. stop_of follows stored jumps to the first node the walk
 * must look at and points every node it passed straight at that node. find looks at each stop in
 * turn: it returns the stop's Resources, or goes on from the stop's Parent. expect_parent_change
 * and set_parent decide which nodes count as unsettled, and an unsettled node is never jumped
 * over.
 */
#include "platform/pdf/model/inherited_resources.h"

#include <vector>

#include "platform/pdf/model/read_context.h"
#include "platform/pdf/object/error.h"

namespace pdf::model {

void InheritedResources::set_parent(const IndirectObject* node, Dictionary& dictionary, Object* parent) {
  dictionary.set("Parent", parent);
  unsettled_.erase(node);
}

bool InheritedResources::is_stop(const IndirectObject* node) const {
  // A node stops jumps when it is not a dictionary, holds Resources, is unsettled, or has a Parent
  // that is not an indirect object.
  const auto* dictionary = as<Dictionary>(node->body);
  return dictionary == nullptr || dictionary->contains("Resources") || unsettled_.contains(node) ||
         !is(dictionary->get("Parent"), Kind::indirect_object);
}

const IndirectObject* InheritedResources::stop_of(const IndirectObject* node) {
  std::vector<const IndirectObject*> passed;
  std::unordered_set<const IndirectObject*> on_path;
  const IndirectObject* current = node;
  for (;;) {
    if (auto known = jump_.find(current); known != jump_.end()) {
      if (known->second == current) break;  // a loop found before
      passed.push_back(current);
      current = known->second;
      continue;
    }
    if (is_stop(current)) break;
    if (!on_path.insert(current).second) {
      // A loop of stable nodes without Resources: it inherits nothing.
      jump_[current] = current;
      break;
    }
    passed.push_back(current);
    // is_stop returned false, so the body is a dictionary and Parent is an indirect object, which
    // makes both casts valid.
    current = static_cast<const IndirectObject*>(static_cast<const Dictionary*>(current->body)->get("Parent"));
  }
  // Path compression: for a chain A to B to C where C holds Resources, one walk leaves both A and
  // B jumping straight to C.
  for (const IndirectObject* p : passed)
    if (p != current) jump_[p] = current;
  return current;
}

const Dictionary* InheritedResources::find(ReadContext& context, Object* parent) {
  std::unordered_set<const IndirectObject*> met;
  for (Object* current = parent; current != nullptr;) {
    const auto* node = as<IndirectObject>(current);
    if (node == nullptr) throw Error("Invalid parent object");
    const IndirectObject* stop = stop_of(node);
    // A stop that jumps to itself ends a Resource-less loop, so nothing is inherited.
    if (auto known = jump_.find(stop); known != jump_.end() && known->second == stop) return nullptr;
    // Nodes jumped over lead only to `stop`: meeting one again means meeting
    // `stop` again.
    if (!met.insert(stop).second) return nullptr;
    const auto* dictionary = as<Dictionary>(stop->body);
    if (dictionary == nullptr) throw Error("Invalid parent objects dictionary");
    if (Object* entry = dictionary->get("Resources")) {
      const auto* resources = as<Dictionary>(resolve_direct(context.follow(entry)));
      if (resources == nullptr) throw Error("Invalid resource dict!");
      return resources;
    }
    // A missing Parent ends the loop with no Resources. A Parent that is not an indirect object
    // throws on the next pass.
    current = dictionary->get("Parent");
  }
  return nullptr;
}

}  // namespace pdf::model
