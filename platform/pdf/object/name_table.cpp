/*
 * Holds Name pointers in an open-addressed, linearly probed table whose slot count is a power of
 * two, so a mask replaces the modulo. find stops at the first empty slot or at a name with equal
 * bytes. insert grows first to stay at most half full and never checks for an equal name; Heap
 * calls find before add_name for that. grow rehashes into twice the slots, starting from 64.
 */
#include "platform/pdf/object/name_table.h"

#include "platform/pdf/object/key_hash.h"

namespace pdf {

Name* NameTable::find(std::string_view bytes) const {
  if (slots_.empty()) return nullptr;
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t probe = key_hash(bytes) & mask;; probe = (probe + 1) & mask) {
    Name* name = slots_[probe];
    if (name == nullptr || name->bytes == bytes) return name;
  }
}

void NameTable::insert(Name* name) {
  // At most half full, so every probe sequence ends at an empty slot soon.
  if ((count_ + 1) * 2 > slots_.size()) grow();
  const std::size_t mask = slots_.size() - 1;
  std::size_t probe = key_hash(name->bytes) & mask;
  while (slots_[probe] != nullptr) probe = (probe + 1) & mask;
  slots_[probe] = name;
  ++count_;
}

void NameTable::grow() {
  std::vector<Name*> old = std::move(slots_);
  slots_.assign(old.empty() ? 64 : old.size() * 2, nullptr);
  const std::size_t mask = slots_.size() - 1;
  for (Name* name : old) {
    if (name == nullptr) continue;
    std::size_t probe = key_hash(name->bytes) & mask;
    while (slots_[probe] != nullptr) probe = (probe + 1) & mask;
    slots_[probe] = name;
  }
}

}  // namespace pdf
