#include "platform/pdf/reader/resolution_walk.h"

#include <vector>

#include "platform/pdf/object/error.h"

namespace pdf::reader {

Object* ResolutionWalk::enter(Object* object) {
  // Indirect objects and streams lead on to one value each; follow them here
  // rather than through the stack.
  // Values that hold nothing are not recorded: the set stays as small as the
  // number of containers.
  for (;;) {
    if (object == nullptr) return nullptr;
    const Kind kind = object->kind();
    if (kind == Kind::reference) throw Error("Reader tracing a reference!");
    if (kind != Kind::indirect_object && kind != Kind::stream && kind != Kind::array && kind != Kind::dictionary)
      return nullptr;
    if (object->resolution_walked()) return nullptr;
    object->mark_resolution_walked();
    if (kind == Kind::indirect_object) {
      object = static_cast<IndirectObject*>(object)->body;
    } else if (kind == Kind::stream) {
      object = static_cast<Stream*>(object)->dictionary;
    } else {
      return object;
    }
  }
}

void ResolutionWalk::walk(Object* start) {
  struct Frame {
    Object* container;
    std::size_t next;
  };
  std::vector<Frame> stack;
  if (Object* container = enter(start)) stack.push_back({container, 0});

  while (!stack.empty()) {
    Frame& frame = stack.back();
    Object* value = nullptr;
    if (auto* dictionary = as<Dictionary>(frame.container)) {
      while (frame.next < dictionary->slot_count() && dictionary->slot(frame.next).value == nullptr) ++frame.next;
      if (frame.next == dictionary->slot_count()) {
        stack.pop_back();
        continue;
      }
      const std::size_t slot = frame.next++;
      value = dictionary->slot(slot).value;
      if (auto* reference = as<Reference>(value)) {
        value = context_.follow(reference);
        // An unresolved reference stays where it is; a replaced one is held
        // nowhere else.
        if (value != nullptr) {
          dictionary->set_slot_value(slot, value);
          context_.heap().release_reference(reference);
        }
      }
    } else {
      auto& elements = static_cast<Array*>(frame.container)->elements;
      if (frame.next == elements.size()) {
        stack.pop_back();
        continue;
      }
      Object*& element = elements[frame.next++];
      if (auto* reference = as<Reference>(element)) {
        element = context_.follow(reference);
        context_.heap().release_reference(reference);
      }
      value = element;
    }
    // `frame` may dangle once the stack grows.
    if (Object* container = enter(value)) stack.push_back({container, 0});
  }
}

}  // namespace pdf::reader
