#pragma once
// Cross-reference loading: %%EOF, startxref, the newest section, its
// XRefStm, the Prev chain and the version, into an InputFile.

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/pdf/object/object.h"

namespace pdf::reader {

class InputFile;
struct PdfVersion;

class XrefLoader {
 public:
  explicit XrefLoader(InputFile& file);
  // Fills the file's map, trailer and version. Throws pdf::Error.
  void load();

 private:
  // A section at an offset: a stream, a table, or the table the marker
  // search finds. Its trailer dictionary.
  Dictionary* read_section(std::int64_t offset);
  Dictionary* read_table(std::size_t offset);
  Dictionary* read_table_trailer(std::size_t keyword, std::size_t line_end);
  Dictionary* read_xref_stream(std::int64_t offset);
  void follow_prev_chain(Dictionary* newest, std::int64_t start);

  InputFile& file_;
  std::string_view input_;
  std::optional<std::int64_t> marker_table_;  // where the marker search found a table
  bool marker_table_read_ = false;
};

// The version: "%PDF-d.d" in the first 20 bytes, else the first "PDF-d.d"
// anywhere. Throws pdf::Error("Version not found").
PdfVersion find_version(std::string_view input);

// The start offset from "startxref" (or "startref") before the %%EOF marker.
// Throws pdf::Error("Startxref not found").
std::int64_t find_start_offset(std::string_view input, std::size_t eof_marker);

}  // namespace pdf::reader
