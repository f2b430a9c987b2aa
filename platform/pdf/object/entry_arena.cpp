#include "platform/pdf/object/entry_arena.h"

#include <utility>

namespace pdf {

namespace {

std::unique_ptr<std::byte[]> raw_block(std::size_t count) {
  // operator new[] aligns for any fundamental type, entries included.
  return std::make_unique_for_overwrite<std::byte[]>(count * sizeof(Dictionary::Entry));
}

Dictionary::Entry* entries_at(const std::unique_ptr<std::byte[]>& block, std::size_t first) {
  return reinterpret_cast<Dictionary::Entry*>(block.get()) + first;
}

}  // namespace

Dictionary::Entry* EntryArena::allocate(std::size_t count) {
  if (count == 0) return nullptr;
  // A large dictionary gets a block of its own, so no block wastes more than
  // a quarter of itself.
  if (count > kBlockEntries / 4) {
    blocks_.push_back(raw_block(count));
    Dictionary::Entry* own = entries_at(blocks_.back(), 0);
    // The block being cut from stays the last one.
    if (blocks_.size() > 1) std::swap(blocks_.back(), blocks_[blocks_.size() - 2]);
    return own;
  }
  if (kBlockEntries - used_ < count) {
    blocks_.push_back(raw_block(kBlockEntries));
    used_ = 0;
  }
  Dictionary::Entry* room = entries_at(blocks_.back(), used_);
  used_ += count;
  return room;
}

}  // namespace pdf
