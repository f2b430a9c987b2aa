/*
 * Appends a PDF file piece by piece to one byte string while recording, for each object number,
 * where a reader should find it: pending_ collects entries since the last cross-reference section,
 * and offsets_ keeps each object's latest header offset. Section writers drain pending_ into a
 * table or a cross-reference stream. finish_section then stores the section's offset for the next
 * %P and clears first_section_, so only the first section lists free object 0. Placeholders are
 * filled just before a section's dictionary is written.
 */
#include "tests/support/pdf_builder.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace pdf::testing {

namespace {

std::string header_line(std::int64_t number, std::int64_t generation) {
  return std::to_string(number) + " " + std::to_string(generation) + " obj\n";
}

void replace_all(std::string& text, std::string_view from, std::string_view to) {
  // Searching resumes after the inserted text, so a replacement that contains the pattern is not
  // expanded again.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

void put_big_endian(std::string& out, std::int64_t value, int width) {
  // Most significant byte first, keeping only the low width bytes: 0x0102 at width 4 gives 00 00
  // 01 02.
  for (int i = width - 1; i >= 0; --i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

PdfBuilder::PdfBuilder(std::string_view header) : bytes_(header) {}

std::string PdfBuilder::fill(std::string_view text) const {
  std::string out(text);
  replace_all(out, "%P", std::to_string(previous_section_));
  replace_all(out, "%X", std::to_string(hybrid_stream_));
  // %S is one past the largest number ever recorded, not a count: objects 1 to 4 give 5 even when
  // some were written in an earlier section.
  replace_all(out, "%S", std::to_string(largest_number_ + 1));
  return out;
}

void PdfBuilder::record(std::int64_t number, Entry entry) {
  pending_[number] = entry;
  largest_number_ = std::max(largest_number_, number);
}

PdfBuilder& PdfBuilder::object(std::int64_t number, std::string_view body, std::int64_t generation) {
  // Taken before the header is appended, so the offset points at "N G obj".
  offsets_[number] = size();
  record(number, {1, size(), generation});
  bytes_ += header_line(number, generation);
  bytes_ += body;
  bytes_ += "\nendobj\n";
  return *this;
}

PdfBuilder& PdfBuilder::stream(std::int64_t number, std::string_view dictionary, std::string_view data,
                               std::int64_t generation) {
  std::string filled(dictionary);
  replace_all(filled, "%L", std::to_string(data.size()));
  offsets_[number] = size();
  record(number, {1, size(), generation});
  bytes_ += header_line(number, generation);
  bytes_ += filled;
  bytes_ += "\nstream\n";
  bytes_ += data;
  bytes_ += "\nendstream\nendobj\n";
  return *this;
}

PdfBuilder& PdfBuilder::object_stream(std::int64_t number,
                                      const std::vector<std::pair<std::int64_t, std::string>>& members,
                                      std::string_view extra_dictionary) {
  std::string table;
  std::string bodies;
  for (const auto& [member, body] : members) {
    // Each member's offset is relative to the first body: members (4, "(a)") and (5, "(bc)") give
    // the table "4 0 5 4 " and /First 8.
    table += std::to_string(member) + " " + std::to_string(bodies.size()) + " ";
    bodies += body;
    bodies += "\n";
  }
  std::string dictionary = "<</Type /ObjStm /N " + std::to_string(members.size()) + " /First " +
                           std::to_string(table.size()) + " /Length %L";
  if (!extra_dictionary.empty()) dictionary += " " + std::string(extra_dictionary);
  dictionary += ">>";
  stream(number, dictionary, table + bodies);
  std::int64_t index = 0;
  // Recorded after stream(), which has already recorded the object stream itself as a type-1
  // entry; members become type 2 with the stream number and their index.
  for (const auto& member : members) record(member.first, {2, number, index++});
  return *this;
}

PdfBuilder& PdfBuilder::entry_in_object_stream(std::int64_t number, std::int64_t stream_number,
                                               std::int64_t index) {
  record(number, {2, stream_number, index});
  return *this;
}

PdfBuilder& PdfBuilder::raw(std::string_view bytes) {
  bytes_ += bytes;
  return *this;
}

std::int64_t PdfBuilder::offset_of(std::int64_t number) const {
  auto found = offsets_.find(number);
  if (found == offsets_.end()) throw std::logic_error("PdfBuilder: no object " + std::to_string(number));
  return found->second;
}

void PdfBuilder::finish_section(std::int64_t offset) {
  bytes_ += "startxref\n" + std::to_string(offset) + "\n%%EOF\n";
  previous_section_ = offset;
  first_section_ = false;
}

PdfBuilder& PdfBuilder::table_section(std::string_view trailer) {
  std::int64_t offset = size();
  std::map<std::int64_t, Entry> listed;
  // Free entry 0 with generation 65535, written as "0000000000 65535 f".
  if (first_section_) listed[0] = {0, 0, 65535};
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (it->second.type == 1) {
      listed[it->first] = it->second;
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  std::string filled_trailer = fill(trailer);
  bytes_ += "xref\n";
  for (auto it = listed.begin(); it != listed.end();) {
    auto run_end = it;
    std::int64_t count = 0;
    while (run_end != listed.end() && run_end->first == it->first + count) ++run_end, ++count;
    bytes_ += std::to_string(it->first) + " " + std::to_string(count) + "\n";
    for (; it != run_end; ++it) {
      char line[32];
      // Each line is exactly 20 bytes: a ten-digit offset, a space, a five-digit generation, a
      // space, the type letter, a space and a line feed.
      std::snprintf(line, sizeof line, "%010lld %05lld %c \n", static_cast<long long>(it->second.field2),
                    static_cast<long long>(it->second.field3), it->second.type == 1 ? 'n' : 'f');
      bytes_ += line;
    }
  }
  bytes_ += "trailer\n" + filled_trailer + "\n";
  finish_section(offset);
  return *this;
}

void PdfBuilder::xref_stream_object(std::int64_t number, const std::map<std::int64_t, Entry>& entries,
                                    std::string_view extra_dictionary) {
  std::string data;
  std::string index;
  for (auto it = entries.begin(); it != entries.end();) {
    auto run_end = it;
    std::int64_t count = 0;
    while (run_end != entries.end() && run_end->first == it->first + count) ++run_end, ++count;
    index += std::to_string(it->first) + " " + std::to_string(count) + " ";
    for (; it != run_end; ++it) {
      put_big_endian(data, it->second.type, 1);
      // Seven bytes per entry, matching /W [1 4 2]: the type, then the offset or object stream
      // number in four bytes, then the generation or index in two.
      put_big_endian(data, it->second.field2, 4);
      put_big_endian(data, it->second.field3, 2);
    }
  }
  if (!index.empty()) index.pop_back();
  std::string dictionary = "<</Type /XRef /Size " + std::to_string(largest_number_ + 1) + " /W [1 4 2] /Index [" +
                           index + "] /Length %L";
  // The extra text is filled here, before stream() replaces %L with the data length.
  if (!extra_dictionary.empty()) dictionary += " " + fill(extra_dictionary);
  dictionary += ">>";
  stream(number, dictionary, data);
  // stream() recorded this object as pending; erasing it keeps the next section from listing it
  // again.
  pending_.erase(number);
}

PdfBuilder& PdfBuilder::xref_stream_section(std::int64_t number, std::string_view extra_dictionary) {
  std::int64_t offset = size();
  largest_number_ = std::max(largest_number_, number);
  // Takes every pending entry, type 1 and type 2; clear() then gives the moved-from map a known
  // empty state.
  std::map<std::int64_t, Entry> listed = std::move(pending_);
  pending_.clear();
  if (first_section_) listed[0] = {0, 0, 65535};
  // The stream lists itself at the offset where stream() is about to write its header.
  listed[number] = {1, offset, 0};
  xref_stream_object(number, listed, extra_dictionary);
  finish_section(offset);
  return *this;
}

PdfBuilder& PdfBuilder::hybrid_stream(std::int64_t number) {
  std::int64_t offset = size();
  largest_number_ = std::max(largest_number_, number);
  std::map<std::int64_t, Entry> listed;
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (it->second.type == 2) {
      listed[it->first] = it->second;
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  // The stream lists itself too, so readers that ignore the table still find it.
  listed[number] = {1, offset, 0};
  xref_stream_object(number, listed, "");
  // No startxref is written, so previous_section_ and first_section_ stay as they were; only %X
  // learns this stream's offset.
  hybrid_stream_ = offset;
  return *this;
}

}  // namespace pdf::testing
