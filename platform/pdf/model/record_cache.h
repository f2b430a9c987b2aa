#pragma once
// Records made once per input object. Real documents name the same colour
// spaces and functions from every page; each object is read, checked and
// decoded once, and every later meeting gets the same record. An object met
// again while its own record is being made contains itself.

#include <deque>
#include <unordered_map>

#include "platform/pdf/object/error.h"
#include "platform/pdf/object/object.h"

namespace pdf::model {

template <class Record>
class RecordCache {
 public:
  // The record made from `object`, or nullptr when none is made yet. Throws
  // pdf::Error(cycle_text) while the record of `object` is being made.
  Record* find(const Object* object, const char* cycle_text) const {
    const auto it = by_object_.find(object);
    if (it == by_object_.end()) return nullptr;
    if (it->second == nullptr) throw Error(cycle_text);
    return it->second;
  }
  // Marks `object` as being read.
  void start(const Object* object) { by_object_.emplace(object, nullptr); }
  // Keeps the finished record of `object`.
  Record* keep(const Object* object, Record&& record) {
    Record* kept = &records_.emplace_back(std::move(record));
    by_object_[object] = kept;
    return kept;
  }

 private:
  std::deque<Record> records_;
  std::unordered_map<const Object*, Record*> by_object_;  // nullptr: being read
};

// Nesting is bounded by the depth at which a record is met plus the height of
// what lies below it, so a record met again deeper down (from the cache) is
// refused exactly where reading it afresh would have been.
inline void check_nesting(int depth, int height, int limit, const char* too_deep_text) {
  if (depth + height - 1 > limit) throw Error(too_deep_text);
}

}  // namespace pdf::model
