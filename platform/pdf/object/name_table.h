#pragma once
// The distinct names of a heap. A document repeats a few names (Type, Page,
// Font, ...) hundreds of thousands of times; keeping one Name object for each
// distinct byte string saves an object per use. Names are never changed after
// they are made, so sharing them is invisible to every reader of the model.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/pdf/object/object.h"

namespace pdf {

class NameTable {
 public:
  // The name with these bytes, or nullptr when there is none yet.
  Name* find(std::string_view bytes) const;
  // Adds a name whose bytes are not in the table yet.
  void insert(Name* name);

 private:
  void grow();

  // Open addressing over name pointers; the hash is keyed per process, so a
  // hostile file cannot make its names collide.
  std::vector<Name*> slots_;
  std::size_t count_ = 0;
};

}  // namespace pdf
