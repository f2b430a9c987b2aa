#pragma once
// The objects read so far, by object number. Numbers run densely from 0 in
// real files, so a vector indexed by number holds them; numbers beyond the
// vector's reach (sized from the cross-reference map, never from a number
// alone) go to a hash map.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/pdf/object/object.h"

namespace pdf::reader {

class ObjectCache {
 public:
  // Lets the vector cover numbers below `count` (from the map's size).
  void reserve(std::size_t count) {
    if (count > dense_.size()) dense_.resize(count, nullptr);
  }
  Object* find(std::int64_t number) const {
    if (in_dense(number)) return dense_[static_cast<std::size_t>(number)];
    auto found = sparse_.find(number);
    return found == sparse_.end() ? nullptr : found->second;
  }
  void put(std::int64_t number, Object* object) {
    if (in_dense(number)) {
      dense_[static_cast<std::size_t>(number)] = object;
    } else {
      sparse_[number] = object;
    }
  }
  void clear() {
    std::fill(dense_.begin(), dense_.end(), nullptr);
    sparse_.clear();
  }

 private:
  bool in_dense(std::int64_t number) const {
    return number >= 0 && static_cast<std::uint64_t>(number) < dense_.size();
  }
  std::vector<Object*> dense_;
  std::unordered_map<std::int64_t, Object*> sparse_;
};

}  // namespace pdf::reader
