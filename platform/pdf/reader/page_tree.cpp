#include "platform/pdf/reader/page_tree.h"

#include "platform/pdf/reader/identity_set.h"
#include <vector>

#include "platform/pdf/model/page_reading.h"
#include "platform/pdf/object/error.h"

namespace pdf::reader {
namespace {

const Array& kids_of(Dictionary& node) {
  Object* kids = node.get("Kids");
  if (auto* array = as<Array>(kids)) return *array;
  if (auto* holder = as<IndirectObject>(kids)) {
    if (auto* array = as<Array>(holder->body)) return *array;
    throw Error("Invalid Kids indirect object");
  }
  throw Error("Invalid Kids object");
}

}  // namespace

void read_page_tree(model::ReadContext& context, ResolutionWalk& walk, IndirectObject* root,
                    std::deque<model::Page>& pages) {
  struct Frame {
    IndirectObject* node;
    const Array* kids;
    std::size_t next;
  };
  IdentitySet visited;
  std::vector<Frame> stack;

  IndirectObject* node = root;
  IndirectObject* parent = nullptr;
  for (;;) {
    if (node != nullptr && visited.insert(node)) {
      auto* dictionary = as<Dictionary>(node->body);
      if (dictionary == nullptr) throw Error("Node not a dictionary");
      const auto* type = as<Name>(dictionary->get("Type"));
      if (type == nullptr) throw Error("Node missing Type (Required)");
      if (type->bytes == "Page") {
        model::Page page = model::read_page(context, *dictionary);
        page.page_object = node;
        if (parent != nullptr) context.set_parent(*dictionary, parent);
        pages.push_back(std::move(page));
      } else if (type->bytes == "Pages") {
        if (parent != nullptr) context.set_parent(*dictionary, parent);
        walk.walk(node);
        stack.push_back({node, &kids_of(*dictionary), 0});
      } else {
        throw Error("Table of content containing non Page/Pages object!");
      }
    }
    node = nullptr;
    if (stack.empty()) return;
    Frame& frame = stack.back();
    if (frame.next == frame.kids->elements.size()) {
      stack.pop_back();
      continue;
    }
    node = as<IndirectObject>(frame.kids->elements[frame.next++]);
    if (node == nullptr) throw Error("Page not indirect object");
    parent = frame.node;
  }
}

}  // namespace pdf::reader
