// Cross-reference streams (ISO 32000-1, 7.5.8).
#include <limits>
#include <string>
#include <vector>

#include "platform/pdf/object/error.h"
#include "platform/pdf/reader/input_file.h"
#include "platform/pdf/reader/xref_loading.h"

namespace pdf::reader {

namespace {

constexpr std::int64_t kLargestSize = 0x7FFFFF;
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

// A big-endian field; of a field wider than 8 bytes only the last 8 count,
// as a two's-complement value.
std::int64_t read_field(std::string_view bytes) {
  // A 10-byte field loses its first two bytes; a zero-width field reads as 0.
  if (bytes.size() > 8) bytes.remove_prefix(bytes.size() - 8);
  std::uint64_t value = 0;
  for (char c : bytes) value = (value << 8) | static_cast<unsigned char>(c);
  return static_cast<std::int64_t>(value);
}

// Callers pass only positive counts here, so a sum past kMax stops at kMax.
std::int64_t saturating_add(std::int64_t a, std::int64_t b) { return a > kMax - b ? kMax : a + b; }

struct Subsection {
  std::int64_t first;
  std::int64_t count;
};

}  // namespace

Dictionary* XrefLoader::read_xref_stream(std::int64_t offset) {
  Object* object = nullptr;
  try {
    object = file_.read_object_at(offset);
  } catch (const Error&) {
    // Any Error while reading the object becomes this one message.
    throw Error("Failed to read xref object");
  }
  auto* stream = as<Stream>(object);
  if (stream == nullptr) throw Error("XRefStm pointing to a non-stream object");
  Dictionary& dictionary = *stream->dictionary;

  auto* size_entry = as<Integer>(dictionary.get("Size"));
  if (size_entry == nullptr) throw Error("Missing Size from xref stm");
  std::int64_t size = size_entry->value;
  // This is only an upper bound: a negative Size passes and, without Index, lists no numbers.
  if (size > kLargestSize) throw Error("Range check error");

  auto* widths = as<Array>(dictionary.get("W"));
  if (widths == nullptr) throw Error("Invalid W in xref stream");
  if (widths->elements.size() != 3) throw Error("Unsupported xref stm len(W) != 3");
  std::int64_t w[3];
  for (int i = 0; i < 3; ++i) {
    auto* width = as<Integer>(widths->elements[i]);
    if (width == nullptr) throw Error("Invalid w object type");
    w[i] = width->value;
  }

  std::string decoded = file_.decode(*stream);

  std::int64_t w12 = 0;
  std::int64_t entry_size = 0;
  // Negative widths sums throw here. A negative w[1] or w[2] whose sums stay non-negative is
  // caught by the loop's check.
  if (w[0] < 0 || __builtin_add_overflow(w[0], w[1], &w12) || w12 < 0 ||
      __builtin_add_overflow(w12, w[2], &entry_size) || entry_size < 0)
    throw Error("Range check error");
  // Zero-width entries carry nothing, and returning here keeps the division below from dividing by
  // zero.
  if (entry_size == 0) return &dictionary;

  // The listed numbers as (first, count) runs; counted, never expanded.
  std::vector<Subsection> listed;
  std::int64_t listed_count = 0;
  if (Object* index_entry = dictionary.get("Index")) {
    auto* index = as<Array>(index_entry);
    if (index == nullptr) throw Error("Invalid Index object");
    if (index->elements.size() % 2 != 0) throw Error("Range check error");
    for (std::size_t i = 0; i < index->elements.size(); i += 2) {
      auto* first = as<Integer>(index->elements[i]);
      auto* count = as<Integer>(index->elements[i + 1]);
      if (first == nullptr || count == nullptr) throw Error("Type error");
      // A run whose count is zero or negative is dropped, so listed_count sums only positive
      // counts.
      if (count->value <= 0) continue;
      listed.push_back({first->value, count->value});
      listed_count = saturating_add(listed_count, count->value);
    }
  } else if (size > 0) {
    listed.push_back({0, size});
    listed_count = size;
  }

  auto entries = static_cast<std::int64_t>(decoded.size()) / entry_size;
  // The kMax check keeps the + 1 from overflowing once the counts have saturated.
  if (listed_count < kMax && entries == listed_count + 1) {
    // One entry more than listed: numbered after the others, by Size or the
    // sum of the Index counts.
    listed.push_back({dictionary.contains("Index") ? listed_count : size, 1});
    ++listed_count;
  }
  if (entries != listed_count) throw Error("Xref stm num entries != len(indices)");

  XrefMap& map = file_.map_;
  std::size_t at = 0;
  for (const Subsection& run : listed) {
    for (std::int64_t k = 0; k < run.count; ++k, at += static_cast<std::size_t>(entry_size)) {
      if (w[1] < 0 || w[2] < 0) throw Error("Invalid slice index b < a");
      std::string_view entry = std::string_view(decoded).substr(at, static_cast<std::size_t>(entry_size));
      // With no type field, every entry counts as type 1.
      std::int64_t type = w[0] == 0 ? 1 : read_field(entry.substr(0, static_cast<std::size_t>(w[0])));
      std::int64_t second = read_field(entry.substr(static_cast<std::size_t>(w[0]), static_cast<std::size_t>(w[1])));
      std::int64_t third = read_field(entry.substr(static_cast<std::size_t>(w12), static_cast<std::size_t>(w[2])));
      // The offset still advances, so an unrepresentable number skips only its own entry.
      if (run.first > kMax - k) continue;  // no such object number
      std::int64_t number = run.first + k;
      // Type 0 and any other type are read but not recorded.
      if (type == 1) map.record_at_offset(number, second, third);
      if (type == 2) map.record_in_object_stream(number, second, third);
    }
  }
  // A trailing partial entry throws only after every whole entry is in the map.
  if (decoded.size() % static_cast<std::size_t>(entry_size) != 0) throw Error("Slice index b out of bounds");
  return &dictionary;
}

}  // namespace pdf::reader
