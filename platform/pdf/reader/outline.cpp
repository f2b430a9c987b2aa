#include "platform/pdf/reader/outline.h"

#include <string>
#include "platform/pdf/reader/identity_set.h"
#include <vector>

#include "platform/pdf/model/values.h"
#include "platform/pdf/object/error.h"

namespace pdf::reader {
namespace {

class OutlineBuilder {
 public:
  OutlineBuilder(model::ReadContext& context, ResolutionWalk& walk, Outline& outline)
      : context_(context), walk_(walk), outline_(outline) {}

  // Builds the tree in reading order: a node, then its children, then its
  // next siblings. The stack holds the items whose Next is still to be read
  // once their children are done, so long chains and deep nesting cost heap,
  // not call stack.
  void build(IndirectObject* root) {
    std::vector<OutlineNode*> awaiting_next;
    Object* current = root;
    OutlineNode* parent = nullptr;
    OutlineNode* previous = nullptr;
    for (;;) {
      OutlineNode* node = make_node(current, parent, previous);
      if (Object* first = untaken(node_dictionary(node)->get("First"))) {
        awaiting_next.push_back(node);
        current = first;
        parent = node;
        previous = nullptr;
        continue;
      }
      // The node has no children: go on with the nearest next sibling,
      // closing the chains that end on the way up.
      for (;;) {
        Object* next = node->is_item ? untaken(node_dictionary(node)->get("Next")) : nullptr;
        if (next != nullptr) {
          current = next;
          parent = node->parent;
          previous = node;
          break;
        }
        if (node->parent != nullptr) node->parent->last = node;
        if (awaiting_next.empty()) return;
        node = awaiting_next.back();
        awaiting_next.pop_back();
      }
    }
  }

 private:
  static Dictionary* node_dictionary(const OutlineNode* node) { return static_cast<Dictionary*>(node->object->body); }

  // The followed value of a First or Next entry, or nullptr when the entry
  // is absent, null, or leads to an object already taken as a node.
  Object* untaken(Object* entry) {
    if (entry == nullptr) return nullptr;
    Object* followed = context_.follow(entry);
    if (is(followed, Kind::null)) return nullptr;
    if (taken_.contains(followed)) return nullptr;
    return followed;
  }

  OutlineNode* make_node(Object* value, OutlineNode* parent, OutlineNode* previous) {
    auto* object = as<IndirectObject>(value);
    if (object == nullptr) throw Error("Outline container not an indirect object " + std::string(kind_word(value->kind())));
    taken_.insert(object);
    auto* dictionary = as<Dictionary>(object->body);
    if (dictionary == nullptr) throw Error("Not a dictionary object");

    OutlineNode& node = outline_.nodes.emplace_back();
    node.object = object;
    node.parent = parent;
    if (dictionary->contains("Title")) {
      node.is_item = true;
      node.previous = previous;
      if (previous != nullptr) previous->next = &node;
      read_item(*dictionary, node);
    } else if (Object* count = dictionary->get("Count")) {
      node.count = model::integer_from_number(count);
    }
    if (parent != nullptr && parent->first == nullptr) parent->first = &node;
    return &node;
  }

  void read_item(const Dictionary& dictionary, OutlineNode& node) {
    Object* title = context_.follow(dictionary.get("Title"));
    node.title = as<String>(resolve_direct(title));
    if (node.title == nullptr) throw Error("Title not a string (" + std::string(kind_word(title->kind())) + ")");
    if (Object* count = dictionary.get("Count")) {
      const auto* integer = as<Integer>(count);
      if (integer == nullptr) throw Error("Count not an integer (" + std::string(kind_word(count->kind())) + ")");
      node.count = integer->value;
    }
    if (Object* destination = dictionary.get("Dest")) {
      node.destination = context_.follow(destination);
      walk_.walk(node.destination);
    }
    if (Object* action = dictionary.get("A")) {
      node.action = context_.follow(action);
      walk_.walk(node.action);
    }
    if (Object* color = dictionary.get("C")) node.color = context_.follow(color);
    if (Object* flags = dictionary.get("F")) node.flags = context_.follow(flags);
  }

  model::ReadContext& context_;
  ResolutionWalk& walk_;
  Outline& outline_;
  IdentitySet taken_;
};

}  // namespace

std::optional<Outline> read_outline(model::ReadContext& context, ResolutionWalk& walk, const Dictionary& catalog) {
  Object* entry = catalog.get("Outlines");
  if (entry == nullptr) return std::nullopt;
  Object* followed = context.follow(entry);
  if (is(followed, Kind::null)) return std::nullopt;
  auto* root = as<IndirectObject>(followed);
  if (root == nullptr) throw Error("Outline root should be an indirect object");
  if (as<Dictionary>(root->body) == nullptr) throw Error("Outline indirect object should contain a dictionary");

  Outline outline;
  OutlineBuilder(context, walk, outline).build(root);
  return outline;
}

}  // namespace pdf::reader
