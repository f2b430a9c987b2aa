#pragma once
// The cross-reference map: where each object of the input lies. Lookups by
// number are O(1); the next object offset after a position is O(log n).

#include <cstdint>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

namespace pdf::reader {

struct XrefEntry {
  enum class Kind : std::uint8_t { at_offset, in_object_stream };
  // at_offset: the header's offset; in_object_stream: the stream's number.
  std::int64_t offset_or_stream = 0;
  // at_offset: the generation; in_object_stream: the index (never used).
  // Held in 32 bits, so that an entry takes two words in a map of millions;
  // larger values (the format caps generations at 65,535) are held as the
  // largest, and only ever compared.
  std::int32_t generation_or_index = 0;
  Kind kind = Kind::at_offset;

  XrefEntry() = default;
  XrefEntry(Kind k, std::int64_t offset_or_stream_number, std::int64_t generation_or_stream_index)
      : offset_or_stream(offset_or_stream_number), generation_or_index(saturated(generation_or_stream_index)), kind(k) {}

  std::int64_t generation() const { return kind == Kind::at_offset ? generation_or_index : 0; }

  static std::int32_t saturated(std::int64_t value) {
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<std::int32_t>(value);
  }
};

class XrefMap {
 public:
  const XrefEntry* find(std::int64_t number) const;
  bool empty() const { return size_ == 0; }
  std::size_t size() const { return size_; }
  // Every entry, by ascending number.
  std::vector<std::pair<std::int64_t, XrefEntry>> entries() const;

  // Records by section precedence: the first entry for a number stays,
  // except that an at-offset entry replaces one of lower generation.
  void record_at_offset(std::int64_t number, std::int64_t offset, std::int64_t generation);
  // Records an in-object-stream entry only when the number has no entry.
  void record_in_object_stream(std::int64_t number, std::int64_t stream, std::int64_t index);
  // Sets an entry unconditionally.
  void put(std::int64_t number, const XrefEntry& entry);

  // Gives back the room the vector of numbers grew into past the highest
  // one recorded (it grows by doubling while the map is loaded).
  void shrink_to_fit();

  // The smallest at-offset offset greater than position, or 0 when none.
  std::int64_t next_object_offset(std::int64_t position) const;

 private:
  // Object numbers run densely from 0 in real files: those are kept in a
  // vector indexed by number. A number far past the entries recorded so far
  // (a hostile subsection start) goes to a hash map instead, so no count or
  // number from the file sizes the vector beyond a small multiple of the
  // entries actually present.
  // A number without an entry has this kind in the vector.
  static constexpr auto kAbsent = static_cast<XrefEntry::Kind>(0xFF);
  XrefEntry* find_mutable(std::int64_t number);
  bool fits_dense(std::int64_t number);
  void offsets_changed();

  std::vector<XrefEntry> dense_;
  std::unordered_map<std::int64_t, XrefEntry> sparse_;
  std::size_t size_ = 0;

  // The at-offset offsets, for next_object_offset. Streams are read (and ask
  // for it) after the map is complete in most files, so a sorted vector is
  // built on demand; a map that keeps changing between queries switches to
  // a multiset kept up to date, which bounds the rebuilds.
  mutable std::vector<std::int64_t> sorted_offsets_;
  mutable bool sorted_valid_ = true;
  mutable int rebuilds_ = 0;
  mutable std::optional<std::multiset<std::int64_t>> live_offsets_;
};

}  // namespace pdf::reader
