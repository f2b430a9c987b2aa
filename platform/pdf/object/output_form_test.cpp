/*
 * Checks the two serialisations of objects built on a Heap: output_form, the bytes the writer puts
 * into the document, and text_form, the form that error texts embed. Reals are checked for
 * six-digit half-to-even rounding with no exponent, integers across the whole int64 range, and
 * names and literal strings for exactly which bytes get escaped. Containers are checked for their
 * separators and for indirect objects and streams written by output position, or as null when they
 * have none.
 */
#include "platform/pdf/object/output_form.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/pdf/object/heap.h"

namespace pdf {
namespace {

using namespace std::string_literals;

// One real and the exact bytes its output form must be.
struct RealCase {
  double value;
  const char* written;
};

TEST(OutputFormTest, RealsRoundHalfEvenToSixDigitsWithoutExponent) {
  // 0.0078125 is 2^-7, held exactly, so its seventh decimal 5 is a true tie and the sixth digit
  // stays at the even 2; 0.0234375 (3/128) is also a tie, and its 7 goes up to the even 8.
  const RealCase cases[] = {
      {0.0078125, "0.007812"},  // exactly halfway: to the even digit
      {0.0234375, "0.023438"},
      {1.0 / 3.0, "0.333333"},
      {2.0 / 3.0, "0.666667"},
      {0.1, "0.100000"},
      {612.0, "612.000000"},
      {-0.5, "-0.500000"},
      {-0.0, "-0.000000"},
      {-0.0000004, "-0.000000"},  // rounds to zero, keeps its sign
      {0.0000005, "0.000000"},    // the double lies just below the halfway point
      {1e20, "100000000000000000000.000000"},
      {123456789.1234565, "123456789.123456"},  // held as ...12345649: below the halfway point
  };
  // A fresh Heap per case; the value is streamed after the check so that a failure names it.
  for (const auto& c : cases) {
    Heap heap;
    EXPECT_EQ(output_form(heap.real(c.value)), c.written) << c.value;
  }
}

TEST(OutputFormTest, LargestRealIsWrittenWithAllItsDigits) {
  Heap heap;
  // DBL_MAX in "%.6f" has 309 digits before the point plus ".000000", so 316 bytes, which fits
  // append_real's 400-byte buffer.
  const std::string written = output_form(heap.real(DBL_MAX));
  EXPECT_EQ(written.size(), 309u + 7u);
  EXPECT_EQ(written.substr(0, 6), "179769");
  EXPECT_EQ(written.substr(written.size() - 7), ".000000");
  // No 'e' anywhere shows that no exponent form was used.
  EXPECT_EQ(written.find('e'), std::string::npos);
}

// The int64 extremes are 20 characters at most ("-9223372036854775808"), within append_integer's
// 24-byte buffer.
TEST(OutputFormTest, Integers) {
  Heap heap;
  EXPECT_EQ(output_form(heap.integer(0)), "0");
  EXPECT_EQ(output_form(heap.integer(612)), "612");
  EXPECT_EQ(output_form(heap.integer(-17)), "-17");
  EXPECT_EQ(output_form(heap.integer(std::numeric_limits<std::int64_t>::min())), "-9223372036854775808");
  EXPECT_EQ(output_form(heap.integer(std::numeric_limits<std::int64_t>::max())), "9223372036854775807");
}

// std::string fields, filled from "s" literals, keep embedded NUL bytes that a char pointer would
// cut off.
struct BytesCase {
  std::string bytes;
  std::string written;
};

// Bytes below 0x21 or above 0x7E and the eleven delimiters, '#' among them, become '#' plus two
// lowercase hex digits; an empty name is just "/".
TEST(OutputFormTest, NamesEscapeDelimitersAndNonPrintingBytesInLowerCaseHex) {
  const BytesCase cases[] = {
      {"Type", "/Type"},
      {"A B", "/A#20B"},
      {"a/b", "/a#2fb"},
      {"1.3", "/1.3"},
      {"#", "/#23"},
      {"\xE9", "/#e9"},
      {"", "/"},
      {"%()<>[]{}", "/#25#28#29#3c#3e#5b#5d#7b#7d"},
      {"\x00\x1F\x7F\xFF"s, "/#00#1f#7f#ff"},
      {"!~", "/!~"},  // 21 and 7E are the last bytes written as they are
  };
  for (const auto& c : cases) {
    Heap heap;
    EXPECT_EQ(output_form(heap.name(c.bytes)), c.written);
  }
  Heap heap;
  // 200 bytes are written whole: append_name sets no length limit.
  const std::string long_name(200, 'N');
  EXPECT_EQ(output_form(heap.name(long_name)), "/" + long_name);
}

// Only the eight bytes of string_escape get a backslash; NUL, other control bytes and high bytes
// pass raw, and parentheses are escaped even when balanced.
TEST(OutputFormTest, StringsUseTheEightEscapesAndNothingElse) {
  const BytesCase cases[] = {
      {"a\r\n(", "(a\\r\\n\\()"},
      {"\n\r\t\b\f()\\", "(\\n\\r\\t\\b\\f\\(\\)\\\\)"},
      {"\x00\xFF"s, "(\x00\xFF)"s},
      {"\x01\x0B\x1B\x7F\x80", "(\x01\x0B\x1B\x7F\x80)"},  // other control bytes raw, no octal
      {")(", "(\\)\\()"},                                   // escaped whether balanced or not
      {"", "()"},
  };
  for (const auto& c : cases) {
    Heap heap;
    EXPECT_EQ(output_form(heap.string(c.bytes)), c.written);
  }
}

TEST(OutputFormTest, ContainersAndObjectsAsValues) {
  Heap heap;
  EXPECT_EQ(output_form(heap.null()), "null");
  EXPECT_EQ(output_form(heap.boolean(true)), "true");
  EXPECT_EQ(output_form(heap.boolean(false)), "false");
  EXPECT_EQ(output_form(heap.array()), "[]");
  EXPECT_EQ(output_form(heap.dictionary()), "<<>>");
  EXPECT_EQ(output_form(heap.reference(12, 0)), "12 0 R");
  // Reference numbers are written as stored, even a negative one; append_value does no range
  // check.
  EXPECT_EQ(output_form(heap.reference(-1, 65535)), "-1 65535 R");

  Array* nested = heap.array({heap.array({heap.integer(1), heap.integer(2)}), heap.name("A")});
  // Array elements are separated by single spaces, and nested arrays recurse.
  EXPECT_EQ(output_form(nested), "[[1 2] /A]");

  // An object of the document is written as its output number and generation 0,
  // whatever numbers it had in the input.
  IndirectObject* page = heap.indirect(12, 3, heap.dictionary());
  // Setting output_position replaces the input numbers 12 3 (and 40 1 below); the generation
  // written is 0.
  page->output_position = 5;
  Stream* contents = heap.stream(40, 1, heap.dictionary(), "q Q");
  contents->output_position = 9;
  EXPECT_EQ(output_form(page), "5 0 R");
  EXPECT_EQ(output_form(contents), "9 0 R");

  Dictionary* pages = heap.dictionary();
  pages->set("Type", heap.name("Pages"));
  pages->set("Kids", heap.array({page}));
  pages->set("Count", heap.integer(1));
  // Each key is a name followed by a space and its value, with no separator between entries, since
  // each key's '/' ends the value before it; entries come out in the order they were set.
  EXPECT_EQ(output_form(pages), "<</Type /Pages/Kids [5 0 R]/Count 1>>");

  // One that is not written has no number: a value naming it is written null,
  // in a dictionary entry and in an array alike.
  Dictionary* refused = heap.dictionary();
  // Objects whose output_position was never set keep 0, and append_object_as_value writes them as
  // null.
  refused->set("Parent", heap.indirect(9, 0, heap.array({heap.integer(1)})));
  refused->set("Annots", heap.array({heap.indirect(0, 0, heap.dictionary()), page}));
  refused->set("Thumb", heap.stream(41, 0, heap.dictionary(), ""));
  EXPECT_EQ(output_form(refused), "<</Parent null/Annots [null 5 0 R]/Thumb null>>");

  Dictionary* box = heap.dictionary();
  box->set("A B", heap.array({heap.real(0), heap.integer(0), heap.real(612), heap.string("x")}));
  // Real 0 prints "0.000000" and integer 0 prints "0", so the two kinds stay apart in the output.
  EXPECT_EQ(output_form(box), "<</A#20B [0.000000 0 612.000000 (x)]>>");
}

// Text forms escape nothing, put ", " between array elements, quote dictionary keys and put ", "
// after every entry, the last one included.
TEST(OutputFormTest, TextForms) {
  Heap heap;
  EXPECT_EQ(text_form(heap.null()), "null");
  EXPECT_EQ(text_form(heap.boolean(false)), "false");
  EXPECT_EQ(text_form(heap.integer(-17)), "-17");
  // A real has no text case of its own and falls through to the output form.
  EXPECT_EQ(text_form(heap.real(0.5)), "0.500000");
  EXPECT_EQ(text_form(heap.string("Hello (world)\n")), "Hello (world)\n");
  EXPECT_EQ(text_form(heap.name("A B")), "A B");
  EXPECT_EQ(text_form(heap.array({heap.integer(1), heap.integer(2), heap.name("Catalog")})), "[1, 2, Catalog]");
  EXPECT_EQ(text_form(heap.array()), "[]");
  EXPECT_EQ(text_form(heap.reference(12, 0)), "Ref(12 0)");

  Dictionary* pages = heap.dictionary();
  pages->set("Type", heap.name("Pages"));
  pages->set("Count", heap.integer(0));
  EXPECT_EQ(text_form(pages), "Dict(\"Type\": Pages, \"Count\": 0, )");
  EXPECT_EQ(text_form(heap.dictionary()), "Dict()");

  // Text forms name the input's numbers, not output positions.
  IndirectObject* object = heap.indirect(7, 2, heap.integer(1));
  object->output_position = 30;
  // The text form names the input number 7, not output position 30.
  EXPECT_EQ(text_form(object), "IObject:7");
  Dictionary* stream_dictionary = heap.dictionary();
  stream_dictionary->set("Length", heap.integer(10));
  Stream* stream = heap.stream(9, 0, stream_dictionary, "0123456789");
  // A stream's text form is its number and the text form of its dictionary; its data is left out.
  EXPECT_EQ(text_form(stream), "Object stream 9: Dict(\"Length\": 10, )");
  EXPECT_EQ(text_form(heap.dictionary()), "Dict()");
  EXPECT_EQ(text_form(heap.array({heap.array({heap.null()}), pages})),
            "[[null], Dict(\"Type\": Pages, \"Count\": 0, )]");
}

}  // namespace
}  // namespace pdf
