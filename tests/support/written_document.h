#pragma once
// The filter's output read back through its own cross-reference table, for
// checks that go below what PDF readers show: qpdf, poppler and MuPDF all
// read a reference to a missing object as null, so only the written bytes
// tell such a reference from a written null.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pdf::testing {

struct WrittenDocument {
  // bodies[i] is the body of object i + 1 (a stream's dictionary): the writer
  // puts it on one line, since no string or name it writes holds a line feed.
  std::vector<std::string> bodies;
  std::string trailer;  // the trailer dictionary
};

// Adds a test failure and gives what it read so far when the cross-reference
// table or an object's frame is not in the writer's form.
WrittenDocument read_written_document(std::string_view pdf);

struct WrittenReference {
  std::int64_t number;
  std::int64_t generation;
};

// The references "N G R" among the values of one body; strings, whose
// ciphertext can hold any bytes, are skipped.
std::vector<WrittenReference> references_in(std::string_view body);

// Adds a test failure for each reference in a body or the trailer that does
// not name an object of the document (object 0 included).
void expect_references_name_written_objects(std::string_view pdf);

}  // namespace pdf::testing
