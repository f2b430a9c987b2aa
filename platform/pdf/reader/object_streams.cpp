// Objects kept in object streams (ISO 32000-1, 7.5.7): each stream is
// decoded once and its offset table kept for every later lookup.
#include <algorithm>
#include <cctype>
#include <limits>

#include "platform/pdf/object/error.h"
#include "platform/pdf/reader/input_file.h"
#include "platform/pdf/syntax/number_conversion.h"
#include "platform/pdf/syntax/tokenizer.h"
#include "platform/pdf/syntax/value_parser.h"

namespace pdf::reader {

namespace {

bool equals_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

std::int64_t read_table_number(syntax::Tokenizer& tokens) {
  tokens.skip_white_space();
  std::string_view bytes = tokens.scan_number();
  if (syntax::written_as_real(bytes)) {
    syntax::to_real(bytes);  // a malformed real reports its own error first
    throw Error("Invalid object stream offset table");
  }
  return syntax::to_integer(bytes);
}

}  // namespace

InputFile::ObjectStreamData& InputFile::open_object_stream(std::int64_t stream_number) {
  if (auto opened = object_streams_.find(stream_number); opened != object_streams_.end()) return *opened->second;
  // The map can place an object stream inside itself through other object
  // streams; opening it again while it opens would never end.
  if (object_streams_opening_.contains(stream_number)) throw Error("Object stream nested inside itself");
  object_streams_opening_.insert(stream_number);
  struct Unmark {
    std::unordered_set<std::int64_t>& set;
    std::int64_t number;
    ~Unmark() { set.erase(number); }
  } unmark{object_streams_opening_, stream_number};

  auto* stream = as<Stream>(lookup(stream_number, true));
  if (stream == nullptr) throw Error("Invalid object stream");
  auto* type = as<Name>(stream->dictionary->get("Type"));
  if (type == nullptr) throw Error("Object stream missing Type");
  if (!equals_ignoring_case(type->bytes, "ObjStm")) throw Error("Object stream type != ObjStm");
  auto* count = as<Integer>(stream->dictionary->get("N"));
  if (count == nullptr) throw Error("Invalid N in stream dictionary");
  auto* first = as<Integer>(stream->dictionary->get("First"));
  if (first == nullptr) throw Error("Invalid First in stream dictionary");

  auto opened = std::make_unique<ObjectStreamData>();
  opened->data = decode(*stream);
  // Each pair consumes input bytes or fails, so a huge N ends with the data.
  syntax::Tokenizer tokens(opened->data);
  auto& positions = opened->positions;
  for (std::int64_t i = 0; i < count->value; ++i) {
    std::int64_t number = read_table_number(tokens);
    std::int64_t offset = read_table_number(tokens);
    std::int64_t position = 0;
    if (__builtin_add_overflow(first->value, offset, &position)) position = -1;
    positions.emplace_back(number, position);
  }
  // By number, for lookups by halving; of a number listed twice the last pair
  // stands, as a later entry of the table overrides an earlier one.
  std::stable_sort(positions.begin(), positions.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::size_t distinct = 0;
  for (std::size_t i = 0; i < positions.size(); ++i) {
    if (distinct > 0 && positions[distinct - 1].first == positions[i].first) {
      positions[distinct - 1] = positions[i];
    } else {
      positions[distinct++] = positions[i];
    }
  }
  positions.resize(distinct);
  positions.shrink_to_fit();
  opened->unread = positions.size();
  auto& kept = object_streams_[stream_number];
  kept = std::move(opened);
  return *kept;
}

Object* InputFile::lookup_in_object_stream(std::int64_t number, std::int64_t stream_number) {
  ObjectStreamData& opened = open_object_stream(stream_number);
  auto found = std::lower_bound(opened.positions.begin(), opened.positions.end(), number,
                               [](const auto& pair, std::int64_t wanted) { return pair.first < wanted; });
  // The offset table's own start is no object's place.
  if (found == opened.positions.end() || found->first != number) throw Error("Object not listed in its object stream");
  std::int64_t position = found->second;
  if (position < 0 || position >= static_cast<std::int64_t>(opened.data.size())) throw Error("EOF");
  syntax::Tokenizer tokens(opened.data, static_cast<std::size_t>(position));
  syntax::ValueParser values(heap_, tokens, &parse_stacks_);
  IndirectObject* object = heap_.indirect(number, 0, values.read_value());
  // Parsing reads no other object, so the data is still this stream's. Once
  // every listed object has been read, its decoded bytes are of no more use.
  if (--opened.unread == 0) object_streams_.erase(stream_number);
  return object;
}

}  // namespace pdf::reader
