/*
 * Reads the page tree into an ordered page list using an explicit stack, so depth costs no call
 * stack. read_page_tree takes each node once through an identity set. It reads Page leaves with
 * model::read_page, runs the resolution walk on each Pages node, and sets every node's Parent to
 * the node that listed it. Right after the root is walked, mark_parent_changes does a dry run in
 * the same order and tells the inheritance lookup which nodes will get a new Parent. Frame, the
 * shared stack entry, holds a node, its Kids array and the index of the next kid.
 */
#include "platform/pdf/reader/page_tree.h"

#include "platform/pdf/reader/identity_set.h"
#include <vector>

#include "platform/pdf/model/page_reading.h"
#include "platform/pdf/object/error.h"

namespace pdf::reader {
namespace {

// Kids is either an array or an indirect object whose body is an array (a reference the walk has
// replaced). Anything else, including absent, gives null.
const Array* kids_or_null(Dictionary& node) {
  Object* kids = node.get("Kids");
  if (auto* holder = as<IndirectObject>(kids)) return as<Array>(holder->body);
  return as<Array>(kids);
}

// The throwing form separates an indirect object with a non-array body from every other bad Kids.
const Array& kids_of(Dictionary& node) {
  if (const Array* kids = kids_or_null(node)) return *kids;
  if (is(node.get("Kids"), Kind::indirect_object)) throw Error("Invalid Kids indirect object");
  throw Error("Invalid Kids object");
}

struct Frame {
  IndirectObject* node;
  const Array* kids;
  std::size_t next;
};

// Goes through the tree in the order of the walk below, without reading
// pages, and marks the nodes whose Parent the walk will change: until then
// the search for inherited resources must not rely on their Parent. Stops
// where the walk would fail.
void mark_parent_changes(IndirectObject* root, model::InheritedResources& inheritance) {
  // The root goes in first, so a kid that lists the root is skipped here just as the real walk
  // skips it.
  IdentitySet visited;
  visited.insert(root);
  // The caller has already checked that the root's body is a dictionary.
  const Array* root_kids = kids_or_null(*static_cast<Dictionary*>(root->body));
  if (root_kids == nullptr) return;
  std::vector<Frame> stack{{root, root_kids, 0}};
  while (!stack.empty()) {
    Frame& frame = stack.back();
    if (frame.next == frame.kids->elements.size()) {
      stack.pop_back();
      continue;
    }
    IndirectObject* parent = frame.node;
    // A kid that is not an indirect object makes the real walk throw, so the dry run stops there.
    auto* node = as<IndirectObject>(frame.kids->elements[frame.next++]);
    if (node == nullptr) return;
    if (!visited.insert(node)) continue;
    auto* dictionary = as<Dictionary>(node->body);
    const auto* type = dictionary != nullptr ? as<Name>(dictionary->get("Type")) : nullptr;
    if (type == nullptr || (type->bytes != "Page" && type->bytes != "Pages")) return;
    // The comparison is by identity. Any Parent that is not the listing node's own object,
    // including an absent one, is marked.
    if (dictionary->get("Parent") != parent) inheritance.expect_parent_change(node);
    if (type->bytes == "Pages") {
      const Array* kids = kids_or_null(*dictionary);
      if (kids == nullptr) return;
      stack.push_back({node, kids, 0});
    }
  }
}

}  // namespace

void read_page_tree(model::ReadContext& context, ResolutionWalk& walk, IndirectObject* root,
                    std::deque<model::Page>& pages) {
  IdentitySet visited;
  std::vector<Frame> stack;

  IndirectObject* node = root;
  // parent stays null only for the root, which is why the root's own Parent is never set.
  IndirectObject* parent = nullptr;
  for (;;) {
    // insert returns false for a node already taken, so a repeat or a Kids loop adds nothing and
    // raises no error.
    if (node != nullptr && visited.insert(node)) {
      auto* dictionary = as<Dictionary>(node->body);
      if (dictionary == nullptr) throw Error("Node not a dictionary");
      const auto* type = as<Name>(dictionary->get("Type"));
      if (type == nullptr) throw Error("Node missing Type (Required)");
      if (type->bytes == "Page") {
        model::Page page = model::read_page(context, *dictionary);
        page.page_object = node;
        // Parent is replaced only after read_page, so the page handle keeps the entry as it was.
        if (parent != nullptr) context.inheritance().set_parent(node, *dictionary, parent);
        pages.push_back(std::move(page));
      } else if (type->bytes == "Pages") {
        if (parent != nullptr) context.inheritance().set_parent(node, *dictionary, parent);
        walk.walk(node);
        // This runs once, after the root's walk has replaced references, so the dry run sees the
        // same resolved Kids and Parent objects as the loop.
        if (node == root) mark_parent_changes(root, context.inheritance());
        stack.push_back({node, &kids_of(*dictionary), 0});
      } else {
        throw Error("Table of content containing non Page/Pages object!");
      }
    }
    // Cleared so that, once the stack empties, the loop returns instead of revisiting a node.
    node = nullptr;
    if (stack.empty()) return;
    Frame& frame = stack.back();
    if (frame.next == frame.kids->elements.size()) {
      stack.pop_back();
      continue;
    }
    // A kid whose number is absent (now null) or that is written directly is not an indirect
    // object and ends the read.
    node = as<IndirectObject>(frame.kids->elements[frame.next++]);
    if (node == nullptr) throw Error("Page not indirect object");
    parent = frame.node;
  }
}

}  // namespace pdf::reader
