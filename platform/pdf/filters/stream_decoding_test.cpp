/*
 * Drives decode_stream through streams made with a fixture StreamBuilder, checking which decoder
 * each Filter form picks, which errors come out and in what order. decode builds a stream from the
 * given data and dictionary entries and decodes it; error gives the text of the error that raises.
 * n, d, a and i make names, dictionaries, arrays and integers through the builder b. The cases
 * cover single filters, predictor parameters for Flate and LZW, chains with per-stage parameters
 * and when a DCTDecode header is read.
 */
#include "platform/pdf/filters/stream_decoding.h"

#include <gtest/gtest.h>

#include "platform/pdf/filters/filter_test_support.h"
#include "platform/pdf/filters/jpeg_test_support.h"

namespace pdf::filters {
namespace {

using fixtures::bytes;
using fixtures::error_text;
using fixtures::zlib_compress;

class StreamDecoding : public ::testing::Test {
 protected:
  using Entries = std::vector<std::pair<std::string, Object*>>;
  fixtures::StreamBuilder b;

  std::string decode(std::string_view data, Entries entries) {
    return decode_stream(*b.stream(data, std::move(entries)));
  }
  std::string error(std::string_view data, Entries entries) {
    return error_text([&] { decode(data, std::move(entries)); });
  }
  Name* n(std::string_view name) { return b.name(name); }
  Dictionary* d(Entries entries) { return b.dictionary(std::move(entries)); }
  Array* a(std::vector<Object*> elements) { return b.array(std::move(elements)); }
  Integer* i(std::int64_t v) { return b.integer(v); }
};

TEST_F(StreamDecoding, ChoosesTheFilter) {
  const std::string text = "stored bytes, decoded bytes";
  const std::string deflated = zlib_compress(text);
  // Absent, null and empty-array Filter entries all give the stored bytes unchanged.
  EXPECT_EQ(decode("as stored", {}), "as stored");
  EXPECT_EQ(decode("as stored", {{"Filter", b.heap.null()}}), "as stored");
  EXPECT_EQ(decode("as stored", {{"Filter", a({})}}), "as stored");
  EXPECT_EQ(decode(deflated, {{"Filter", n("FlateDecode")}}), text);
  EXPECT_EQ(decode(deflated, {{"Filter", a({n("FlateDecode")})}}), text);
  // Filter itself may be an indirect object; decode unwraps it.
  EXPECT_EQ(decode(deflated, {{"Filter", b.indirect(n("FlateDecode"))}}), text);
  EXPECT_EQ(decode("414243>", {{"Filter", n("ASCIIHexDecode")}}), "ABC");
  EXPECT_EQ(decode("9jqo^~>", {{"Filter", n("ASCII85Decode")}}), "Man ");
  EXPECT_EQ(decode("9jqo^~>", {{"Filter", n("A85")}}), "Man ");
  EXPECT_EQ(decode(bytes({0xFE, 'r', 128}), {{"Filter", n("RunLengthDecode")}}), "rrr");
  // A one-element array takes the single-filter path, where RunLengthDecode is allowed.
  EXPECT_EQ(decode(bytes({0xFE, 'r', 128}), {{"Filter", a({n("RunLengthDecode")})}}), "rrr");
}

TEST_F(StreamDecoding, RefusesFiltersItDoesNotTake) {
  struct Case {
    Object* filter;
    std::string error;
  };
  // A reference is not unwrapped and counts as a value of the wrong kind; array members are not
  // unwrapped at all; an indirect array passes decode but decode_chain refuses it; inside a chain
  // RunLengthDecode, A85 and even JPXDecode get the generic refusal.
  const Case cases[] = {
      {b.heap.reference(5, 0), "Filter not a Name or Array object"},
      {i(3), "Filter not a Name or Array object"},
      {d({}), "Filter not a Name or Array object"},
      {a({b.heap.reference(5, 0)}), "Filter array member not a Name object"},
      {a({b.indirect(n("FlateDecode"))}), "Filter array member not a Name object"},
      {n("AHx"), "Unsupported encoding method (AHx)"},
      {a({n("Fl")}), "Unsupported encoding method (Fl)"},
      {n("CCITTFaxDecode"), "CCITTFaxDecode encoding is not yet implemented"},
      {n("JBIG2Decode"), "JBIG2Decode encoding is not yet implemented"},
      {n("JPXDecode"), "JPXDecode encoding is not yet implemented"},
      {b.indirect(a({n("ASCIIHexDecode"), n("FlateDecode")})), "Multi filter can only be made from array"},
      {a({n("ASCIIHexDecode"), i(1)}), "Multi filter array element not a name"},
      {a({n("ASCIIHexDecode"), n("RunLengthDecode")}), "Invalid filter in multi filter array"},
      {a({n("A85"), n("FlateDecode")}), "Invalid filter in multi filter array"},
      {a({n("ASCIIHexDecode"), n("JPXDecode")}), "Invalid filter in multi filter array"},
  };
  // Every case fails while the stages are chosen, so the data is never decoded.
  for (const Case& c : cases) EXPECT_EQ(error("41>", {{"Filter", c.filter}}), c.error) << c.error;
}

TEST_F(StreamDecoding, PngPredictorRowsOfACrossReferenceStream) {
  // Three entries of 5 bytes, each row with its filter type: None, Up, Up.
  const std::string rows = bytes({0, 1, 0, 0, 0x10, 0, 2, 0, 0, 0, 0x20, 0, 2, 0, 0, 0, 0x05, 0});
  const std::string entries = bytes({1, 0, 0, 0x10, 0, 1, 0, 0, 0x30, 0, 1, 0, 0, 0x35, 0});
  // Columns 5 gives rows of 6 bytes; each Up row adds the row above, so the fourth byte goes 0x10,
  // then 0x10 + 0x20 = 0x30, then 0x30 + 0x05 = 0x35, the rest staying as in the first row.
  EXPECT_EQ(decode(zlib_compress(rows), {{"Filter", n("FlateDecode")},
                                         {"DecodeParms", d({{"Predictor", i(12)}, {"Columns", i(5)}})}}),
            entries);
}

TEST_F(StreamDecoding, FlateAndLzwReadTheirParametersDifferently) {
  const std::string text = "abcabcabcabcabc";
  const std::string deflated = zlib_compress(text);
  const std::string lzw = fixtures::LzwEncoder(true, false).encode(text);
  const auto parameters = [&] { return d({{"Predictor", i(1)}}); };
  struct Case {
    const char* what;
    Object* decode_parms;
    std::string flate;  // the error, or "" when decoded
    std::string lzw;
  };
  // Each case records the outcome for Flate and for LZW; an indirect dictionary, alone or as an
  // array's only element, is taken by Flate but refused by LZW, and BitsPerComponent 4 is refused
  // only by the Flate stage.
  const Case cases[] = {
      {"dictionary", parameters(), "", ""},
      {"one-element array", a({parameters()}), "", ""},
      {"one-element array of an indirect object", a({b.indirect(parameters())}), "", "Invalid DecodeParms"},
      {"two-element array", a({parameters(), parameters()}), "Range check error", "Invalid DecodeParms"},
      {"empty array", a({}), "Range check error", "Invalid DecodeParms"},
      {"indirect object", b.indirect(parameters()), "", "Invalid DecodeParms"},
      {"null", b.heap.null(), "Invalid DecodeParms", "Invalid DecodeParms"},
      {"reference", b.heap.reference(9, 0), "Invalid DecodeParms", "Invalid DecodeParms"},
      {"BitsPerComponent 4", d({{"BitsPerComponent", i(4)}}), "Invalid BitsPerComponent=4 (only 8 supported)", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Entries flate_entries{{"Filter", n("FlateDecode")}, {"DecodeParms", c.decode_parms}};
    const Entries lzw_entries{{"Filter", n("LZWDecode")}, {"DecodeParms", c.decode_parms}};
    if (c.flate.empty()) EXPECT_EQ(decode(deflated, flate_entries), text);
    else EXPECT_EQ(error(deflated, flate_entries), c.flate);
    if (c.lzw.empty()) EXPECT_EQ(decode(lzw, lzw_entries), text);
    else EXPECT_EQ(error(lzw, lzw_entries), c.lzw);
  }
}

TEST_F(StreamDecoding, ParameterEntriesMustBeIntegers) {
  Object* real = b.heap.real(12);
  struct Case {
    const char* filter;
    Entries parameters;
    std::string error;
  };
  // Entries must be direct integers: a real, a name or an indirect integer is refused, each with
  // its own message. When both LZW entries are wrong, the EarlyChange refusal is the one expected.
  const Case cases[] = {
      {"FlateDecode", {{"Predictor", real}}, "Invalid Predictor"},
      {"FlateDecode", {{"Predictor", b.indirect(i(12))}}, "Invalid Predictor"},
      {"FlateDecode", {{"BitsPerComponent", n("8")}}, "Invalid BitsPerComponent"},
      {"FlateDecode", {{"Predictor", i(12)}, {"Columns", real}}, "Predictor column invalid"},
      {"FlateDecode", {{"Predictor", i(12)}, {"Colors", real}}, "Predictor colors not an integer"},
      {"LZWDecode", {{"EarlyChange", real}, {"Predictor", real}}, "Invalid EarlyChange"},
      {"LZWDecode", {{"EarlyChange", i(2)}}, "Invalid EarlyChange value (not 0 or 1)"},
      {"LZWDecode", {{"Predictor", i(2)}, {"Colors", real}}, "Predictor colors not an integer"},
      // Refused before any decoding: the data is not even zlib data.
      {"FlateDecode", {{"Predictor", i(15)}, {"Columns", real}}, "Predictor column invalid"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(error("not compressed", {{"Filter", n(c.filter)}, {"DecodeParms", d(c.parameters)}}), c.error);
  }
  // Without a predictor, Columns and Colors are not read.
  EXPECT_EQ(decode(zlib_compress("x"), {{"Filter", n("FlateDecode")}, {"DecodeParms", d({{"Columns", real}})}}), "x");
}

TEST_F(StreamDecoding, PredictorFaultsComeAfterDecompression) {
  // Predictor 5 is not checked until undo_predictor runs after inflating, so invalid zlib data
  // reports the zlib error first.
  const Entries predictor5{{"Filter", n("FlateDecode")}, {"DecodeParms", d({{"Predictor", i(5)}})}};
  EXPECT_EQ(error("not compressed", predictor5), "zlib: invalid header");
  EXPECT_EQ(error(zlib_compress("abc"), predictor5), "Unsupported predictor (5)");
  const Entries png{{"Filter", n("FlateDecode")}, {"DecodeParms", d({{"Predictor", i(12)}, {"Columns", i(4)}})}};
  // Inflating an empty string yields no bytes, which check_rows refuses.
  EXPECT_EQ(error(zlib_compress(""), png), "Range check error");
  // Empty stored data fails inside the inflater before the predictor is reached.
  EXPECT_EQ(error("", png), "unexpected EOF");
}

TEST_F(StreamDecoding, LzwWithoutEarlyChange) {
  const std::string text = fixtures::sample_text(20000);
  EXPECT_EQ(decode(fixtures::LzwEncoder(false, true).encode(text),
                   {{"Filter", n("LZWDecode")}, {"DecodeParms", d({{"EarlyChange", i(0)}})}}),
            text);
}

TEST_F(StreamDecoding, ChainsTakeParametersPerStage) {
  // Both rows are type Up; the first has no row above, so it keeps 1, 2, 3, 4, and the second adds
  // it to 1, 1, 1, 1, giving 2, 3, 4, 5.
  const std::string rows = bytes({2, 1, 2, 3, 4, 2, 1, 1, 1, 1});  // two rows of 4, type Up
  const std::string encoded = fixtures::ascii85_encode(zlib_compress(rows));
  const std::string image = bytes({1, 2, 3, 4, 2, 3, 4, 5});
  Object* chain = a({n("ASCII85Decode"), n("FlateDecode")});
  Dictionary* png = d({{"Predictor", i(12)}, {"Columns", i(4)}});
  // The null first element is never read: set_chain_parameters returns early for the ASCII85
  // stage.
  EXPECT_EQ(decode(encoded, {{"Filter", chain}, {"DecodeParms", a({b.heap.null(), png})}}), image);
  EXPECT_EQ(decode(encoded, {{"Filter", chain}, {"DecodeParms", png}}), image);  // one dictionary for all
  // The indirect second element is unwrapped by resolve_direct.
  EXPECT_EQ(decode(encoded, {{"Filter", chain}, {"DecodeParms", a({png, b.indirect(png)})}}), image);
  // Two filters need two entries; the check comes before any stage runs.
  EXPECT_EQ(error(encoded, {{"Filter", chain}, {"DecodeParms", a({png})}}), "Missing elements in decode params array");
  // Other kinds of DecodeParms go to each stage by the single-filter rules.
  EXPECT_EQ(decode(encoded, {{"Filter", chain}, {"DecodeParms", b.indirect(png)}}), image);
  // An empty array is treated as no list, so Flate reads it by the single-filter rules and fails
  // as it does alone.
  EXPECT_EQ(error(encoded, {{"Filter", chain}, {"DecodeParms", a({})}}), "Range check error");
  EXPECT_EQ(error(encoded, {{"Filter", chain}, {"DecodeParms", b.heap.null()}}), "Invalid DecodeParms");
  const std::string lzw = fixtures::LzwEncoder(true, false).encode("lzw");
  // LZW refuses an indirect dictionary in a chain just as when alone.
  EXPECT_EQ(error(lzw, {{"Filter", a({n("LZWDecode"), n("ASCIIHexDecode")})}, {"DecodeParms", b.indirect(png)}}),
            "Invalid DecodeParms");
}

TEST_F(StreamDecoding, DctStagesReadTheirHeaderWhenChosen) {
  const std::string jpeg = fixtures::make_jpeg(4, 2, JCS_GRAYSCALE, JCS_GRAYSCALE, bytes({80}));
  // A 4 x 2 grayscale image decodes to 8 bytes, one per pixel.
  EXPECT_EQ(decode(jpeg, {{"Filter", n("DCTDecode")}}).size(), 8u);
  // Here the header is read from the inflated output, after the Flate stage has run.
  EXPECT_EQ(decode(zlib_compress(jpeg), {{"Filter", a({n("FlateDecode"), n("DCTDecode")})}}).size(), 8u);
  // The header is read as the chain is built, before a later element is checked.
  EXPECT_EQ(error("not a jpeg", {{"Filter", a({n("DCTDecode"), n("RunLengthDecode")})}}),
            "Not a JPEG file: starts with 0x6e 0x6f");
  // With a real JPEG the header passes, and the RunLengthDecode element is then refused.
  EXPECT_EQ(error(jpeg, {{"Filter", a({n("DCTDecode"), n("RunLengthDecode")})}}), "Invalid filter in multi filter array");
  // The header is read from the ASCIIHexDecode stage's output, not from the stored text.
  EXPECT_EQ(error("414>", {{"Filter", a({n("ASCIIHexDecode"), n("DCTDecode")})}}), "Not a JPEG file: starts with 0x41 0x40");
}

}  // namespace
}  // namespace pdf::filters
