#pragma once
// A set of objects by identity for the walks over an input: open addressing
// over a flat table, so that walking millions of objects stays a few memory
// touches per object instead of one allocation per node.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pdf::reader {

class IdentitySet {
 public:
  // True when the pointer was not in the set and has been added.
  bool insert(const void* pointer) {
    if ((size_ + 1) * 4 > slots_.size() * 3) grow();
    std::size_t i = slot_of(pointer);
    while (slots_[i] != nullptr) {
      if (slots_[i] == pointer) return false;
      i = (i + 1) & (slots_.size() - 1);
    }
    slots_[i] = pointer;
    ++size_;
    return true;
  }

  bool contains(const void* pointer) const {
    if (slots_.empty()) return false;
    for (std::size_t i = slot_of(pointer); slots_[i] != nullptr; i = (i + 1) & (slots_.size() - 1))
      if (slots_[i] == pointer) return true;
    return false;
  }

  std::size_t size() const { return size_; }

 private:
  std::size_t slot_of(const void* pointer) const {
    // Fibonacci hashing of the address; the low bits are alignment.
    const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(pointer));
    return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> 32) & (slots_.size() - 1);
  }

  void grow() {
    std::vector<const void*> old = std::move(slots_);
    slots_.assign(old.empty() ? 64 : old.size() * 2, nullptr);
    size_ = 0;
    for (const void* p : old)
      if (p != nullptr) insert(p);
  }

  std::vector<const void*> slots_;
  std::size_t size_ = 0;
};

}  // namespace pdf::reader
