#include "platform/pdf/reader/xref_map.h"

namespace pdf::reader {

void XrefMap::forget_offset(const XrefEntry& entry) {
  if (entry.kind != XrefEntry::Kind::at_offset) return;
  auto found = offsets_.find(entry.offset_or_stream);
  if (found != offsets_.end()) offsets_.erase(found);
}

void XrefMap::put(std::int64_t number, const XrefEntry& entry) {
  auto [slot, inserted] = entries_.try_emplace(number, entry);
  if (!inserted) {
    forget_offset(slot->second);
    slot->second = entry;
  }
  if (entry.kind == XrefEntry::Kind::at_offset) offsets_.insert(entry.offset_or_stream);
}

void XrefMap::record_at_offset(std::int64_t number, std::int64_t offset, std::int64_t generation) {
  const XrefEntry* existing = find(number);
  if (existing != nullptr && existing->generation() >= generation) return;
  put(number, {XrefEntry::Kind::at_offset, offset, generation});
}

void XrefMap::record_in_object_stream(std::int64_t number, std::int64_t stream, std::int64_t index) {
  if (find(number) != nullptr) return;
  put(number, {XrefEntry::Kind::in_object_stream, stream, index});
}

std::int64_t XrefMap::next_object_offset(std::int64_t position) const {
  auto next = offsets_.upper_bound(position);
  return next == offsets_.end() ? 0 : *next;
}

}  // namespace pdf::reader
