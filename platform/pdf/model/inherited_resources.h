#pragma once
// The search for a page's inherited Resources along its chain of Parent
// entries, kept linear over a whole page tree.
//
// Each page walks up from its Parent until a node with Resources, a node met
// before in the same walk, or the end of the chain. Walked page by page, a
// deep tree with many pages would cost depth times pages. Runs of nodes whose
// Parent can no longer change and that hold no Resources are passed over
// with compressed jumps (as in union-find), so every node is passed a bounded
// number of times in total. A node's Parent can still change while the page
// tree walk has yet to reach it and will give it another one; such nodes stop
// the jumps until they are settled.

#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "platform/pdf/object/object.h"

namespace pdf::model {

class ReadContext;

class InheritedResources {
 public:
  // The page tree walk will set this node's Parent to another value.
  void expect_parent_change(const IndirectObject* node) { unsettled_.insert(node); }
  // Sets a node's Parent as the page tree walk does; it is final from now.
  void set_parent(const IndirectObject* node, Dictionary& dictionary, Object* parent);

  // The resource dictionary that a page with this Parent value inherits, or
  // nothing. Throws "Invalid parent object", "Invalid parent objects
  // dictionary" or "Invalid resource dict!" for the first bad node met.
  const Dictionary* find(ReadContext& context, Object* parent);

 private:
  // The first node from `node` on that the walk must look at itself.
  const IndirectObject* stop_of(const IndirectObject* node);
  bool is_stop(const IndirectObject* node) const;

  std::unordered_set<const IndirectObject*> unsettled_;
  // Compressed jumps over stable nodes without Resources; a node that jumps
  // to itself ends a loop of such nodes (nothing inherited).
  std::unordered_map<const IndirectObject*, const IndirectObject*> jump_;
};

}  // namespace pdf::model
