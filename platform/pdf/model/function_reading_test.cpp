// Tint transforms of Separation and DeviceN colour spaces: the functions of
// each type accepted and refused, the first failing check deciding; the
// calculator program's parsing; loops and deep nesting.

#include <gtest/gtest.h>

#include <span>
#include <string>

#include "platform/pdf/reader/text_object_source_for_tests.h"

namespace pdf::model {
namespace {

using testing::Objects;
using testing::open_error;

// A catalog (1), a root node (2) listing page 3, whose resources hold the
// given colour-space dictionary, and the given objects.
Objects with_color_spaces(const std::string& color_spaces, Objects more) {
  // The catalog, root node and page take objects 1 to 3, so each case's own objects start at 4.
  more.emplace(1, "<</Pages 2 0 R>>");
  more.emplace(2, "<</Type/Pages/Kids[3 0 R]/Count 1>>");
  more.emplace(3, "<</Type/Page/Parent 2 0 R/Resources<</ColorSpace " + color_spaces + ">> >>");
  return more;
}

// The open's error text for a document whose one colour space, CS0, is
// `space`.
std::string open_error_with(const std::string& space, const Objects& more) {
  // The space becomes the single entry of the ColorSpace dictionary. For example,
  // "[/Separation/Spot/DeviceGray 4 0 R]" becomes "<</CS0 [/Separation/Spot/DeviceGray 4 0 R]>>".
  return open_error(with_color_spaces("<</CS0 " + space + ">>", more));
}

// A tint transform with the objects it uses, and the open's error text
// ("opened" when it is accepted).
struct Case {
  // The tint transform's text as it stands in the colour-space array: a direct object, or a
  // reference such as "4 0 R" into `more`.
  std::string function;
  Objects more;
  std::string text;
};

// Each case's function as the tint transform of a Separation, or of a DeviceN.
void expect_open_texts(std::span<const Case> cases, const std::string& head = "[/Separation/Spot/DeviceGray ") {
  // Every case is checked even after a failure, and a failure prints the function and its extra
  // objects so the broken case can be found.
  for (const Case& c : cases) {
    std::string objects;
    for (const auto& [number, body] : c.more) objects += " " + std::to_string(number) + ": " + body;
    // The head is closed with the function and a bracket. For example, the default head with
    // kExponential gives "[/Separation/Spot/DeviceGray <</FunctionType 2/Domain[0 1]/N 1>>]".
    EXPECT_EQ(open_error_with(head + c.function + "]", c.more), c.text) << c.function << objects;
  }
}

const std::string kRequired = "Required attribute missing or invalid";
// The smallest exponential function that reading accepts: one Domain pair and an integer N, with
// no Range, C0 or C1.
const std::string kExponential = "<</FunctionType 2/Domain[0 1]/N 1>>";

// Object 4: a function stream of the given type, dictionary entries and data.
Objects stream_function(int type, const std::string& entries, const std::string& data = "", Objects more = {}) {
  // The stream is always object 4, so cases name it as "4 0 R".
  more.emplace(4, "stream <</FunctionType " + std::to_string(type) + entries + ">>\n" + data);
  return more;
}
Objects sampled(const std::string& entries, Objects more = {}) {
  // The two data bytes are only decoded and stored, so they serve any Size and BitsPerSample a
  // case gives.
  return stream_function(0, entries, "ab", std::move(more));
}
// The Domain is valid and no Range is given, so only the program bytes decide the outcome.
Objects calculator(const std::string& program) { return stream_function(4, "/Domain[0 1]", program); }

TEST(Functions, TypeAndKindDecideTheReader) {
  // A FunctionType that is missing, real or a reference fails before the type is compared. A type
  // on the wrong kind of object gives "Invalid function type". A direct non-dictionary such as
  // /Identity, null or an array gives "Type error", while the same value behind a reference gives
  // "Invalid parameter or missing".
  const Case cases[] = {
      {kExponential, {}, "opened"},
      {"4 0 R", {{4, kExponential}}, "opened"},
      {"4 0 R", calculator("{ 1 }"), "opened"},
      {"<</FunctionType 2.0/Domain[0 1]/N 1>>", {}, "Invalid parameter or missing"},
      {"<</Domain[0 1]/N 1>>", {}, "Invalid parameter or missing"},
      {"<</FunctionType 4 0 R/Domain[0 1]/N 1>>", {{4, "2"}}, "Invalid parameter or missing"},
      {"4 0 R", {{4, "stream <</FunctionType 2.0/Domain[0 1]>>"}}, "Invalid parameter or missing"},
      {"4 0 R", {{4, "stream <</Domain[0 1]>>"}}, "Invalid parameter or missing"},
      {"4 0 R", {{4, "[/Foo]"}}, "Invalid parameter or missing"},
      {"4 0 R", {{4, "5"}}, "Invalid parameter or missing"},
      {"4 0 R", {{4, ""}}, "Invalid parameter or missing"},
      {"<</FunctionType 1/Domain[0 1]>>", {}, "Invalid function type"},
      {"<</FunctionType 0/Domain[0 1]/Range[0 1]/Size[2]/BitsPerSample 8>>", {}, "Invalid function type"},
      {"<</FunctionType 4/Domain[0 1]>>", {}, "Invalid function type"},
      {"4 0 R", {{4, "<</FunctionType 4/Domain[0 1]>>"}}, "Invalid function type"},
      {"4 0 R", stream_function(2, "/Domain[0 1]/N 1"), "Invalid function type"},
      {"4 0 R", stream_function(3, "/Domain[0 1]/Functions[]/Bounds[]/Encode[]"), "Invalid function type"},
      {"4 0 R", stream_function(5, ""), "Invalid function type"},
      {"[" + kExponential + " " + kExponential + "]", {}, "Type error"},
      {"/Identity", {}, "Type error"},
      {"null", {}, "Type error"},
      {"1", {}, "Type error"},
  };
  expect_open_texts(cases);
}

TEST(Functions, DeviceNTintTransformIsReadAfterTheAlternate) {
  // The same reader runs for a DeviceN tint transform, including errors from calculator parsing.
  const Case cases[] = {
      {kExponential, {}, "opened"},
      {"4 0 R", calculator("{ 1 }"), "opened"},
      {"<</FunctionType 1>>", {}, "Invalid function type"},
      {"5", {}, "Type error"},
      {"4 0 R", calculator("{ (x) }"), "Invalid operand (empty)"},
  };
  // Two colourants with a CMYK alternate.
  expect_open_texts(cases, "[/DeviceN[/A/B]/DeviceCMYK ");
  // The alternate /CalRGB, given as a bare name, is refused before the transform's bad
  // FunctionType is reached. This shows the transform is read after the alternate.
  EXPECT_EQ(open_error_with("[/DeviceN[/A]/CalRGB<</FunctionType 1>>]", {}), "Unknown colorspace");
}

TEST(Functions, Sampled) {
  // One input: a Domain pair, a Range pair and one Size entry, which is everything a sampled
  // function needs before BitsPerSample.
  const std::string one_input = "/Domain[0 1]/Range[0 1]/Size[2]";
  // Each refused case breaks one check with all the checks before it met. For example, "Order 2"
  // wins over "Encode[/X]", and "Encode[0 /X]" wins over the unknown filter /Foo, because the data
  // is decoded last.
  const Case cases[] = {
      {"4 0 R", sampled(one_input + "/BitsPerSample 8"), "opened"},
      {"4 0 R", sampled("/Domain[0 1 0 1]/Range[0 1]/Size[2 2]/BitsPerSample 8"), "opened"},
      {"4 0 R",
       sampled("/Domain 5 0 R/Range 6 0 R/Size[2]/BitsPerSample 7 0 R", {{5, "[0 1]"}, {6, "[0 1]"}, {7, "8"}}),
       "opened"},
      {"4 0 R", sampled(one_input + "/BitsPerSample 12"), "opened"},
      {"4 0 R", sampled(one_input + "/BitsPerSample 24"), "opened"},
      {"4 0 R", sampled(one_input + "/BitsPerSample 32/Order 3/Encode[0 1]/Decode[0 1]"), "opened"},
      // Order, Encode and Decode of another kind are ignored.
      {"4 0 R", sampled(one_input + "/BitsPerSample 8/Order 3.0/Encode 5/Decode/X"), "opened"},
      {"4 0 R", sampled("/Range[0 1]/Size[2]/BitsPerSample 8"), kRequired},
      {"4 0 R", sampled("/Domain 5/Range[0 1]/Size[2]/BitsPerSample 8"), kRequired},
      {"4 0 R", sampled("/Domain[0 1 2]/Range[0]/Size[2]/BitsPerSample 8"), "Invalid domain range"},
      {"4 0 R", sampled("/Domain[0 5 0 R]/Range[0 1]/Size[2]/BitsPerSample 8", {{5, "1"}}), "Type error"},
      {"4 0 R", sampled("/Domain[0 1]/Size[2]/BitsPerSample 8"), kRequired},
      {"4 0 R", sampled("/Domain[0 1]/Range[0]/Size[2 2]/BitsPerSample 8"), "Invalid range"},
      {"4 0 R", sampled("/Domain[0 1]/Range[0 /X]/Size[2]/BitsPerSample 8"), "Type error"},
      {"4 0 R", sampled("/Domain[0 1]/Range[0 1]/BitsPerSample 8"), kRequired},
      {"4 0 R", sampled("/Domain[0 1]/Range[0 1]/Size[2.0]/BitsPerSample 8"), "Type error"},
      {"4 0 R", sampled("/Domain[0 1]/Range[0 1]/Size[2 2]/BitsPerSample 8"), "Range check"},
      {"4 0 R", sampled(one_input), kRequired},
      {"4 0 R", sampled(one_input + "/BitsPerSample 8.0"), kRequired},
      {"4 0 R", sampled(one_input + "/BitsPerSample 3"), "Range check"},
      {"4 0 R", sampled(one_input + "/BitsPerSample 64"), "Range check"},
      {"4 0 R", sampled(one_input + "/BitsPerSample 8/Order 2/Encode[/X]"), "Range check"},
      {"4 0 R", sampled(one_input + "/BitsPerSample 8/Encode[0 /X]/Filter/Foo"), "Type error"},
      {"4 0 R", sampled(one_input + "/BitsPerSample 8/Decode[(x) 1]"), "Type error"},
      {"4 0 R", stream_function(0, one_input + "/BitsPerSample 8/Filter/ASCIIHexDecode", "zz>"),
       "Invalid ascii hex character (z)"},
  };
  expect_open_texts(cases);
}

TEST(Functions, Exponential) {
  // The refused cases follow the reading order: Domain, Range, C0 and C1 element types, the C0 and
  // C1 count match, then N. This is why a bad Range hides the bad C0 and the missing N.
  const Case cases[] = {
      {"<</FunctionType 2/Domain[0 1]/Range[0 1]/C0[0]/C1[1]/N 2.5>>", {}, "opened"},
      {"<</FunctionType 2/Domain 4 0 R/N 5 0 R>>", {{4, "[0 1]"}, {5, "2"}}, "opened"},
      // Range, C0 and C1 of another kind are ignored.
      {"<</FunctionType 2/Domain[0 1]/Range 5/C0 5/C1/X/N 1>>", {}, "opened"},
      {"<</FunctionType 2/N 1>>", {}, kRequired},
      {"<</FunctionType 2/Domain[0]/N 1>>", {}, "Invalid domain range"},
      {"<</FunctionType 2/Domain[0 /X]/N 1>>", {}, "Type error"},
      {"<</FunctionType 2/Domain[0 1]/Range[0]/C0[/X]>>", {}, "Invalid range"},
      {"<</FunctionType 2/Domain[0 1]/C0[0 /X]/N 1>>", {}, "Type error"},
      {"<</FunctionType 2/Domain[0 1]/C1[4 0 R]/N 1>>", {{4, "1"}}, "Type error"},
      {"<</FunctionType 2/Domain[0 1]/C0[0 0 0]>>", {}, "Range check"},
      {"<</FunctionType 2/Domain[0 1]/C0[0]/C1[1 1]/N 1>>", {}, "Range check"},
      {"<</FunctionType 2/Domain[0 1]>>", {}, "Not a number"},
      {"<</FunctionType 2/Domain[0 1]/N/X>>", {}, "Not a number"},
  };
  expect_open_texts(cases);
}

TEST(Functions, Stitching) {
  // `one` is a single sub-function with empty Bounds and one Encode pair. `two` leaves Bounds and
  // Encode to each case.
  const std::string one = "/Functions[" + kExponential + "]/Bounds[]/Encode[0 1]";
  const std::string two = "/Functions[" + kExponential + " " + kExponential + "]";
  // The third accepted case reaches Functions through a reference and mixes a sampled stream
  // (object 4) with an exponential dictionary (object 6). The refused cases break the Domain
  // count, Range parity, Functions, Bounds and Encode in turn. Three functions with one bound, or
  // two functions with one Encode pair, give "Range check".
  const Case cases[] = {
      {"<</FunctionType 3/Domain[0 1]" + one + ">>", {}, "opened"},
      {"<</FunctionType 3/Domain[0 1]" + two + "/Bounds[0.5]/Encode[0 1 0 1]>>", {}, "opened"},
      {"<</FunctionType 3/Domain[0 1]/Functions 5 0 R/Bounds[0.5]/Encode[0 1 1 0]>>",
       sampled("/Domain[0 1]/Range[0 1]/Size[2]/BitsPerSample 8", {{5, "[4 0 R 6 0 R]"}, {6, kExponential}}), "opened"},
      {"<</FunctionType 3/Domain[0 1 2 3]" + one + ">>", {}, "Invalid domain range"},
      {"<</FunctionType 3/Domain[0 1]/Range[0]" + one + ">>", {}, "Invalid range"},
      {"<</FunctionType 3/Domain[0 1]/Bounds[]/Encode[0 1]>>", {}, kRequired},
      {"<</FunctionType 3/Domain[0 1]/Functions 5/Bounds[]/Encode[0 1]>>", {}, kRequired},
      {"<</FunctionType 3/Domain[0 1]/Functions[5]/Bounds[]/Encode[0 1]>>", {}, "Type error"},
      // A sub-function that fails gives its own text, the first in order.
      {"<</FunctionType 3/Domain[0 1]/Functions[" + kExponential +
           "<</FunctionType 2/Domain[0 1]>><</FunctionType 1>>]>>",
       {},
       "Not a number"},
      {"<</FunctionType 3/Domain[0 1]/Functions[" + kExponential + "]/Encode[0 1]>>", {}, kRequired},
      {"<</FunctionType 3/Domain[0 1]/Functions[" + kExponential + "]/Bounds[/X]/Encode[0 1]>>", {}, "Type error"},
      {"<</FunctionType 3/Domain[0 1]/Functions[" + kExponential + " " + kExponential + " " + kExponential +
           "]/Bounds[0.5]/Encode[0 1 0 1 0 1]>>",
       {},
       "Range check"},
      {"<</FunctionType 3/Domain[0 1]" + two + "/Bounds[0.5]>>", {}, kRequired},
      {"<</FunctionType 3/Domain[0 1]" + two + "/Bounds[0.5]/Encode[0 1]>>", {}, "Range check"},
  };
  expect_open_texts(cases);
}

TEST(Functions, Calculator) {
  // Calculator dictionaries are checked before the program. For example, an odd Range beside the
  // unparsable "1 2 add" gives "Invalid range". The ASCIIHex filter is applied before parsing, so
  // its errors come first, and the decoded bytes are what get parsed.
  const Case cases[] = {
      {"4 0 R", stream_function(4, "/Domain[0 1]/Range[0 1]", "{ 2 exch sub }"), "opened"},
      {"4 0 R", stream_function(4, "/Domain[0 1]/Range 5", "{ 1 }"), "opened"},
      {"4 0 R", stream_function(4, "/Domain[0 1]/Filter/ASCIIHexDecode", "7b2031207d>"), "opened"},
      {"4 0 R", stream_function(4, "/Range[0 1]", "{ 1 }"), kRequired},
      {"4 0 R", stream_function(4, "/Domain[0]/Range[0]", "{ 1 }"), "Invalid domain range"},
      {"4 0 R", stream_function(4, "/Domain[0 1]/Range[0]", "1 2 add"), "Invalid range"},
      {"4 0 R", stream_function(4, "/Domain[0 1]/Range[0 /X]", "{ 1 }"), "Type error"},
      {"4 0 R", stream_function(4, "/Domain[0 1]/Filter/ASCIIHexDecode", "7b2x>"), "Invalid ascii hex character (x)"},
      // The decoded bytes are parsed: "{" alone is too short.
      {"4 0 R", stream_function(4, "/Domain[0 1]/Filter/ASCIIHexDecode", "7b>"), "EOF"},
  };
  expect_open_texts(cases);
}

TEST(Functions, CalculatorProgramParsing) {
  struct Program {
    std::string bytes;
    std::string text;
  };
  // The largest 64-bit integer and the smallest are accepted, and 9223372036854775808, one past
  // the largest, is out of range. Nested braces are parsed inside, so a bad number three levels
  // down still fails the open.
  const Program cases[] = {
      {"{ 2 exch sub }", "opened"},
      {"{ 2 exch sub", "opened"},  // a missing } is no error
      {"\n{ 2 exch sub } trailing (", "opened"},
      {"{ {1} {2} ifelse }", "opened"},
      {"{ falsey }", "opened"},  // false, then the word y
      {"{ true false 1.5e-3 -1-2 -x }", "opened"},
      {"{ 9223372036854775807 -9223372036854775808 }", "opened"},
      {"{ 1 (", "opened"},  // a last single byte is not read
      {"{ 1 ( ", "Invalid operand (empty)"},
      {"{ (x) }", "Invalid operand (empty)"},
      {"{ /x }", "Invalid operand (empty)"},
      {"{ 1 % comment\n }", "Invalid operand (empty)"},
      {"{ [1] }", "Invalid operand (empty)"},
      {"", "EOF"},
      {" \t\r\n \f", "EOF"},
      {"{", "EOF"},
      {" {", "EOF"},
      {"1 2 add", "Invalid PS Program not starting with {"},
      {"(x) { 1 }", "Invalid PS Program not starting with {"},
      {"{ 1-2 }", "integer conversion: parsing \"1-2\": invalid syntax"},
      {"{ 1e }", "real conversion: parsing \"1e\": invalid syntax"},
      {"{ 1.2.3 }", "real conversion: parsing \"1.2.3\": invalid syntax"},
      {"{ 99999999999999999999 }", "integer conversion: parsing \"99999999999999999999\": value out of range"},
      {"{ 9223372036854775808 }", "integer conversion: parsing \"9223372036854775808\": value out of range"},
      {"{ 1e999 }", "real conversion: parsing \"1e999\": value out of range"},
      {"{ 1 { 2 { 3-4 } } }", "integer conversion: parsing \"3-4\": invalid syntax"},
  };
  // Every program goes in as the data of object 4 with a valid Domain, so only the parser decides
  // the text.
  for (const Program& c : cases)
    EXPECT_EQ(open_error_with("[/Separation/Spot/DeviceGray 4 0 R]", calculator(c.bytes)), c.text) << c.bytes;
}

// Reading must end on stitching functions that lead back to themselves; a
// function met again beside itself is no loop.
TEST(Functions, FunctionThatContainsItselfIsRefused) {
  // Each case closes this head with its Functions and with Bounds and Encode that fit the count.
  const std::string stitching = "<</FunctionType 3/Domain[0 1]/Functions[";
  // A function naming itself, a two-object cycle 5 to 6 to 5, and a direct stitching dictionary
  // whose child names itself are all refused. Object 5 naming 6 and 4 twice each opens, because a
  // finished record met again is reused and is no loop. Four functions need three bounds and eight
  // Encode numbers.
  const Case cases[] = {
      {"5 0 R", {{5, stitching + "5 0 R]/Bounds[]/Encode[0 1]>>"}}, "Function contains itself"},
      {"5 0 R",
       {{5, stitching + "6 0 R]/Bounds[]/Encode[0 1]>>"}, {6, stitching + "5 0 R]/Bounds[]/Encode[0 1]>>"}},
       "Function contains itself"},
      {stitching + "5 0 R]/Bounds[]/Encode[0 1]>>",
       {{5, stitching + "5 0 R]/Bounds[]/Encode[0 1]>>"}},
       "Function contains itself"},
      {"5 0 R",
       {{5, stitching + "6 0 R 6 0 R 4 0 R 4 0 R]/Bounds[0.2 0.4 0.6]/Encode[0 1 0 1 0 1 0 1]>>"},
        {6, kExponential},
        {4, "stream <</FunctionType 4/Domain[0 1]>>\n{ 1 }"}},
       "opened"},
  };
  expect_open_texts(cases);

  // Two colour spaces that share object 5 as their tint transform open, so a record reused across
  // colour spaces is not taken for a loop.
  EXPECT_EQ(open_error(with_color_spaces("<</CS0[/DeviceN[/A]/DeviceGray 5 0 R]/CS1[/Separation/B/DeviceGray 5 0 R]>>",
                                         {{5, stitching + "6 0 R]/Bounds[]/Encode[0 1]>>"}, {6, kExponential}})),
            "opened");
}

// Stitching functions nested `depth` deep (the outermost counts 1) around an
// exponential one.
std::string nested_function(int depth) {
  // Depth 1 is kExponential alone. Each further level wraps it in a one-child stitching
  // dictionary, so nested_function(3) is two stitching layers around it.
  std::string function = kExponential;
  for (int level = 2; level <= depth; ++level)
    function = "<</FunctionType 3/Domain[0 1]/Functions[" + function + "]/Bounds[]/Encode[0 1]>>";
  return function;
}

TEST(Functions, NestingIsBounded) {
  // The transform counts as depth 1, so 32 is 31 stitching layers plus the exponential function
  // and is the deepest accepted, while 33 is refused. The calculator program allows 100 nested
  // braces and refuses 101.
  const Case cases[] = {
      {nested_function(32), {}, "opened"},
      {nested_function(33), {}, "Function nesting too deep"},
      {"4 0 R", calculator(std::string(100, '{') + std::string(100, '}')), "opened"},
      {"4 0 R", calculator(std::string(101, '{') + std::string(101, '}')), "PS Program nesting too deep"},
      // Unclosed, the last { is the last byte and is not read: 101 of them nest 100 deep.
      {"4 0 R", calculator(std::string(150, '{')), "PS Program nesting too deep"},
  };
  expect_open_texts(cases);
}

}  // namespace
}  // namespace pdf::model
