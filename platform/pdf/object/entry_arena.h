#pragma once
// Room for the entries of dictionaries read from the input, cut from large
// blocks. The parser knows a dictionary's size once it has read it, and most
// dictionaries keep that size for good; a block of its own from malloc would
// cost each of them a header and rounding, which over hundreds of thousands of
// small dictionaries is megabytes.

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/pdf/object/object.h"

namespace pdf {

class EntryArena {
 public:
  // Uninitialised room for `count` entries, valid until the arena goes.
  Dictionary::Entry* allocate(std::size_t count);

 private:
  static constexpr std::size_t kBlockEntries = 2048;

  // Raw storage: the dictionaries construct and destroy their entries in it.
  std::vector<std::unique_ptr<std::byte[]>> blocks_;
  std::size_t used_ = kBlockEntries;  // of the last block: none left until one is made
};

}  // namespace pdf
