#pragma once
// Test-side PDF builder: lays out objects, streams, object streams and
// cross-reference sections (tables, streams, hybrid files, incremental
// updates) and fills in their offsets and lengths, so a fixture is a few
// lines:
//
//   PdfBuilder b;                                   // starts with "%PDF-1.7\n"
//   b.object(1, "<</Type /Catalog /Pages 2 0 R>>");
//   b.object(2, "<</Type /Pages /Kids [] /Count 0>>");
//   b.stream(4, "<</Length %L>>", "data");          // %L: the data's length
//   std::string pdf = b.build_with_xref_table("<</Root 1 0 R /Size 5>>");
//
// Objects are written as "N G obj\n<body>\nendobj\n". Each object, stream and
// object stream member goes into the next cross-reference section written;
// a section lists only the objects added since the section before it, so an
// incremental update is: build a first section, add objects, write another
// section whose trailer says "/Prev %P".
//
// Placeholders in trailers and extra stream-dictionary text:
//   %P  the offset of the previous cross-reference section
//   %X  the offset of the last cross-reference stream written by hybrid_stream()
//   %S  the Size: one more than the largest object number so far
// Nothing here validates PDF syntax: broken fixtures are written as given
// (use raw() for arbitrary bytes).

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pdf::testing {

class PdfBuilder {
 public:
  explicit PdfBuilder(std::string_view header = "%PDF-1.7\n");

  // "N G obj\n<body>\nendobj\n", recorded as an entry at its offset.
  PdfBuilder& object(std::int64_t number, std::string_view body, std::int64_t generation = 0);
  // A stream object; "%L" in the dictionary becomes the data's length.
  // Written as "N G obj\n<dict>\nstream\n<data>\nendstream\nendobj\n".
  PdfBuilder& stream(std::int64_t number, std::string_view dictionary, std::string_view data,
                     std::int64_t generation = 0);
  // An unfiltered object stream holding the members (number, body) in order;
  // each member is recorded as an in-object-stream entry. The extra text
  // goes into the stream dictionary (e.g. "/Extends 9 0 R").
  PdfBuilder& object_stream(std::int64_t number,
                            const std::vector<std::pair<std::int64_t, std::string>>& members,
                            std::string_view extra_dictionary = "");
  // Records an in-object-stream entry by hand (for object streams written
  // with stream() or raw(), broken ones included).
  PdfBuilder& entry_in_object_stream(std::int64_t number, std::int64_t stream_number, std::int64_t index = 0);
  // Arbitrary bytes, recorded nowhere.
  PdfBuilder& raw(std::string_view bytes);

  // A classic section for the objects added since the last section: "xref",
  // subsections, "trailer", the trailer, "startxref", its offset, "%%EOF".
  // The first section also lists object 0 as free. In-object-stream
  // entries cannot be listed in a table: they stay pending for a later
  // hybrid_stream() or xref_stream_section().
  PdfBuilder& table_section(std::string_view trailer);
  // A cross-reference stream object (unfiltered, /W [1 4 2], with /Index)
  // for the pending entries and itself, followed by startxref and %%EOF. The
  // dictionary gets /Type /XRef /Size /W /Index /Length and the extra text.
  PdfBuilder& xref_stream_section(std::int64_t number, std::string_view extra_dictionary = "");
  // A cross-reference stream of only the pending in-object-stream entries,
  // without startxref: the stream a hybrid file's table names by /XRefStm %X.
  PdfBuilder& hybrid_stream(std::int64_t number);

  std::string build_with_xref_table(std::string_view trailer) {
    table_section(trailer);
    return bytes_;
  }
  std::string build_with_xref_stream(std::int64_t number, std::string_view extra_dictionary = "") {
    xref_stream_section(number, extra_dictionary);
    return bytes_;
  }

  const std::string& bytes() const { return bytes_; }
  std::int64_t size() const { return static_cast<std::int64_t>(bytes_.size()); }
  // The offset of the header of the last object written under that number.
  std::int64_t offset_of(std::int64_t number) const;
  // Offset of the last section written (the value startxref gave).
  std::int64_t last_section_offset() const { return previous_section_; }

 private:
  struct Entry {
    int type;  // 1: at offset, 2: in object stream
    std::int64_t field2;
    std::int64_t field3;
  };
  std::string fill(std::string_view text) const;
  void record(std::int64_t number, Entry entry);
  void xref_stream_object(std::int64_t number, const std::map<std::int64_t, Entry>& entries,
                          std::string_view extra_dictionary);
  void finish_section(std::int64_t offset);

  std::string bytes_;
  std::map<std::int64_t, Entry> pending_;
  std::map<std::int64_t, std::int64_t> offsets_;
  std::int64_t largest_number_ = 0;
  std::int64_t previous_section_ = 0;
  std::int64_t hybrid_stream_ = 0;
  bool first_section_ = true;
};

}  // namespace pdf::testing
