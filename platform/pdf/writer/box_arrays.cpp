/*
 * Returns one shared array of four reals for a page box, checking the last kKept arrays made
 * before making a new one. The saved arrays form a ring: each new array overwrites the slot at
 * next_, which then advances modulo kKept.
 */
#include "platform/pdf/writer/box_arrays.h"

#include <bit>
#include <cstdint>

namespace pdf::writer {
namespace {

// Equal as written: compared bit for bit, so 0 and -0 stay apart.
bool same_bits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

// Bit comparison tells 0 and -0 apart, so a box with -0 gets its own array, written as it reads.
bool same_box(const model::Rectangle& a, const model::Rectangle& b) {
  return same_bits(a.llx, b.llx) && same_bits(a.lly, b.lly) && same_bits(a.urx, b.urx) && same_bits(a.ury, b.ury);
}

}  // namespace

Array* BoxArrays::array_for(const model::Rectangle& box, Heap& heap) {
  for (const Made& made : made_) {
    // Slots that were never filled hold a null array and are skipped.
    if (made.array != nullptr && same_box(made.box, box)) return made.array;
  }
  Array* array = heap.array({heap.real(box.llx), heap.real(box.lly), heap.real(box.urx), heap.real(box.ury)});
  made_[next_] = Made{box, array};
  // With kKept at 4, the fifth distinct box overwrites slot 0, the oldest array made.
  next_ = (next_ + 1) % kKept;
  return array;
}

}  // namespace pdf::writer
