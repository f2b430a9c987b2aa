/*
 * Keeps one cross-reference entry per object number: numbers near the recorded count go in a
 * vector indexed by number, and negative or far ones go in an unordered hash map, with size_
 * counting both. The two record methods apply precedence and then call put. put writes the entry,
 * grows the vector through fits_dense and keeps the offset index current. next_object_offset
 * answers from a sorted vector rebuilt after changes or, once rebuilds pass kSortedRebuildLimit,
 * from a multiset that put updates on each write.
 */
#include "platform/pdf/reader/xref_map.h"

#include <algorithm>

namespace pdf::reader {

namespace {

// Rebuilds of the sorted offsets a map may make before it keeps a multiset.
constexpr int kSortedRebuildLimit = 8;
// The dense vector covers numbers up to this many more than twice the entries.
constexpr std::int64_t kDenseSlack = 4096;

}  // namespace

// fits_dense moves every number the vector covers out of sparse_, so only numbers past the vector
// are looked up in the hash map; a kAbsent slot means no entry.
const XrefEntry* XrefMap::find(std::int64_t number) const {
  if (number >= 0 && static_cast<std::uint64_t>(number) < dense_.size()) {
    const XrefEntry& entry = dense_[static_cast<std::size_t>(number)];
    return entry.kind != kAbsent ? &entry : nullptr;
  }
  auto found = sparse_.find(number);
  return found == sparse_.end() ? nullptr : &found->second;
}

XrefEntry* XrefMap::find_mutable(std::int64_t number) { return const_cast<XrefEntry*>(find(number)); }

// Growth doubles, reaches at least number + 1 and never passes 2 * size_ + kDenseSlack. With size_
// 10 and 16 slots, number 100 gives max(32, 101) = 101 slots; number 5000 reaches the cap of 4116
// and goes to the hash map.
bool XrefMap::fits_dense(std::int64_t number) {
  if (number < 0) return false;
  if (static_cast<std::uint64_t>(number) < dense_.size()) return true;
  if (number >= static_cast<std::int64_t>(2 * size_) + kDenseSlack) return false;
  std::size_t grown = std::max<std::size_t>(dense_.size() * 2, static_cast<std::size_t>(number) + 1);
  grown = std::min<std::size_t>(grown, 2 * size_ + kDenseSlack);
  dense_.resize(grown, XrefEntry{kAbsent, 0, 0});
  // Numbers the vector now covers move out of the hash map.
  for (auto it = sparse_.begin(); it != sparse_.end();) {
    if (it->first >= 0 && static_cast<std::uint64_t>(it->first) < dense_.size()) {
      dense_[static_cast<std::size_t>(it->first)] = it->second;
      it = sparse_.erase(it);
    } else {
      ++it;
    }
  }
  return true;
}

void XrefMap::shrink_to_fit() {
  // Only trailing kAbsent slots go, so every vector entry stays; hash map numbers lie past the old
  // end and so past the new one.
  std::size_t used = dense_.size();
  while (used > 0 && dense_[used - 1].kind == kAbsent) --used;
  dense_.resize(used);
  dense_.shrink_to_fit();
}

std::vector<std::pair<std::int64_t, XrefEntry>> XrefMap::entries() const {
  std::vector<std::pair<std::int64_t, XrefEntry>> all;
  all.reserve(size_);
  for (std::size_t number = 0; number < dense_.size(); ++number) {
    if (dense_[number].kind != kAbsent) all.emplace_back(static_cast<std::int64_t>(number), dense_[number]);
  }
  for (const auto& [number, entry] : sparse_) all.emplace_back(number, entry);
  // The hash map is unordered and holds the negative numbers, so the merged list needs this sort.
  std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return all;
}

void XrefMap::offsets_changed() { sorted_valid_ = false; }

void XrefMap::put(std::int64_t number, const XrefEntry& entry) {
  XrefEntry* existing = find_mutable(number);
  if (existing != nullptr) {
    // One copy is erased, by iterator, so another number at the same offset keeps its own.
    if (live_offsets_ && existing->kind == XrefEntry::Kind::at_offset) {
      auto found = live_offsets_->find(existing->offset_or_stream);
      if (found != live_offsets_->end()) live_offsets_->erase(found);
    }
    *existing = entry;
  } else if (fits_dense(number)) {
    dense_[static_cast<std::size_t>(number)] = entry;
    ++size_;
  } else {
    sparse_.emplace(number, entry);
    ++size_;
  }
  if (live_offsets_) {
    if (entry.kind == XrefEntry::Kind::at_offset) live_offsets_->insert(entry.offset_or_stream);
  } else {
    offsets_changed();
  }
}

void XrefMap::record_at_offset(std::int64_t number, std::int64_t offset, std::int64_t generation) {
  const XrefEntry* existing = find(number);
  // Only a strictly higher saturated generation replaces. Since generation() is 0 for an
  // in-object-stream entry, an at-offset entry of generation 1 or more replaces one, while
  // generation 0 does not.
  if (existing != nullptr && existing->generation() >= XrefEntry::saturated(generation)) return;
  put(number, {XrefEntry::Kind::at_offset, offset, generation});
}

void XrefMap::record_in_object_stream(std::int64_t number, std::int64_t stream, std::int64_t index) {
  if (find(number) != nullptr) return;
  put(number, {XrefEntry::Kind::in_object_stream, stream, index});
}

std::int64_t XrefMap::next_object_offset(std::int64_t position) const {
  if (live_offsets_) {
    auto next = live_offsets_->upper_bound(position);
    // upper_bound skips an offset equal to position.
    return next == live_offsets_->end() ? 0 : *next;
  }
  if (!sorted_valid_) {
    std::vector<std::int64_t> offsets;
    offsets.reserve(size_);
    for (const XrefEntry& entry : dense_) {
      if (entry.kind == XrefEntry::Kind::at_offset) offsets.push_back(entry.offset_or_stream);
    }
    for (const auto& [number, entry] : sparse_) {
      if (entry.kind == XrefEntry::Kind::at_offset) offsets.push_back(entry.offset_or_stream);
    }
    // The ninth rebuild switches to the multiset, and the call repeats through that branch; put
    // keeps the multiset current from then on.
    if (++rebuilds_ > kSortedRebuildLimit) {
      live_offsets_.emplace(offsets.begin(), offsets.end());
      std::vector<std::int64_t>().swap(sorted_offsets_);  // its room goes too
      return next_object_offset(position);
    }
    std::sort(offsets.begin(), offsets.end());
    sorted_offsets_ = std::move(offsets);
    sorted_valid_ = true;
  }
  auto next = std::upper_bound(sorted_offsets_.begin(), sorted_offsets_.end(), position);
  return next == sorted_offsets_.end() ? 0 : *next;
}

}  // namespace pdf::reader
