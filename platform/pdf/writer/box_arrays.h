#pragma once
// The box arrays that the page rebuild writes. Nearly every page of a document
// has the boxes of the page before it, so a box equal to one of the last few
// made gets that same array instead of a new array of four reals: a direct
// array may stand in several dictionaries (it is written in each of them
// alike), and nothing changes a box array once it is made.

#include <array>
#include <cstddef>

#include "platform/pdf/model/page.h"
#include "platform/pdf/object/heap.h"

namespace pdf::writer {

class BoxArrays {
 public:
  // An array of the box's four numbers as reals, in the rectangle's order.
  Array* array_for(const model::Rectangle& box, Heap& heap);

 private:
  static constexpr std::size_t kKept = 4;
  struct Made {
    model::Rectangle box;
    Array* array = nullptr;
  };
  std::array<Made, kKept> made_{};
  std::size_t next_ = 0;  // the place the next new array takes
};

}  // namespace pdf::writer
