#include "platform/pdf/writer/gathering.h"

#include <cstddef>
#include <string>
#include <vector>

#include "platform/pdf/object/error.h"

namespace pdf::writer {
namespace {

// A direct array or dictionary whose entries are being visited, and the
// position of the next one (element index or dictionary slot).
struct Frame {
  Object* container;
  std::size_t next;
};

class Gathering {
 public:
  explicit Gathering(Document& document) : document_(document) {}

  void run(Object* start) {
    visit(start);
    while (!stack_.empty()) {
      Frame& top = stack_.back();
      Object* value = nullptr;
      Dictionary* parent_holder = nullptr;
      if (auto* array = as<Array>(top.container)) {
        if (top.next < array->elements.size()) value = array->elements[top.next++];
        if (top.next >= array->elements.size()) stack_.pop_back();
      } else {
        auto* dictionary = static_cast<Dictionary*>(top.container);
        while (top.next < dictionary->slot_count() && value == nullptr) {
          const Dictionary::Entry& entry = dictionary->slot(top.next++);
          value = entry.value;
          if (value != nullptr && entry.key == "Parent") parent_holder = dictionary;
        }
        // Leaving a finished frame before descending keeps chains that end
        // each container from growing the stack.
        if (top.next >= dictionary->slot_count()) stack_.pop_back();
      }
      if (parent_holder != nullptr) {
        note_parent(*parent_holder, value);
      } else {
        visit(value);
      }
    }
  }

 private:
  // Appends what the value is, when it is an object of its own, and queues
  // the direct container that the value is or holds.
  void visit(Object* value) {
    while (value != nullptr) {
      switch (value->kind()) {
        case Kind::reference:
          throw Error("Reference not allowed");
        case Kind::indirect_object:
          if (!document_.append(value)) return;
          value = static_cast<IndirectObject*>(value)->body;
          break;
        case Kind::stream:
          // The stream's data is not examined; only its dictionary leads on.
          if (!document_.append(value)) return;
          value = static_cast<Stream*>(value)->dictionary;
          break;
        case Kind::array:
        case Kind::dictionary:
          stack_.push_back(Frame{value, 0});
          return;
        default:
          return;
      }
    }
  }

  void note_parent(Dictionary& dictionary, Object* parent) {
    if (is(parent, Kind::null)) return;
    if (!document_.listed(parent)) document_.pending_parents().push_back(&dictionary);
    if (const auto* reference = as<Reference>(parent)) {
      throw Error("Parent is a reference object - Cannot be in writer (needs to be resolved) - Ref(" +
                  std::to_string(reference->number) + " " + std::to_string(reference->generation) + ")");
    }
  }

  Document& document_;
  std::vector<Frame> stack_;
};

}  // namespace

void gather(Document& document, Object* start) { Gathering(document).run(start); }

}  // namespace pdf::writer
