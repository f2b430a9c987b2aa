#include "platform/pdf/syntax/value_parser.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/pdf/object/error.h"
#include "platform/pdf/object/output_form.h"

namespace pdf::syntax {
namespace {

struct Parsed {
  std::string form;  // output form of the value
  std::string rest;  // the bytes the read left
};

Parsed parse(Heap& heap, std::string_view text) {
  Tokenizer tokens(text);
  ValueParser values(heap, tokens);
  Object* value = values.read_value();
  return {output_form(value), std::string(text.substr(tokens.position()))};
}

std::string parse_error(std::string_view text) {
  Heap heap;
  try {
    parse(heap, text);
  } catch (const Error& error) {
    return error.text();
  }
  return "(no error)";
}

struct ValueCase {
  std::string input;
  std::string form;
  std::string rest;
};

TEST(ValueParser, ReadsValuesAndConsumesExactlyTheirBytes) {
  const ValueCase cases[] = {
      {"  % comment\n 42", "42", ""},
      {"-17 ", "-17", " "},
      {"+5", "5", ""},
      {"1e5", "100000.000000", ""},          // lower-case e: a real
      {"1E5", "1", "E5"},             // upper-case E ends the number
      {".5]", "0.500000", "]"},
      {"nullx", "null", "x"},         // keywords need no delimiter after them
      {"trueish", "true", "ish"},
      {"false", "false", ""},
      {"12 0 R/Next", "12 0 R", "/Next"},
      {"12 0 Rx", "12 0 R", "x"},
      {"12345678 12345 R", "12345678", " 12345 R"},  // longer than 15 bytes: no reference
      {"/A#42C", "/ABC", ""},
      {"/Na)me{}%x", "/Na#29me#7b#7d#25x", ""},     // ) { } % belong to a name
      {"/", "/", ""},
      {"(a(b)c\\)d)e", "(a\\(b\\)c\\)d)", "e"},
      {"(\\q\\n\\101\\7770)", "(\\nA\xFF" "0)", ""},
      {"(x\\\r\ny)", "(x\\ny)", ""},    // backslash drops the CR, the LF stays
      {"<41 4G2>", "(AB)", ""},       // a G is dropped
      {"<414>", "(A@)", ""},          // odd digit count gains a final 0
      {"[1 [2 /x] (s)]", "[1 [2 /x] (s)]", ""},
      {"<</A 1 /B [2] /A 3>>", "<</A 3/B [2]>>", ""},      // a repeated key keeps its first place
      {"<</Contentsnull/Next 1>>", "<</Contents null/Next 1>>", ""},
      {"<</Contentsnull 1>>", "<</Contentsnull 1>>", ""},   // no solidus after: the key stays whole
      {"<</K)/V>>", "<</K#29 /V>>", ""},
      // Escaped keys and names one after another: each keeps its own bytes.
      {"<</K#31#32 /N#41 /#4B3 /#42#43>>", "<</K12 /NA/K3 /BC>>", ""},
      {"[/#41 /B#43#44e /#46]", "[/A /BCDe /F]", ""},
      {"<</Long#4Bey#45scapedPastFifteen /v>>", "<</LongKeyEscapedPastFifteen /v>>", ""},
  };
  for (const auto& c : cases) {
    Heap heap;
    SCOPED_TRACE(c.input);
    Parsed parsed = parse(heap, c.input);
    EXPECT_EQ(parsed.form, c.form);
    EXPECT_EQ(parsed.rest, c.rest);
  }
}

TEST(ValueParser, RawAndEscapedHighBytesGiveTheSameName) {
  Heap heap;
  Tokenizer raw("/\xE9"), escaped("/#E9");
  ValueParser a(heap, raw), b(heap, escaped);
  EXPECT_EQ(as<Name>(a.read_value())->bytes, "\xE9");
  EXPECT_EQ(as<Name>(b.read_value())->bytes, "\xE9");
}

TEST(ValueParser, RefusesMalformedValuesWithTheirTexts) {
  const std::pair<std::string, std::string> cases[] = {
      {"", "EOF"},
      {"[1 2", "EOF"},
      {"<</A 1", "EOF"},
      {"(abc", "EOF"},
      {"<41", "EOF"},
      {"/A#4", "EOF"},
      {"/A#4G", "Invalid hexadecimal digit 'G' in name escape"},
      {">>", "Object parsing error - unexpected pattern"},
      {"<</A>>", "Object parsing error - unexpected pattern"},
      {"<<1 2>>", "Invalid name: (1)"},
      {"<<\xE9>>", "Invalid name: (\xC3\xA9)"},
      {"1-2", "Number \"1-2\": invalid syntax"},
      {",5", "Number \"\": invalid syntax"},
      {"99999999999999999999", "Number \"99999999999999999999\": value out of range"},
      {"1e999", "Number \"1e999\": value out of range"},
      {"1.5e", "Number \"1.5e\": invalid syntax"},
  };
  for (const auto& [input, text] : cases) EXPECT_EQ(parse_error(input), text) << input;
}

TEST(ValueParser, RefusesNestingBeyondTheLimitWithoutExhaustingTheStack) {
  for (std::string opener : {"[", "<</K "}) {
    std::string deep;
    for (int i = 0; i < 1000000; ++i) deep += opener;
    EXPECT_EQ(parse_error(deep), "Arrays and dictionaries nested deeper than 500 levels");
  }
  std::string at_limit = std::string(500, '[') + std::string(500, ']');
  Heap heap;
  EXPECT_EQ(parse(heap, at_limit).rest, "");
}

}  // namespace
}  // namespace pdf::syntax

namespace pdf::syntax {
namespace {

// Stacks kept across reads: a failed read in the middle of a dictionary leaves
// nothing behind for the next read.
TEST(ParseStacksTest, ReusedAcrossReadsAndAfterFailures) {
  Heap heap;
  ParseStacks stacks;
  const auto read = [&](std::string_view text) {
    Tokenizer tokens(text);
    return output_form(ValueParser(heap, tokens, &stacks).read_value());
  };
  EXPECT_EQ(read("<</A [1 <</B 2>>] /C 3>>"), "<</A [1 <</B 2>>]/C 3>>");
  EXPECT_THROW(read("<</A [1 <</B 2 /Unfinished"), Error);
  EXPECT_EQ(read("<</D 4>>"), "<</D 4>>") << "no entry of the failed read is left";
  EXPECT_EQ(read("[<</E 5>>]"), "[<</E 5>>]");
  EXPECT_THROW(read("[1 [2 <</F [3"), Error);
  EXPECT_EQ(read("[4 [5]]"), "[4 [5]]") << "no element of the failed read is left";

  // A huge dictionary and array do not leave their room behind for the small
  // values read after them.
  std::string huge_dictionary = "<<";
  std::string huge_array = "[";
  for (int i = 0; i < 20000; ++i) {
    huge_dictionary += "/K" + std::to_string(i) + " " + std::to_string(i);
    huge_array += std::to_string(i) + " ";
  }
  huge_dictionary += ">>";
  huge_array += "]";
  read(huge_dictionary);
  EXPECT_LT(stacks.kept_room(), 20000u);
  read(huge_array);
  EXPECT_LT(stacks.kept_room(), 20000u);
  std::string escaped_name = "/";
  for (int i = 0; i < 20000; ++i) escaped_name += "#41";
  EXPECT_EQ(read(escaped_name).size(), 20001u);
  EXPECT_LT(stacks.kept_room(), 20000u);
  EXPECT_EQ(read("<</G 6>>"), "<</G 6>>");
}

}  // namespace
}  // namespace pdf::syntax
