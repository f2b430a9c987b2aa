// Colour spaces of a page's resources: which are accepted, which refused and
// with which text, the first failing check deciding; loops and deep nesting.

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
Objects with_color_spaces(const std::string& color_spaces, Objects more = {}) {
  // Objects 1, 2 and 3 are added to `more`, so a case's own objects use numbers from 4 up, as
  // every case in this file does.
  more.emplace(1, "<</Pages 2 0 R>>");
  more.emplace(2, "<</Type/Pages/Kids[3 0 R]/Count 1>>");
  // The colour-space text is spliced into the page's Resources exactly as given, so a case may
  // pass a dictionary, a reference such as "4 0 R" or something that is not a dictionary at all.
  more.emplace(3, "<</Type/Page/Parent 2 0 R/Resources<</ColorSpace " + color_spaces + ">> >>");
  return more;
}

// One colour space, the value of the name CS0, with the objects it uses; and
// the open's error text, "opened" when it is accepted.
struct Case {
  // The text that becomes the value of CS0, spliced after "/CS0 ".
  std::string space;
  // The extra objects by number, for the references that `space` or its parts make.
  Objects more;
  // The exact text open_error must return. A wording that differs by a colon or by letter case
  // fails the case.
  std::string text;
};

// Each case is opened as a whole document, so the text compared is whatever error the open reports
// first. The colour-space reading is checked through the open and not by calling the reader
// directly.
void expect_open_texts(std::span<const Case> cases) {
  for (const Case& c : cases) {
    std::string objects;
    // Each extra object is rendered as " number: body" and printed beside the space when the
    // expectation fails, so the failing case can be found among many alike.
    for (const auto& [number, body] : c.more) objects += " " + std::to_string(number) + ": " + body;
    // The space becomes the only entry of the colour-space dictionary, so the first refusal can
    // only come from it.
    EXPECT_EQ(open_error(with_color_spaces("<</CS0 " + c.space + ">>", c.more)), c.text) << c.space << objects;
  }
}

// A tint transform that every reader accepts.
const std::string kTint = "<</FunctionType 2/Domain[0 1]/N 1>>";

// Only the four parameterless family names are accepted as bare names. A reference is followed
// once to a name or an array. Any other kind of object gives "Type error". In an array, a family
// name must stand directly as the first element, and a device family there must have no further
// elements.
TEST(ColorSpaces, NamesArraysAndWhatIsNoColorSpace) {
  const Case cases[] = {
      {"/DeviceGray", {}, "opened"},
      {"/DeviceRGB", {}, "opened"},
      {"/DeviceCMYK", {}, "opened"},
      {"/Pattern", {}, "opened"},
      {"[/DeviceCMYK]", {}, "opened"},
      {"4 0 R", {{4, "/DeviceCMYK"}}, "opened"},
      {"4 0 R", {{4, "[/DeviceGray]"}}, "opened"},
      // Family names that need parameters, and names compared by case.
      {"/CalRGB", {}, "Unknown colorspace"},
      {"/Indexed", {}, "Unknown colorspace"},
      {"/DeviceRgb", {}, "Unknown colorspace"},
      {"4 0 R", {{4, "/Lab"}}, "Unknown colorspace"},
      {"null", {}, "Type error"},
      {"5", {}, "Type error"},
      {"<</N 3>>", {}, "Type error"},
      {"(DeviceRGB)", {}, "Type error"},
      {"9 0 R", {}, "Type error"},  // no object 9: the null object
      {"4 0 R", {{4, "stream <</N 3>>"}}, "Type error"},
      {"4 0 R", {{4, "3"}}, "Type error"},
      {"4 0 R", {{4, "<</N 3>>"}}, "Type error"},
      {"4 0 R", {{4, ""}}, "Type error"},  // an object that holds no value
      {"[]", {}, "Type error"},
      {"[(DeviceRGB)]", {}, "Type error"},
      {"[4 0 R]", {{4, "/DeviceRGB"}}, "Type error"},  // a family name must stand in the array itself
      {"[/Foo]", {}, "Type error"},
      {"[/DeviceRGB /X]", {}, "Type error"},
      {"[/DeviceGray 1]", {}, "Type error"},
  };
  expect_open_texts(cases);
}

// Key order is the order written, not sorted. In the first case B is accepted and A's 5 fails
// before C's unknown name is reached. In the second, B's unknown name fails before A is looked at.
// The later cases reach colour spaces through inherited resources and through the form's default
// resources.
TEST(ColorSpaces, FirstRefusalInKeyOrderAndEveryModelledResourceDictionary) {
  // A whole input for one case, used where the page tree of with_color_spaces does not fit.
  struct Document {
    // A label printed when the case fails.
    const char* what;
    // Every object of the input, the catalog and page tree included.
    Objects objects;
    // The expected open_error text, "opened" when the input is accepted.
    std::string text;
  };
  const Document cases[] = {
      {"a number after a device name", with_color_spaces("<</B/DeviceRGB/A 5/C/CalRGB>>"), "Type error"},
      {"an unknown name before a number", with_color_spaces("<</B/CalRGB/A 5>>"), "Unknown colorspace"},
      {"dictionary in an indirect object", with_color_spaces("4 0 R", {{4, "<</A/DeviceRGB/B/Foo>>"}}),
       "Unknown colorspace"},
      {"inherited resources",
       {{1, "<</Pages 2 0 R>>"},
        {2, "<</Type/Pages/Kids[3 0 R]/Count 1/Resources<</ColorSpace<</CS0[/Lab]>> >> >>"},
        {3, "<</Type/Page/Parent 2 0 R>>"}},
       "Invalid Lab colorspace"},
      {"the form's default resources, which are never written",
       {{1, "<</Pages 2 0 R/AcroForm<</Fields[]/DR<</ColorSpace<</CS0[/CalGray 5]>> >> >> >>"},
        {2, "<</Type/Pages/Kids[]/Count 0>>"}},
       "CalGray dict not a Dictionary object"},
      {"the form's default resources accepted",
       {{1, "<</Pages 2 0 R/AcroForm<</Fields[]/DR<</ColorSpace<</CS0 4 0 R>> >> >> >>"},
        {2, "<</Type/Pages/Kids[]/Count 0>>"},
        {4, "[/CalGray<</WhitePoint[1 1 1]>>]"}},
       "opened"},
      // A page that is the root node is not walked: references stay references.
      {"reference left in place",
       {{1, "<</Pages 2 0 R>>"},
        {2, "<</Type/Page/Count 1/Resources<</ColorSpace<</CS0 4 0 R>> >> >>"},
        {4, "/DeviceRGB"}},
       "Type error"},
      {"reference to a profile left in place",
       {{1, "<</Pages 2 0 R>>"},
        {2, "<</Type/Page/Count 1/Resources<</ColorSpace<</CS0[/ICCBased 4 0 R]>> >> >>"},
        {4, "stream <</N 1>>"}},
       "ICCBased stream invalid"},
  };
  // Each document is opened as given, without with_color_spaces, so cases can lack a page or put
  // the resources elsewhere.
  for (const Document& c : cases) EXPECT_EQ(open_error(c.objects), c.text) << c.what;
}

// CalGray needs exactly two elements, and the second must resolve, through a reference if need be,
// to a dictionary. WhitePoint is required and must hold three numbers, each of which may be a
// reference. BlackPoint is optional, but a present null is refused. The checks run in the order
// WhitePoint, BlackPoint, Gamma, and Gamma must be a single number.
TEST(ColorSpaces, CalGray) {
  const Case cases[] = {
      {"[/CalGray<</WhitePoint[0.9505 1 1.089]>>]", {}, "opened"},
      {"[/CalGray 4 0 R]", {{4, "<</WhitePoint 5 0 R/Gamma 6 0 R>>"}, {5, "[1 1 1]"}, {6, "2.2"}}, "opened"},
      {"[/CalGray<</WhitePoint[4 0 R 1 5 0 R]>>]", {{4, "0.9505"}, {5, "1.089"}}, "opened"},
      {"[/CalGray]", {}, "Invalid CalGray colorspace"},
      {"[/CalGray<</WhitePoint[1 1 1]>> 1]", {}, "Invalid CalGray colorspace"},
      {"[/CalGray 5]", {}, "CalGray dict not a Dictionary object"},
      {"[/CalGray 4 0 R]", {{4, "[1 1 1]"}}, "CalGray dict not a Dictionary object"},
      {"[/CalGray<<>>]", {}, "CalGray: Invalid WhitePoint"},
      {"[/CalGray<</WhitePoint 5/BlackPoint 5>>]", {}, "CalGray: Invalid WhitePoint"},
      {"[/CalGray<</WhitePoint[1 1]>>]", {}, "CalGray: Invalid WhitePoint array"},
      {"[/CalGray<</WhitePoint[1 1 /X]>>]", {}, "Array element not a number"},
      {"[/CalGray<</WhitePoint[1 1 4 0 R]>>]", {{4, "/X"}}, "Array element not a number"},
      {"[/CalGray<</WhitePoint[1 1 1]/BlackPoint null>>]", {}, "CalGray: Invalid BlackPoint"},
      {"[/CalGray<</WhitePoint[1 1 1]/BlackPoint[0 0]/Gamma/X>>]", {}, "CalGray: Invalid BlackPoint array"},
      {"[/CalGray<</WhitePoint[1 1 1]/BlackPoint[0 0 (x)]>>]", {}, "Array element not a number"},
      {"[/CalGray<</WhitePoint[1 1 1]/Gamma/X>>]", {}, "CalGray: gamma not a number"},
      {"[/CalGray<</WhitePoint[1 1 1]/Gamma[1]>>]", {}, "CalGray: gamma not a number"},
  };
  expect_open_texts(cases);
}

// The array length is checked before the dictionary's kind, so two dictionaries give the length
// text. Inside the dictionary the checks run in the order WhitePoint, BlackPoint, Gamma, Matrix.
// Gamma must hold three numbers and Matrix nine, and a wrong count is reported separately from a
// wrong kind.
TEST(ColorSpaces, CalRGB) {
  const Case cases[] = {
      {"[/CalRGB<</WhitePoint[0.9505 1 1.089]/BlackPoint[0 0 0]/Gamma[2.2 2.2 2.2]/Matrix[1 0 0 0 1 0 0 0 1]>>]",
       {},
       "opened"},
      {"[/CalRGB]", {}, "Invalid CalRGB colorspace"},
      {"[/CalRGB<<>> <<>>]", {}, "Invalid CalRGB colorspace"},
      {"[/CalRGB 5]", {}, "CalRGB dict not a Dictionary object"},
      {"[/CalRGB<</Gamma 5>>]", {}, "CalRGB: Invalid WhitePoint"},
      {"[/CalRGB<</WhitePoint[1 1 1 1]>>]", {}, "CalRGB: Invalid WhitePoint array"},
      {"[/CalRGB<</WhitePoint[1 1 1]/BlackPoint 5>>]", {}, "CalRGB: Invalid BlackPoint"},
      {"[/CalRGB<</WhitePoint[1 1 1]/BlackPoint[0]/Gamma 5>>]", {}, "CalRGB: Invalid BlackPoint array"},
      // Unlike CalGray's, the gamma of CalRGB is an array.
      {"[/CalRGB<</WhitePoint[1 1 1]/Gamma 2.2>>]", {}, "CalRGB: Invalid Gamma"},
      {"[/CalRGB<</WhitePoint[1 1 1]/Gamma[1 1]/Matrix 5>>]", {}, "CalRGB: Invalid Gamma array"},
      {"[/CalRGB<</WhitePoint[1 1 1]/Gamma[1 1 /X]>>]", {}, "Array element not a number"},
      {"[/CalRGB<</WhitePoint[1 1 1]/Matrix/Identity>>]", {}, "CalRGB: Invalid Matrix"},
      {"[/CalRGB<</WhitePoint[1 1 1]/Matrix[1 0 0 1 0 0]>>]", {}, "CalRGB: Invalid Matrix array"},
      {"[/CalRGB<</WhitePoint[1 1 1]/Matrix[1 0 0 0 1 0 0 0 true]>>]", {}, "Array element not a number"},
  };
  expect_open_texts(cases);
}

// Lab has its own texts. A non-dictionary second element gives a generic dictionary text, and the
// WhitePoint text has no colon. Range is optional; when present it must be an array ("Lab: Type
// error") of exactly four numbers ("Lab: Range error"). WhitePoint is checked before BlackPoint.
TEST(ColorSpaces, Lab) {
  const Case cases[] = {
      {"[/Lab<</WhitePoint[0.9505 1 1.089]/BlackPoint[0 0 0]/Range[-128 127 -128 127]>>]", {}, "opened"},
      {"[/Lab]", {}, "Invalid Lab colorspace"},
      {"[/Lab<</WhitePoint[1 1 1]>> 1]", {}, "Invalid Lab colorspace"},
      {"[/Lab 5]", {}, "Colorspace dictionary missing or invalid"},
      {"[/Lab<<>>]", {}, "Lab Invalid WhitePoint"},
      {"[/Lab<</WhitePoint[1 1]/BlackPoint 1>>]", {}, "Lab: Invalid WhitePoint array"},
      {"[/Lab<</WhitePoint[1 1 1]/BlackPoint 1>>]", {}, "Lab: Invalid BlackPoint"},
      {"[/Lab<</WhitePoint[1 1 1]/BlackPoint[0 0]>>]", {}, "Lab: Invalid BlackPoint array"},
      {"[/Lab<</WhitePoint[1 1 1]/Range 5>>]", {}, "Lab: Type error"},
      {"[/Lab<</WhitePoint[1 1 1]/Range[-100 100]>>]", {}, "Lab: Range error"},
      {"[/Lab<</WhitePoint[1 1 1]/Range[-100 100 -100 /X]>>]", {}, "Array element not a number"},
  };
  expect_open_texts(cases);
}

// The profile must be a stream reached through a reference. N must be a direct integer: a real or
// a reference to an integer counts as missing. N must be 1, 3 or 4, and it is checked before the
// Alternate. The Alternate is read as a full colour space before Range, and Range before Metadata.
// Metadata is checked before the stream's data is decoded, so decoding errors come last.
TEST(ColorSpaces, ICCBased) {
  // Range, when present, needs twice N numbers: N 3 with four numbers fails, and the ICCBased
  // cases that are accepted use N 1 with [0 1].
  const Case cases[] = {
      {"[/ICCBased 4 0 R]", {{4, "stream <</N 1>>"}}, "opened"},
      {"[/ICCBased 4 0 R]", {{4, "stream <</N 3>>"}}, "opened"},
      {"[/ICCBased 4 0 R]", {{4, "stream <</N 4/Filter/ASCIIHexDecode>>\n616263>"}}, "opened"},
      // Any alternate, whatever its number of components; Range by reference.
      {"[/ICCBased 4 0 R]", {{4, "stream <</N 1/Alternate/DeviceCMYK/Range 5 0 R>>"}, {5, "[0 1]"}}, "opened"},
      {"[/ICCBased 4 0 R]", {{4, "stream <</N 1/Alternate[/Indexed/DeviceRGB 0 <000000>]>>"}}, "opened"},
      {"[/ICCBased 4 0 R]", {{4, "stream <</N 1/Metadata 5 0 R>>"}, {5, "stream <</Type/Metadata>>"}}, "opened"},
      {"[/ICCBased]", {}, "Invalid ICCBased colorspace"},
      {"[/ICCBased 4 0 R 4 0 R]", {{4, "stream <</N 1>>"}}, "Invalid ICCBased colorspace"},
      {"[/ICCBased<</N 1>>]", {}, "ICCBased stream invalid"},
      {"[/ICCBased 4 0 R]", {{4, "<</N 1>>"}}, "ICCBased stream invalid"},
      {"[/ICCBased 4 0 R]", {{4, "stream <<>>"}}, "ICCBased missing N from stream dict"},
      {"[/ICCBased 4 0 R]", {{4, "stream <</N 3.0>>"}}, "ICCBased missing N from stream dict"},
      {"[/ICCBased 4 0 R]", {{4, "stream <</N 5 0 R>>"}, {5, "3"}}, "ICCBased missing N from stream dict"},
      {"[/ICCBased 4 0 R]", {{4, "stream <</N 2/Alternate/Foo>>"}}, "ICCBased colorspace invalid N (not 1,3,4)"},
      {"[/ICCBased 4 0 R]", {{4, "stream <</N 0>>"}}, "ICCBased colorspace invalid N (not 1,3,4)"},
      {"[/ICCBased 4 0 R]", {{4, "stream <</N 1/Alternate/Foo/Range 5>>"}}, "Unknown colorspace"},
      {"[/ICCBased 4 0 R]",
       {{4, "stream <</N 1/Alternate 5 0 R>>"}, {5, "[/CalGray 1]"}},
       "CalGray dict not a Dictionary object"},
      {"[/ICCBased 4 0 R]", {{4, "stream <</N 1/Range 5/Metadata 1>>"}}, "ICCBased Range not an array"},
      {"[/ICCBased 4 0 R]", {{4, "stream <</N 3/Range[0 1 0 1]>>"}}, "ICCBased Range wrong number of elements"},
      {"[/ICCBased 4 0 R]", {{4, "stream <</N 3/Range[0 1 /X 1 0 1]>>"}}, "Array element not a number"},
      {"[/ICCBased 4 0 R]", {{4, "stream <</N 1/Metadata<<>>/Filter/Foo>>"}}, "ICCBased Metadata not a stream"},
      {"[/ICCBased 4 0 R]",
       {{4, "stream <</N 1/Metadata 5 0 R>>"}, {5, "<</Type/Metadata>>"}},
       "ICCBased Metadata not a stream"},
      // The profile is decoded while the input is opened.
      {"[/ICCBased 4 0 R]", {{4, "stream <</N 1/Filter/ASCIIHexDecode>>\n61zz>"}}, "Invalid ascii hex character (z)"},
      {"[/ICCBased 4 0 R]", {{4, "stream <</N 1/Filter/Foo>>\nab"}}, "Unsupported encoding method (Foo)"},
  };
  expect_open_texts(cases);
}

// A Pattern array has one or two elements. The second is read as a full colour space, so its own
// refusal text passes through unchanged, and a number or an empty object gives "Type error".
TEST(ColorSpaces, PatternArrays) {
  const Case cases[] = {
      {"[/Pattern]", {}, "opened"},
      {"[/Pattern/DeviceRGB]", {}, "opened"},
      {"[/Pattern 4 0 R]", {{4, "[/CalGray<</WhitePoint[1 1 1]>>]"}}, "opened"},
      {"[/Pattern/DeviceRGB/X]", {}, "Invalid Pattern CS array"},
      {"[/Pattern/Foo]", {}, "Unknown colorspace"},
      {"[/Pattern 5]", {}, "Type error"},
      {"[/Pattern 4 0 R]", {{4, ""}}, "Type error"},
      {"[/Pattern 4 0 R]", {{4, "[/CalRGB<<>>]"}}, "CalRGB: Invalid WhitePoint"},
  };
  expect_open_texts(cases);
}

// The checks run in this order. First the length must be exactly four. Then the base must not be
// of the Pattern or Indexed family, whether named, in an array or behind a reference. Then the
// base is read. Then hival must be a direct number, truncated and then required to lie in 0..255.
// Last comes the table: a string, or a stream that is decoded while opening.
TEST(ColorSpaces, Indexed) {
  // The table may be a direct string, a string behind a reference, or a stream behind a reference.
  const Case cases[] = {
      {"[/Indexed/DeviceRGB 1(abcdef)]", {}, "opened"},
      {"[/Indexed[/CalGray<</WhitePoint[1 1 1]>>]0 <00>]", {}, "opened"},
      {"[/Indexed 4 0 R 1 5 0 R]", {{4, "[/DeviceN[/A]/DeviceGray " + kTint + "]"}, {5, "(ab)"}}, "opened"},
      {"[/Indexed/DeviceRGB 1 4 0 R]", {{4, "stream <</Filter/ASCIIHexDecode>>\n616263>"}}, "opened"},
      // A table shorter than the components times hival + 1 is accepted.
      {"[/Indexed/DeviceRGB 255 <00>]", {}, "opened"},
      // The hival is truncated toward zero: 255 and 0.
      {"[/Indexed/DeviceRGB 255.9 <00>]", {}, "opened"},
      {"[/Indexed/DeviceRGB -0.5 <00>]", {}, "opened"},
      {"[/Indexed/DeviceRGB 1]", {}, "Indexed CS: invalid array length"},
      {"[/Indexed/DeviceRGB 1(ab)1]", {}, "Indexed CS: invalid array length"},
      {"[/Indexed/Pattern 1 <00>]", {}, "Range check error"},
      {"[/Indexed[/Pattern]1 <00>]", {}, "Range check error"},
      {"[/Indexed[/Pattern/DeviceRGB]1 <00>]", {}, "Range check error"},
      {"[/Indexed[/Indexed/DeviceRGB 0 <00>]1 <00>]", {}, "Range check error"},
      {"[/Indexed 4 0 R 1 <00>]", {{4, "/Pattern"}}, "Range check error"},
      {"[/Indexed 4 0 R 1 <00>]", {{4, "[/Indexed/DeviceRGB 0 <00>]"}}, "Range check error"},
      // The base's family is looked at before the base is read.
      {"[/Indexed[/Indexed]1 <00>]", {}, "Range check error"},
      {"[/Indexed/Foo 256 5]", {}, "Unknown colorspace"},
      {"[/Indexed[/DeviceRGB/X]1 <00>]", {}, "Type error"},
      {"[/Indexed[/CalGray 5]1 <00>]", {}, "CalGray dict not a Dictionary object"},
      {"[/Indexed/DeviceRGB/X 5]", {}, "Not a number"},
      {"[/Indexed/DeviceRGB 4 0 R <00>]", {{4, "1"}}, "Not a number"},
      {"[/Indexed/DeviceRGB 256 5]", {}, "Indexed CS: Invalid hival"},
      {"[/Indexed/DeviceRGB -1 <00>]", {}, "Indexed CS: Invalid hival"},
      {"[/Indexed/DeviceRGB 1 5]", {}, "Indexed CS: Invalid table format"},
      {"[/Indexed/DeviceRGB 1[0 0 0]]", {}, "Indexed CS: Invalid table format"},
      {"[/Indexed/DeviceRGB 1 4 0 R]", {{4, "5"}}, "Indexed CS: Invalid table format"},
      {"[/Indexed/DeviceRGB 1 4 0 R]",
       {{4, "stream <</Filter/ASCIIHexDecode>>\nxy>"}},
       "Invalid ascii hex character (x)"},
  };
  expect_open_texts(cases);
}

// After the length check the colorant must be a direct name; a reference to a name is refused. The
// alternate may be any readable family, Pattern and Indexed included. The tint transform goes to
// the function reader, and a plain number gives "Type error".
TEST(ColorSpaces, Separation) {
  const Case cases[] = {
      {"[/Separation/Spot/DeviceCMYK " + kTint + "]", {}, "opened"},
      {"[/Separation/Spot/Pattern " + kTint + "]", {}, "opened"},
      {"[/Separation/Spot[/Indexed/DeviceRGB 0 <000000>]4 0 R]", {{4, kTint}}, "opened"},
      {"[/Separation/Spot/DeviceCMYK]", {}, "Separation CS: Incorrect array length"},
      {"[/Separation/Spot/DeviceCMYK " + kTint + " 1]", {}, "Separation CS: Incorrect array length"},
      {"[/Separation(Spot)/DeviceCMYK " + kTint + "]", {}, "Separation CS: Invalid colorant name"},
      {"[/Separation 4 0 R/DeviceCMYK " + kTint + "]", {{4, "/Spot"}}, "Separation CS: Invalid colorant name"},
      {"[/Separation/Spot/Foo 5]", {}, "Unknown colorspace"},
      {"[/Separation/Spot/DeviceCMYK 5]", {}, "Type error"},
  };
  expect_open_texts(cases);
}

// DeviceN takes four or five elements. The names must be an array, directly or through a
// reference, though its elements are not examined. The tint transform is read before the optional
// fifth element. That element must resolve to a dictionary, not an array or a stream. A Subtype in
// it must resolve to a name, and a null Subtype is refused; the other keys are not checked.
TEST(ColorSpaces, DeviceN) {
  const Case cases[] = {
      {"[/DeviceN[/Cyan/Spot]/DeviceCMYK " + kTint + "]", {}, "opened"},
      {"[/DeviceN 4 0 R/DeviceCMYK " + kTint + "]", {{4, "[/Spot]"}}, "opened"},
      {"[/DeviceN[1(x)null]/DeviceCMYK " + kTint + "]", {}, "opened"},  // the names are not tested
      {"[/DeviceN[/Spot]/DeviceCMYK " + kTint + "<<>>]", {}, "opened"},
      {"[/DeviceN[/Spot]/DeviceCMYK " + kTint + " 4 0 R]", {{4, "<</Subtype/NChannel>>"}}, "opened"},
      {"[/DeviceN[/Spot]/DeviceCMYK " + kTint + "<</Subtype 4 0 R>>]", {{4, "/NChannel"}}, "opened"},
      {"[/DeviceN[/Spot]/DeviceCMYK " + kTint + "<</Colorants 5/Process(x)/MixingHints[]>>]", {}, "opened"},
      {"[/DeviceN[/Spot]/DeviceCMYK]", {}, "DeviceN CS: Incorrect array length"},
      {"[/DeviceN[/Spot]/DeviceCMYK " + kTint + "<<>> 1]", {}, "DeviceN CS: Incorrect array length"},
      {"[/DeviceN/Spot/Foo 5]", {}, "DeviceN CS: Invalid names array"},
      {"[/DeviceN 4 0 R/DeviceCMYK " + kTint + "]", {{4, "/Spot"}}, "DeviceN CS: Invalid names array"},
      {"[/DeviceN[/Spot]/Foo 5]", {}, "Unknown colorspace"},
      {"[/DeviceN[/Spot]/DeviceCMYK<</FunctionType 1>> 5]", {}, "Invalid function type"},
      {"[/DeviceN[/Spot]/DeviceCMYK " + kTint + " 5]", {}, "Type error"},
      {"[/DeviceN[/Spot]/DeviceCMYK " + kTint + " 4 0 R]", {{4, "[/A]"}}, "Type error"},
      {"[/DeviceN[/Spot]/DeviceCMYK " + kTint + " 4 0 R]", {{4, "stream <<>>"}}, "Type error"},
      {"[/DeviceN[/Spot]/DeviceCMYK " + kTint + "<</Subtype(NChannel)>>]", {}, "Type error"},
      {"[/DeviceN[/Spot]/DeviceCMYK " + kTint + "<</Subtype null>>]", {}, "Type error"},
  };
  expect_open_texts(cases);
}

// Reading must end on input whose colour spaces lead back to themselves.
TEST(ColorSpaces, ColorSpaceThatContainsItselfIsRefused) {
  // A loop is refused whichever family closes it: an ICCBased alternate, an Indexed base through a
  // profile, a Separation alternate, or DeviceN through Separation. Each gives the same text.
  const Case cases[] = {
      {"[/ICCBased 4 0 R]", {{4, "stream <</N 1/Alternate[/ICCBased 4 0 R]>>"}}, "Colorspace contains itself"},
      {"5 0 R",
       {{5, "[/Indexed[/ICCBased 4 0 R]1 <00>]"}, {4, "stream <</N 1/Alternate 5 0 R>>"}},
       "Colorspace contains itself"},
      {"5 0 R", {{5, "[/Separation/Spot 5 0 R " + kTint + "]"}}, "Colorspace contains itself"},
      {"5 0 R",
       {{5, "[/DeviceN[/A]6 0 R " + kTint + "]"}, {6, "[/Separation/A 5 0 R " + kTint + "]"}},
       "Colorspace contains itself"},
      // Pattern resolves its underlying space before reading it.
      {"5 0 R", {{5, "[/Pattern 5 0 R]"}}, "Colorspace contains itself"},
      // An Indexed base of the Indexed family is refused before it is read.
      {"5 0 R", {{5, "[/Indexed 5 0 R 1 <00>]"}}, "Range check error"},
  };
  // After these loops, the check that follows reuses object 5 four times at depth 1 and as the
  // component of Pattern, Indexed and Separation. Meeting one space twice side by side is
  // accepted, so only a space found inside itself is refused.
  expect_open_texts(cases);

  // One colour space met again beside itself, not inside itself.
  EXPECT_EQ(
      open_error(with_color_spaces(
          "<</CS0 5 0 R/CS1[/Pattern 5 0 R]/CS2[/Indexed 5 0 R 0 <00>]"
          "/CS3[/Separation/S 5 0 R " +
              kTint + "]>>",
          {{5, "[/ICCBased 4 0 R]"}, {4, "stream <</N 1/Alternate 6 0 R>>"}, {6, "[/CalGray<</WhitePoint[1 1 1]>>]"}})),
      "opened");
}

// Colour spaces nested `depth` deep (the outermost counts 1), mixing the
// families that hold another colour space; the innermost is DeviceRGB.
std::string nested_color_space(int depth) {
  // At depth 1 the result is this name alone.
  std::string space = "/DeviceRGB";
  // Each pass wraps the text built so far one level deeper, so the outermost family is the one
  // chosen for `depth`. For example, depth 3 gives Indexed over DeviceRGB at level 2, then DeviceN
  // over that at level 3.
  for (int level = 2; level <= depth; ++level) {
    // The cycle puts Indexed (level % 4 == 2) only over DeviceRGB or a Separation, so every
    // Indexed base stays legal and only depth decides the outcome.
    switch (level % 4) {
      case 0:
        space = "[/Pattern " + space + "]";
        break;
      case 1:
        space = "[/Separation/S " + space + " " + kTint + "]";
        break;
      case 2:
        space = "[/Indexed " + space + " 0 <00>]";
        break;
      default:
        space = "[/DeviceN[/A]" + space + " " + kTint + "]";
        break;
    }
  }
  // Depth 5, for instance, yields Separation over Pattern over DeviceN over Indexed over
  // DeviceRGB.
  return space;
}

// Thirty-two levels are accepted and thirty-three refused. In the ICCBased case the Alternate
// holds 32 levels, and it is refused because the ICCBased space itself is the outer level, making
// 33.
TEST(ColorSpaces, NestingIsBounded) {
  const Case cases[] = {
      {nested_color_space(32), {}, "opened"},
      {nested_color_space(33), {}, "Colorspace nesting too deep"},
      {"[/ICCBased 4 0 R]",
       {{4, "stream <</N 1/Alternate " + nested_color_space(32) + ">>"}},
       "Colorspace nesting too deep"},
  };
  // Every case here uses a single CS0 entry, so the first refusal comes from the nesting alone.
  expect_open_texts(cases);
}

}  // namespace
}  // namespace pdf::model
