// Dates, rectangles and numbers read as integers.

#include <gtest/gtest.h>

#include <limits>

#include "platform/pdf/model/values.h"
#include "platform/pdf/object/error.h"
#include "platform/pdf/object/heap.h"

namespace pdf::model {
namespace {

// Runs the call and hands back the text of the pdf::Error it throws, or "no error" when it
// returns, so a test compares exact messages; other exceptions propagate.
std::string error_of(auto&& call) {
  try {
    call();
  } catch (const Error& error) {
    return error.text();
  }
  return "no error";
}

TEST(Date, FieldsAndOffsets) {
  struct Case {
    std::string text;
    Date date;
  };
  // Fields run year, month, day, hour, minute, second, sign, offset hours, offset minutes; a date
  // with no sign reads as '+', and one with no offset reads as 0 and 0.
  const Case cases[] = {
      {"D:20240131235959+01'00'", {2024, 1, 31, 23, 59, 59, '+', 1, 0}},
      {"D:20240131235959Z", {2024, 1, 31, 23, 59, 59, 'Z', 0, 0}},
      {"D:20240131235959-0530", {2024, 1, 31, 23, 59, 59, '-', 5, 30}},
      {"D:20240131235959", {2024, 1, 31, 23, 59, 59, '+', 0, 0}},
      {"D:20240131235959 +01'00'", {2024, 1, 31, 23, 59, 59, '+', 0, 0}},  // the blank ends it
      {"D:2024013123595905'30", {2024, 1, 31, 23, 59, 59, '+', 5, 30}},     // no sign
      {"Saved D : 20241399999999", {2024, 13, 99, 99, 99, 99, '+', 0, 0}},  // no range checks
      {"DD:x D:\t20000101000000-", {2000, 1, 1, 0, 0, 0, '-', 0, 0}},       // the first D that fits
  };
  for (const Case& c : cases) {
    const Date d = read_date(c.text);
    // std::tie compares the nine fields at once, and the streamed text names a failing case.
    EXPECT_EQ(std::tie(d.year, d.month, d.day, d.hour, d.minute, d.second, d.offset_sign, d.offset_hours,
                       d.offset_minutes),
              std::tie(c.date.year, c.date.month, c.date.day, c.date.hour, c.date.minute, c.date.second,
                       c.date.offset_sign, c.date.offset_hours, c.date.offset_minutes))
        << c.text;
  }
}

TEST(Date, TextWithoutDateIsRefused) {
  // Dashes, thirteen digits, a lower-case d and empty text each lack the D and fourteen digits the
  // reader needs; the message repeats the text whole.
  for (std::string text : {"2024-01-31", "D:2024013123595", "d:20240131235959", ""})
    EXPECT_EQ(error_of([&] { read_date(text); }), "Invalid date string (" + text + ")");
}

TEST(Rectangle, NumbersInTheirOrder) {
  Heap heap;
  Array* integers = heap.array({heap.integer(612), heap.integer(792), heap.real(0.5), heap.integer(-1)});
  const Rectangle r = read_rectangle(*integers);
  // 612 and 792 land in llx and lly as given: the corners are not reordered, and 0.5 and -1 pass
  // unchanged.
  EXPECT_EQ(r.llx, 612.0);
  EXPECT_EQ(r.lly, 792.0);
  EXPECT_EQ(r.urx, 0.5);
  EXPECT_EQ(r.ury, -1.0);

  Array* three = heap.array({heap.integer(0), heap.integer(0), heap.integer(1)});
  Array* five = heap.array({heap.integer(0), heap.integer(0), heap.integer(1), heap.integer(1), heap.integer(1)});
  EXPECT_EQ(error_of([&] { read_rectangle(*three); }), "Invalid rectangle array, len != 4");
  EXPECT_EQ(error_of([&] { read_rectangle(*five); }), "Invalid rectangle array, len != 4");
  // A string, a reference, a null and an indirect object in second place are each refused; neither
  // the reference nor the indirect object's 7 is looked through.
  for (Object* bad : {static_cast<Object*>(heap.string("1")), static_cast<Object*>(heap.reference(3, 0)),
                      static_cast<Object*>(heap.null()),
                      static_cast<Object*>(heap.indirect(3, 0, heap.integer(7)))}) {
    Array* array = heap.array({heap.integer(0), bad, heap.integer(1), heap.integer(1)});
    EXPECT_EQ(error_of([&] { read_rectangle(*array); }), "Not a number");
  }
}

TEST(IntegerFromNumber, TruncatesRealsAndRefusesTheRest) {
  Heap heap;
  EXPECT_EQ(integer_from_number(heap.real(3.9)), 3);
  EXPECT_EQ(integer_from_number(heap.real(-3.9)), -3);
  EXPECT_EQ(integer_from_number(heap.integer(7)), 7);
  // 1e300 lies far past either end of the 64-bit range, so each sign saturates at its end.
  EXPECT_EQ(integer_from_number(heap.real(1e300)), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(integer_from_number(heap.real(-1e300)), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(integer_from_number(heap.real(std::numeric_limits<double>::quiet_NaN())), 0);
  EXPECT_EQ(error_of([&] { integer_from_number(heap.name("7")); }), "Not a number");
  // Only a direct Integer or Real counts: the indirect wrapper around 7 is refused.
  EXPECT_EQ(error_of([&] { integer_from_number(heap.indirect(1, 0, heap.integer(7))); }), "Not a number");
}

}  // namespace
}  // namespace pdf::model
