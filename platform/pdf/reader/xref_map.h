#pragma once
// The cross-reference map: where each object of the input lies. Lookups by
// number are O(1); the next object offset after a position is O(log n).

#include <cstdint>
#include <set>
#include <unordered_map>
#include <vector>

namespace pdf::reader {

struct XrefEntry {
  enum class Kind : std::uint8_t { at_offset, in_object_stream };
  Kind kind = Kind::at_offset;
  // at_offset: the header's offset; in_object_stream: the stream's number.
  std::int64_t offset_or_stream = 0;
  // at_offset: the generation; in_object_stream: the index (never used).
  std::int64_t generation_or_index = 0;

  std::int64_t generation() const { return kind == Kind::at_offset ? generation_or_index : 0; }
};

class XrefMap {
 public:
  const XrefEntry* find(std::int64_t number) const {
    auto found = entries_.find(number);
    return found == entries_.end() ? nullptr : &found->second;
  }
  bool empty() const { return entries_.empty(); }
  std::size_t size() const { return entries_.size(); }
  const std::unordered_map<std::int64_t, XrefEntry>& entries() const { return entries_; }

  // Records by section precedence: the first entry for a number stays,
  // except that an at-offset entry replaces one of lower generation.
  void record_at_offset(std::int64_t number, std::int64_t offset, std::int64_t generation);
  // Records an in-object-stream entry only when the number has no entry.
  void record_in_object_stream(std::int64_t number, std::int64_t stream, std::int64_t index);
  // Sets an entry unconditionally.
  void put(std::int64_t number, const XrefEntry& entry);

  // The smallest at-offset offset greater than position, or 0 when none.
  std::int64_t next_object_offset(std::int64_t position) const;

 private:
  void forget_offset(const XrefEntry& entry);
  std::unordered_map<std::int64_t, XrefEntry> entries_;
  std::multiset<std::int64_t> offsets_;
};

}  // namespace pdf::reader
