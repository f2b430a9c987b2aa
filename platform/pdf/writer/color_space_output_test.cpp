// Colour spaces and their tint transforms as add-page writes them back: the
// normal form of each family, what stays an indirect object and what comes
// out direct, streams given a new dictionary and their decoded data.

#include <zlib.h>

#include <string>
#include <vector>

#include "platform/pdf/writer/page_test_fixture.h"

namespace pdf::writer::testing {
namespace {

using pdf::testing::Objects;
using Strings = std::vector<std::string>;

// Page 3 under root node 2, whose resources hold the given colour-space
// dictionary, and the given objects.
Objects page_with(const std::string& color_spaces, Objects more = {}) {
  // Page 3's Resources take the caller's text as it stands, so it must be a valid dictionary in
  // input syntax. Objects 1 to 3 are always the catalog, the page tree root and the one page, so
  // the tests number their own objects from 4.
  more.emplace(1, "<</Pages 2 0 R>>");
  more.emplace(2, "<</Type/Pages/Kids[3 0 R]/Count 1>>");
  more.emplace(3, "<</Type/Page/Parent 2 0 R/Resources<</ColorSpace " + color_spaces + ">> >>");
  return more;
}

// Gives zlib-format data of the kind FlateDecode reads. compressBound gives the largest size
// compress can need, and compress lowers `size` to the bytes it really wrote, which the resize
// then keeps. A failing compress is recorded as a test failure, but a string is still returned.
std::string deflated(const std::string& bytes) {
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::string out(size, '\0');
  EXPECT_EQ(compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
                     static_cast<uLong>(bytes.size())),
            Z_OK);
  out.resize(size);
  return out;
}

// The defaults of a CalGray space whose white point is 1 1 1, as written.
const std::string kCalGray =
    "[/CalGray <</WhitePoint [1.000000 1.000000 1.000000]/BlackPoint [0.000000 0.000000 0.000000]"
    "/Gamma 1.000000>>]";

// Adds input pages through the page fixture, then reads back the written document. Outputs are
// looked up by the input object's number, and absent values come back as marker strings rather
// than null pointers.
class ColorSpaceOutput : public PageOutput {
 protected:
  // Adds the pages, each of which must be added.
  void add(const Objects& objects) {
    // add_pages gives one text per page, and an empty text means that page was added.
    const Strings texts = add_pages(objects);
    EXPECT_EQ(texts, Strings(texts.size(), "")) << "every page is added";
  }
  // Gives nullptr when nothing was read, or when the written page has no Resources dictionary, so
  // callers can compare without crashing.
  const Object* color_space_entry(std::int64_t page_number) {
    if (!reader) return nullptr;
    const auto* resources = as<Dictionary>(page(page_number).page_dictionary->get("Resources"));
    return resources == nullptr ? nullptr : resources->get("ColorSpace");
  }
  // The written form of one named colour space of the first page.
  std::string space(std::string_view name) {
    // A missing dictionary or name gives "(absent)", so a failing EXPECT shows a readable
    // difference.
    const auto* color_spaces = as<Dictionary>(color_space_entry(1));
    const Object* value = color_spaces == nullptr ? nullptr : color_spaces->get(name);
    return value == nullptr ? "(absent)" : output_form(value);
  }
  // "N 0 R" of the input object of that number, which must be listed.
  std::string ref(std::int64_t input_number) {
    // position_of gives 0 for an input object that is not in the output list. Output numbers count
    // from 1 and are written with generation 0, so position 5 gives "5 0 R".
    const std::size_t position = position_of(input_number);
    EXPECT_NE(position, 0u) << "object " << input_number << " is not written";
    return std::to_string(position) + " 0 R";
  }
  // The listed object of that input number: what it holds, or a stream's
  // dictionary, as written; and a stream's data.
  std::string body(std::int64_t input_number) {
    const std::size_t position = position_of(input_number);
    // objects() is indexed from 0 while positions count from 1, hence position - 1.
    return position == 0 ? "(not written)" : written(document.objects()[position - 1]);
  }
  std::string data(std::int64_t input_number) {
    const std::size_t position = position_of(input_number);
    // "(no stream)" covers both an object that is not written and one that is written but is not a
    // stream.
    const auto* stream = position == 0 ? nullptr : as<Stream>(document.objects()[position - 1]);
    return stream == nullptr ? "(no stream)" : std::string(stream->data);
  }
};

// The default Domain [0 1] and a zero black point, in the six-decimal real form that every number
// takes in the output.
const std::string kUnit = "[0.000000 1.000000]";
const std::string kZero = "[0.000000 0.000000 0.000000]";

TEST_F(ColorSpaceOutput, DeviceSpacesAndTheBarePatternAreWrittenAsNamesInTheOrderOfTheNames) {
  // Objects 4 to 7 hold only a device name, a one-element array or a bare Pattern. Each becomes a
  // plain name in the dictionary, so none of them stays listed. The keys keep their input order Z,
  // B, C, A, E, F, G and are not sorted.
  add(page_with("<</Z[/DeviceRGB]/B 4 0 R/C 5 0 R/A/DeviceGray/E[/Pattern]/F 6 0 R/G 7 0 R>>",
                {{4, "/DeviceCMYK"}, {5, "[/DeviceGray]"}, {6, "[/Pattern]"}, {7, "/Pattern"}}));
  EXPECT_EQ(output_form(color_space_entry(1)),
            "<</Z /DeviceRGB/B /DeviceCMYK/C /DeviceGray/A /DeviceGray/E /Pattern/F /Pattern/G /Pattern>>");
  for (std::int64_t n : {4, 5, 6, 7}) EXPECT_EQ(position_of(n), 0u) << "object " << n << " is no longer referred to";
}

TEST_F(ColorSpaceOutput, EmptyOrNullColorSpaceDictionary) {
  // Page 1 has an empty direct dictionary, page 2 an empty dictionary in object 6, and page 3 a
  // null ColorSpace next to a Font entry.
  add({{1, "<</Pages 2 0 R>>"},
       {2, "<</Type/Pages/Kids[3 0 R 4 0 R 5 0 R]/Count 3>>"},
       {3, "<</Type/Page/Parent 2 0 R/Resources<</ColorSpace<<>> >> >>"},
       {4, "<</Type/Page/Parent 2 0 R/Resources<</ColorSpace 6 0 R>> >>"},
       {5, "<</Type/Page/Parent 2 0 R/Resources<</ColorSpace null/Font<<>> >> >>"},
       {6, "<<>>"}});
  EXPECT_EQ(output_form(page(1).page_dictionary->get("Resources")), "<</ColorSpace <<>>>>");
  EXPECT_EQ(output_form(page(2).page_dictionary->get("Resources")), "<</ColorSpace " + ref(6) + ">>");
  EXPECT_EQ(body(6), "<<>>");
  // A null ColorSpace is dropped from Resources, while the other entries stay.
  EXPECT_EQ(output_form(page(3).page_dictionary->get("Resources")), "<</Font <<>>>>");
}

TEST_F(ColorSpaceOutput, CieBasedSpacesAreWrittenWithTheirDefaultsAsReals) {
  // G has an unknown key Foo and no BlackPoint, and R takes its dictionary from object 4. L's
  // white point has a first element held in object 5, while M's Range differs from the Lab
  // default. N is a whole array held in object 6.
  add(page_with("<</G[/CalGray<</Gamma 2.2/Foo 1/WhitePoint[0.9505 1 1.089]>>]/R[/CalRGB 4 0 R]"
                "/S[/CalRGB<</Matrix[0.4124 0.2126 0.0193 0.3576 0.7152 0.1192 0.1805 0.0722 0.9505]"
                "/Gamma[1.8 2 2.2]/BlackPoint[0 0 0.1]/WhitePoint[1 1 1]>>]"
                "/L[/Lab<</WhitePoint[5 0 R 1 1]>>]/M[/Lab<</Range[-128 127 -128 127]/BlackPoint[0 0 0.5]"
                "/WhitePoint[1 1 1]>>]/N 6 0 R>>",
                {{4, "<</WhitePoint[0.9505 1 1.089]>>"}, {5, "0.9505"}, {6, "[/CalGray<</WhitePoint[1 1 1]>>]"}}));
  // Foo is dropped and BlackPoint is filled with zeros. The keys come out as WhitePoint,
  // BlackPoint, Gamma, whatever their input order: Gamma 2.2 is written as 2.200000.
  EXPECT_EQ(space("G"),
            "[/CalGray <</WhitePoint [0.950500 1.000000 1.089000]/BlackPoint " + kZero + "/Gamma 2.200000>>]");
  // Object 4's dictionary is written inline. The missing Gamma and Matrix take their identity
  // defaults: three 1s, and 1 on the diagonal of the 3-by-3 matrix.
  EXPECT_EQ(space("R"),
            "[/CalRGB <</WhitePoint [0.950500 1.000000 1.089000]/BlackPoint " + kZero +
                "/Gamma [1.000000 1.000000 1.000000]"
                "/Matrix [1.000000 0.000000 0.000000 0.000000 1.000000 0.000000 0.000000 0.000000 1.000000]>>]");
  EXPECT_EQ(space("S"),
            "[/CalRGB <</WhitePoint [1.000000 1.000000 1.000000]/BlackPoint [0.000000 0.000000 0.100000]"
            "/Gamma [1.800000 2.000000 2.200000]"
            "/Matrix [0.412400 0.212600 0.019300 0.357600 0.715200 0.119200 0.180500 0.072200 0.950500]>>]");
  // The indirect element 5 0 R is resolved to 0.9505. The missing Range takes the Lab default of
  // -100 to 100 for both a and b.
  EXPECT_EQ(space("L"), "[/Lab <</WhitePoint [0.950500 1.000000 1.000000]/BlackPoint " + kZero +
                            "/Range [-100.000000 100.000000 -100.000000 100.000000]>>]");
  EXPECT_EQ(space("M"),
            "[/Lab <</WhitePoint [1.000000 1.000000 1.000000]/BlackPoint [0.000000 0.000000 0.500000]"
            "/Range [-128.000000 127.000000 -128.000000 127.000000]>>]");
  EXPECT_EQ(space("N"), ref(6));
  EXPECT_EQ(body(6), kCalGray) << "the array's own object gets the rebuilt array";
  EXPECT_EQ(position_of(4), 0u) << "the dictionary of a CIE-based space comes out direct";
  EXPECT_EQ(position_of(5), 0u);
}

TEST_F(ColorSpaceOutput, ProfileStreamGetsANewDictionaryAndItsDecodedData) {
  // Arbitrary profile bytes whose first four include NUL bytes, hence the explicit length of 4.
  const std::string profile = std::string("\0\0\x02\x0c", 4) + "lcms" + std::string(300, '\x7f') + "mntrRGB XYZ ";
  // Object 4 is deflated, with a Length that does not match its data and keys in a scrambled
  // order. Object 6 has no filter and an Alternate held in object 7.
  add(page_with("<</P[/ICCBased 4 0 R]/Q[/ICCBased 6 0 R]>>",
                {{4, "stream <</Length 99/Filter/FlateDecode/Foo 1/Range[0 1 0 1 0 1]/Metadata 5 0 R"
                     "/Alternate/DeviceRGB/N 3>>\n" + deflated(profile)},
                 {5, "stream <</Type/Metadata/Subtype/XML/Filter/ASCIIHexDecode>>\n3c3f3e>"},
                 {6, "stream <</DecodeParms<<>>/N 1/Alternate 7 0 R>>\nxy"},
                 {7, "[/CalGray<</WhitePoint[1 1 1]>>]"}}));
  EXPECT_EQ(space("P"), "[/ICCBased " + ref(4) + "]");
  // Filter, Foo and any other unrecognised key are dropped. The output keys are N, Alternate,
  // Metadata, Range, Length, with Length set to the decoded profile's size.
  EXPECT_EQ(body(4), "<</N 3/Alternate /DeviceRGB/Metadata " + ref(5) +
                         "/Range [0.000000 1.000000 0.000000 1.000000 0.000000 1.000000]/Length " +
                         std::to_string(profile.size()) + ">>");
  EXPECT_EQ(data(4), profile);
  EXPECT_EQ(body(5), "<</Type /Metadata/Subtype /XML/Filter /ASCIIHexDecode>>") << "metadata travels as it is";
  EXPECT_EQ(data(5), "3c3f3e>");
  EXPECT_EQ(space("Q"), "[/ICCBased " + ref(6) + "]");
  // DecodeParms is dropped with the filter, and the Alternate keeps its indirect reference. Length
  // is 2, the size of "xy".
  EXPECT_EQ(body(6), "<</N 1/Alternate " + ref(7) + "/Length 2>>");
  EXPECT_EQ(body(7), kCalGray);

  // The final write gives the stream its new dictionary and data unfiltered.
  StringSink sink;
  // The document is written in full, to check that the dictionary and data seen through body() and
  // data() are what reaches the bytes.
  ASSERT_TRUE(document.write(sink).ok());
  const std::string object = std::to_string(position_of(6)) + " 0 obj\n<</N 1/Alternate " + ref(7) +
                             "/Length 2>>\nstream\nxy\nendstream\nendobj\n";
  EXPECT_NE(sink.bytes.find(object), std::string::npos) << object;
}

TEST_F(ColorSpaceOutput, PatternWritesItsUnderlyingSpaceDirect) {
  // B's underlying space is object 4, an array, while C is a whole Pattern array held in object 5.
  add(page_with("<</A[/Pattern/DeviceRGB]/B[/Pattern 4 0 R]/C 5 0 R>>",
                {{4, "[/CalGray<</WhitePoint[1 1 1]>>]"}, {5, "[/Pattern[/DeviceCMYK]]"}}));
  EXPECT_EQ(space("A"), "[/Pattern /DeviceRGB]");
  // Object 4's array is rebuilt and written inline within the Pattern array, so object 4 is not
  // listed; C's own object, by contrast, stays.
  EXPECT_EQ(space("B"), "[/Pattern " + kCalGray + "]");
  EXPECT_EQ(position_of(4), 0u);
  EXPECT_EQ(space("C"), ref(5));
  EXPECT_EQ(body(5), "[/Pattern /DeviceCMYK]");
}

TEST_F(ColorSpaceOutput, IndexedWritesHivalAsAnIntegerAndTheLookupAsItStood) {
  // A has a real hival, and B's lookup is a hex-filtered stream with an extra key. C's base space
  // and lookup string are both indirect, and D's lookup is a hex string.
  add(page_with("<</A[/Indexed/DeviceRGB 200.7(abc)]/B[/Indexed[/DeviceGray]1 4 0 R]"
                "/C[/Indexed 6 0 R 0 5 0 R]/D[/Indexed/DeviceRGB 255 <41>]>>",
                {{4, "stream <</Filter/ASCIIHexDecode/Foo 1>>\n616263>"},
                 {5, "(xyz)"},
                 {6, "[/CalGray<</WhitePoint[1 1 1]>>]"}}));
  // Hival 200.7 is truncated to the integer 200.
  EXPECT_EQ(space("A"), "[/Indexed /DeviceRGB 200 (abc)]");
  EXPECT_EQ(space("B"), "[/Indexed /DeviceGray 1 " + ref(4) + "]");
  // Unlike profiles and sampled functions, the lookup stream keeps its filter, its extra key and
  // its encoded bytes.
  EXPECT_EQ(body(4), "<</Filter /ASCIIHexDecode/Foo 1>>") << "a lookup stream is not decoded in the output";
  EXPECT_EQ(data(4), "616263>");
  // The base space in object 6 and the lookup string in object 5 both keep their objects.
  EXPECT_EQ(space("C"), "[/Indexed " + ref(6) + " 0 " + ref(5) + "]");
  EXPECT_EQ(body(5), "(xyz)");
  EXPECT_EQ(body(6), kCalGray);
  EXPECT_EQ(space("D"), "[/Indexed /DeviceRGB 255 (A)]") << "a short lookup is written as it was";
}

TEST_F(ColorSpaceOutput, SeparationAndDeviceNWriteWhatTheyHoldInNormalForm) {
  // Colorants and Process are kept as they stand: the colour spaces inside
  // them are not rebuilt.
  add(page_with("<</S[/Separation/Spot#20Red[/CalGray<</WhitePoint[1 1 1]>>]"
                "<</N 1/Foo 2/Domain[0 1]/FunctionType 2/C1[1]/C0[0]>>]"
                "/N[/DeviceN 4 0 R/DeviceCMYK 5 0 R 6 0 R]/M 7 0 R"
                "/P[/DeviceN[/A]/DeviceGray 5 0 R<</Subtype 8 0 R/Foo 1>>]>>",
                {{4, "[/Cyan/Spot]"},
                 {5, "<</FunctionType 2/Domain[0 1]/C0[0 0 0 0]/C1[1 0 0 0]/N 1>>"},
                 {6, "<</Foo 1/MixingHints<<>>/Process 9 0 R/Colorants<</Spot[/Separation/Spot[/DeviceGray]5 0 R]>>"
                     "/Subtype/NChannel>>"},
                 {7, "[/DeviceN[/A]/DeviceGray 5 0 R]"},
                 {8, "/NChannel"},
                 {9, "<</ColorSpace/DeviceCMYK/Components[/Cyan]>>"}}));
  // The name keeps its #20 escape. The function loses Foo, its keys are reordered as FunctionType,
  // Domain, C0, C1, N, and N is written as a real.
  EXPECT_EQ(space("S"), "[/Separation /Spot#20Red " + kCalGray + " <</FunctionType 2/Domain " + kUnit +
                            "/C0 [0.000000]/C1 [1.000000]/N 1.000000>>]");
  EXPECT_EQ(space("N"), "[/DeviceN [/Cyan /Spot] /DeviceCMYK " + ref(5) + " " + ref(6) + "]");
  EXPECT_EQ(position_of(4), 0u) << "the colorant names array comes out direct";
  EXPECT_EQ(body(5), "<</FunctionType 2/Domain " + kUnit +
                         "/C0 [0.000000 0.000000 0.000000 0.000000]/C1 [1.000000 0.000000 0.000000 0.000000]"
                         "/N 1.000000>>");
  // The attributes keep Subtype, Colorants, Process and MixingHints in that order and drop Foo.
  // Inside Colorants, [/DeviceGray] stays an array, since those spaces are not rebuilt.
  EXPECT_EQ(body(6), "<</Subtype /NChannel/Colorants <</Spot [/Separation /Spot [/DeviceGray] " + ref(5) +
                         "]>>/Process " + ref(9) + "/MixingHints <<>>>>");
  EXPECT_EQ(body(9), "<</ColorSpace /DeviceCMYK/Components [/Cyan]>>");
  EXPECT_EQ(space("M"), ref(7));
  EXPECT_EQ(body(7), "[/DeviceN [/A] /DeviceGray " + ref(5) + "]");
  // The direct attributes keep only Subtype, with object 8 resolved to its name, so object 8 is
  // not listed.
  EXPECT_EQ(space("P"), "[/DeviceN [/A] /DeviceGray " + ref(5) + " <</Subtype /NChannel>>]");
  EXPECT_EQ(position_of(8), 0u);
}

TEST_F(ColorSpaceOutput, SampledFunctionIsWrittenWithItsDecodedSamples) {
  add(page_with(
      "<</A[/Separation/A/DeviceGray 4 0 R]/B[/Separation/B/DeviceGray 5 0 R]>>",
      {{4, "stream <</Filter/ASCIIHexDecode/Decode[0 1 0 1]/Encode[0 1]/Order 3/BitsPerSample 8/Size[2]"
           "/Range[0 1 0 1]/Domain[0 1]/FunctionType 0/Foo 1/Length 99>>\n00ff 10ef>"},
       {5, "stream <</FunctionType 0/Domain[0 1]/Range[0 1]/Size[2]/BitsPerSample 8/Order 1/Encode 5>>\nab"}}));
  EXPECT_EQ(space("A"), "[/Separation /A /DeviceGray " + ref(4) + "]");
  // Key order is FunctionType, Domain, Range, Size, BitsPerSample, Order, Encode, Decode, Length.
  // The hex "00ff 10ef" decodes to four bytes with the space skipped, so Length is 4.
  EXPECT_EQ(body(4), "<</FunctionType 0/Domain " + kUnit + "/Range [0.000000 1.000000 0.000000 1.000000]"
                     "/Size [2]/BitsPerSample 8/Order 3/Encode " + kUnit +
                         "/Decode [0.000000 1.000000 0.000000 1.000000]/Length 4>>");
  EXPECT_EQ(data(4), std::string("\x00\xff\x10\xef", 4));
  EXPECT_EQ(space("B"), "[/Separation /B /DeviceGray " + ref(5) + "]");
  EXPECT_EQ(body(5), "<</FunctionType 0/Domain " + kUnit + "/Range " + kUnit + "/Size [2]/BitsPerSample 8/Length 2>>")
      << "Order 1 is not written; an Encode of another kind is ignored";
  EXPECT_EQ(data(5), "ab");
}

TEST_F(ColorSpaceOutput, ExponentialAndStitchingFunctionsKeepTheirDirectOrIndirectForm) {
  // A is a direct type 2 function and B an indirect one. C is a direct type 3 function whose
  // Functions mix object 4, a direct function and the type 4 stream in object 6. D is a type 3
  // function held in object 5, with an empty Bounds.
  add(page_with("<</A[/Separation/A/DeviceGray<</FunctionType 2/Domain[0 1]/N 2>>]"
                "/B[/Separation/B/DeviceGray 4 0 R]"
                "/C[/Separation/C/DeviceGray<</FunctionType 3/Domain[0 1]/Range[0 1]/Foo 1"
                "/Functions[4 0 R<</FunctionType 2/Domain[0 1]/C0[1]/C1[0]/N 1>>6 0 R]/Bounds[0.25 0.5]"
                "/Encode[0 1 1 0 0 1]>>]"
                "/D[/Separation/D/DeviceGray 5 0 R]>>",
                {{4, "<</FunctionType 2/Domain[0 1]/Range[0 1]/N 1.5/Foo 1>>"},
                 {5, "<</FunctionType 3/Domain[0 1]/Functions[4 0 R]/Bounds[]/Encode[0 1]>>"},
                 {6, "stream <</FunctionType 4/Domain[0 1]>>\n{ 2 exch sub }"}}));
  EXPECT_EQ(space("A"), "[/Separation /A /DeviceGray <</FunctionType 2/Domain " + kUnit + "/N 2.000000>>]");
  EXPECT_EQ(space("B"), "[/Separation /B /DeviceGray " + ref(4) + "]");
  // Foo is dropped, Range is kept, and N 1.5 becomes 1.500000.
  EXPECT_EQ(body(4), "<</FunctionType 2/Domain " + kUnit + "/Range " + kUnit + "/N 1.500000>>");
  // Each element of Functions keeps the form it had: a reference stays a reference and a direct
  // dictionary stays inline.
  EXPECT_EQ(space("C"), "[/Separation /C /DeviceGray <</FunctionType 3/Domain " + kUnit + "/Range " + kUnit +
                            "/Functions [" + ref(4) + " <</FunctionType 2/Domain " + kUnit +
                            "/C0 [1.000000]/C1 [0.000000]/N 1.000000>> " + ref(6) +
                            "]/Bounds [0.250000 0.500000]"
                            "/Encode [0.000000 1.000000 1.000000 0.000000 0.000000 1.000000]>>]");
  // Length 14 counts the 14 bytes of "{ 2 exch sub }", which is written as given.
  EXPECT_EQ(body(6), "<</FunctionType 4/Domain " + kUnit + "/Range []/Length 14>>") << "no Range: an empty one";
  EXPECT_EQ(data(6), "{ 2 exch sub }");
  EXPECT_EQ(space("D"), "[/Separation /D /DeviceGray " + ref(5) + "]");
  EXPECT_EQ(body(5),
            "<</FunctionType 3/Domain " + kUnit + "/Functions [" + ref(4) + "]/Bounds []/Encode " + kUnit + ">>");
}

TEST_F(ColorSpaceOutput, CalculatorFunctionKeepsItsDecodedProgramBytes) {
  // Irregular spaces, a newline and trailing bytes after the closing brace test that the bytes are
  // kept exactly.
  const std::string program = " { 2  exch\nsub } junk";
  std::string hex;
  // Hex-encodes the program by hand, two lowercase digits per byte with the high four bits first;
  // a space, 0x20, gives "20". The closing ">" is added later.
  for (const unsigned char c : program) {
    const char digits[] = "0123456789abcdef";
    hex += {digits[c >> 4], digits[c & 0xF]};
  }
  add(page_with(
      "<</A[/DeviceN[/A]/DeviceGray 4 0 R]>>",
      {{4, "stream <</Filter/ASCIIHexDecode/Range[0 1 0 1]/Domain[0 1]/Foo 1/FunctionType 4>>\n" + hex + ">"}}));
  EXPECT_EQ(space("A"), "[/DeviceN [/A] /DeviceGray " + ref(4) + "]");
  // Filter and Foo are dropped, and Length equals the decoded program's size.
  EXPECT_EQ(body(4), "<</FunctionType 4/Domain " + kUnit + "/Range [0.000000 1.000000 0.000000 1.000000]/Length " +
                         std::to_string(program.size()) + ">>");
  EXPECT_EQ(data(4), program) << "the program is not written anew from what was parsed";
}

TEST_F(ColorSpaceOutput, SharedColorSpaceDictionaryIsOneObjectWithTheRebuiltBody) {
  // Both pages refer to object 10, whose CS2 entry names the hex-filtered profile in object 11.
  add({{1, "<</Pages 2 0 R>>"},
       {2, "<</Type/Pages/Kids[3 0 R 4 0 R]/Count 2>>"},
       {3, "<</Type/Page/Parent 2 0 R/Resources<</Font<<>>/ColorSpace 10 0 R>> >>"},
       {4, "<</Type/Page/Parent 2 0 R/Resources<</ColorSpace 10 0 R>> >>"},
       {10, "<</CS0[/CalGray<</WhitePoint[1 1 1]>>]/CS1[/DeviceRGB]/CS2[/ICCBased 11 0 R]>>"},
       {11, "stream <</N 1/Filter/ASCIIHexDecode>>\n6162>"}});
  // The ColorSpace entry is an IndirectObject and not a bare reference, so its `number` keeps the
  // input number.
  const auto* shared = as<IndirectObject>(color_space_entry(1));
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(shared->number, 10) << "the input's own object";
  // Both pages' entries point to the same written object, rather than to two copies.
  EXPECT_EQ(color_space_entry(2), shared);
  EXPECT_EQ(output_form(page(1).page_dictionary->get("Resources")), "<</ColorSpace " + ref(10) + "/Font <<>>>>");
  EXPECT_EQ(output_form(page(2).page_dictionary->get("Resources")), "<</ColorSpace " + ref(10) + ">>");
  EXPECT_EQ(body(10), "<</CS0 " + kCalGray + "/CS1 /DeviceRGB/CS2 [/ICCBased " + ref(11) + "]>>");
  EXPECT_EQ(body(11), "<</N 1/Length 2>>");
  EXPECT_EQ(data(11), "ab");
  // 7 is the writer's three objects, plus the two pages, the colour-space dictionary and the
  // profile.
  EXPECT_EQ(document.objects().size(), 7u) << "two pages, the dictionary and the profile, each once";
}

}  // namespace
}  // namespace pdf::writer::testing
