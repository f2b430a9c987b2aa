/*
 * Reads back the filter's output in the exact layout its writer uses, not as a general PDF reader.
 * The last startxref must name a table starting "xref\r\n0 ", whose single subsection of 20-byte
 * entries gives the offsets of objects 1 to Size - 1, each headed "N 0 obj". Only the first line
 * of each body and of the trailer is kept. references_in finds "N G R" triples in such a line, and
 * expect_references_name_written_objects checks that each one names a written object with
 * generation 0. Layout errors go through ADD_FAILURE and return what was read so far.
 */
#include "tests/support/written_document.h"

#include <gtest/gtest.h>

#include <charconv>

namespace pdf::testing {

namespace {

std::int64_t integer_at(std::string_view text, std::size_t& at) {
  std::int64_t value = -1;
  const auto result = std::from_chars(text.data() + at, text.data() + text.size(), value);
  at = static_cast<std::size_t>(result.ptr - text.data());
  // On failure from_chars leaves ptr at the start, so at does not move and -1 is returned; "12 0"
  // read from 0 gives 12 and leaves at at 2.
  return result.ec == std::errc{} ? value : -1;
}

// The rest of the line that starts at `at`, without its line feed.
std::string line_at(std::string_view text, std::size_t at) {
  const std::size_t end = text.find('\n', at);
  return std::string(text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
}

bool is_delimiter(char c) {
  return c == ' ' || c == '\n' || c == '\r' || c == '[' || c == ']' || c == '<' || c == '>' || c == '/' ||
         c == '(' || c == ')';
}

}  // namespace

WrittenDocument read_written_document(std::string_view pdf) {
  WrittenDocument document;
  const std::size_t startxref = pdf.rfind("startxref\n");
  if (startxref == std::string_view::npos) {
    ADD_FAILURE() << "no startxref";
    return document;
  }
  // Skips the ten bytes of "startxref\n"; rfind takes the last one, so the newest section is read.
  std::size_t at = startxref + 10;
  const std::int64_t xref = integer_at(pdf, at);
  if (xref < 0 || pdf.substr(static_cast<std::size_t>(xref), 8) != "xref\r\n0 ") {
    ADD_FAILURE() << "no cross-reference table at " << xref;
    return document;
  }
  at = static_cast<std::size_t>(xref) + 8;
  const std::int64_t size = integer_at(pdf, at);
  // Assumes the subsection line ends in two bytes after the count and that entry 0 is the first
  // 20-byte entry.
  at += 2 + 20;  // the subsection line's end, object 0's entry
  for (std::int64_t number = 1; number < size; ++number, at += 20) {
    std::size_t field = at;
    const std::int64_t offset = integer_at(pdf, field);
    const std::string header = std::to_string(number) + " 0 obj\n";
    if (offset < 0 || pdf.substr(static_cast<std::size_t>(offset), header.size()) != header) {
      ADD_FAILURE() << "object " << number << " is not at its offset " << offset;
      return document;
    }
    document.bodies.push_back(line_at(pdf, static_cast<std::size_t>(offset) + header.size()));
  }
  const std::size_t trailer = pdf.rfind("trailer\n", startxref);
  if (trailer != std::string_view::npos) document.trailer = line_at(pdf, trailer + 8);
  return document;
}

std::vector<WrittenReference> references_in(std::string_view body) {
  // The tokens of the body; a name keeps its slash, so it is never a number.
  std::vector<std::string_view> tokens;
  for (std::size_t i = 0; i < body.size();) {
    const char c = body[i];
    if (c == '(') {  // the writer escapes every parenthesis inside a string
      for (++i; i < body.size() && body[i] != ')'; ++i)
        if (body[i] == '\\') ++i;
      ++i;
      tokens.emplace_back("()");
    } else if (c == '/' || !is_delimiter(c)) {
      std::size_t end = i + 1;
      while (end < body.size() && !is_delimiter(body[end])) ++end;
      tokens.push_back(body.substr(i, end - i));
      i = end;
    } else {
      ++i;
    }
  }
  const auto is_number = [](std::string_view token) {
    return !token.empty() && token.find_first_not_of("0123456789") == std::string_view::npos;
  };
  std::vector<WrittenReference> references;
  for (std::size_t i = 2; i < tokens.size(); ++i) {
    // Numbers are plain digit runs, so "-1 0 R" is not a reference; "[3 0 R] /X (1 0 R)" yields
    // only 3 0.
    if (tokens[i] != "R" || !is_number(tokens[i - 2]) || !is_number(tokens[i - 1])) continue;
    std::size_t number_at = 0;
    std::size_t generation_at = 0;
    references.push_back({integer_at(tokens[i - 2], number_at), integer_at(tokens[i - 1], generation_at)});
  }
  return references;
}

void expect_references_name_written_objects(std::string_view pdf) {
  const WrittenDocument document = read_written_document(pdf);
  const auto size = static_cast<std::int64_t>(document.bodies.size());
  // size is the number of bodies read, so a read that stopped early also narrows the accepted
  // range.
  const auto check = [size](const std::string& body, const std::string& where) {
    for (const WrittenReference& reference : references_in(body)) {
      EXPECT_TRUE(reference.number >= 1 && reference.number <= size && reference.generation == 0)
          << where << " refers to " << reference.number << " " << reference.generation << " R: " << body;
    }
  };
  for (std::size_t i = 0; i < document.bodies.size(); ++i) {
    check(document.bodies[i], "object " + std::to_string(i + 1));
  }
  check(document.trailer, "the trailer");
}

}  // namespace pdf::testing
