#include "platform/pdf/reader/object_reading.h"

#include "platform/pdf/object/error.h"
#include "platform/pdf/syntax/byte_class.h"
#include "platform/pdf/syntax/tokenizer.h"
#include "platform/pdf/syntax/value_parser.h"

namespace pdf::reader {

namespace {

using syntax::Tokenizer;

// The header must stand within this many bytes of the object's offset.
constexpr std::int64_t kHeaderWindow = 20;
// Where "endstream" is expected after the data; its bytes are not examined.
constexpr std::size_t kEndstreamLength = 9;
// A Length that runs into the next object ends this far before its header,
// the room "\nendstream\nendobj\n" takes.
constexpr std::int64_t kTrailingKeywords = 17;

std::int64_t stream_length(Dictionary& dictionary, StreamContext& context) {
  Object* length = dictionary.get("Length");
  if (auto* reference = as<Reference>(length)) length = context.resolve_length(*reference);
  auto* integer = as<Integer>(length);
  if (integer == nullptr) throw Error("Stream length needs to be an integer");
  if (integer->value < 0) throw Error("Stream needs to be longer than 0");
  return integer->value;
}

Stream* read_stream(Heap& heap, std::string_view input, Tokenizer& tokens, const syntax::NumberPair& header,
                    Object* body, StreamContext& context) {
  tokens.advance(6);  // "stream"
  if (!tokens.at_end() && (tokens.peek() == '\0' || tokens.peek() == '\t' || tokens.peek() == '\f' ||
                           tokens.peek() == ' '))
    tokens.advance(1);
  if (tokens.starts_with("\r\n")) {
    tokens.advance(2);
  } else if (!tokens.at_end() && syntax::is_end_of_line(tokens.peek())) {
    tokens.advance(1);
  }
  auto* dictionary = as<Dictionary>(body);
  if (dictionary == nullptr) throw Error("Stream object missing dictionary");
  auto start = static_cast<std::int64_t>(tokens.position());
  std::int64_t length = stream_length(*dictionary, context);

  std::int64_t next = context.next_object_offset(start);
  if (next > start && length > next - start) {
    length = next - start - kTrailingKeywords;
    if (length < 0) throw Error("Invalid stream length, going past boundaries");
    dictionary->set("Length", heap.integer(length));
  }
  auto file_size = static_cast<std::int64_t>(input.size());
  if (length > file_size) throw Error("Invalid stream length, larger than file size");
  if (length > file_size - start) throw Error("Failed reading");
  std::string_view data = input.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length));

  tokens.seek(static_cast<std::size_t>(start + length));
  tokens.skip_white_space();
  tokens.advance(kEndstreamLength);
  tokens.skip_white_space();
  return heap.stream(header.number, header.generation, dictionary, data);
}

}  // namespace

Object* read_indirect_object(Heap& heap, std::string_view input, std::int64_t offset, StreamContext& context) {
  auto size = static_cast<std::int64_t>(input.size());
  if (offset < 0 || offset > size - kHeaderWindow) throw Error("EOF");
  auto begin = static_cast<std::size_t>(offset);
  auto header = syntax::find_object_header(input, begin, begin + kHeaderWindow);
  if (!header) throw Error("Unable to detect indirect object signature");

  // The indirect object is made once its value is read: a stream object
  // (half the objects of many files) never needs one.
  Object* body = nullptr;
  const auto object = [&] { return heap.indirect(header->number, header->generation, body); };
  Tokenizer tokens(input, header->end);
  syntax::ValueParser values(heap, tokens, context.parse_stacks());
  for (;;) {
    tokens.skip_white_space_and_comments();
    if (tokens.at_end()) throw Error("EOF");
    char c = tokens.peek();
    if (c == '<' || c == '(' || c == '/' || c == '[') {
      body = values.read_value();
      continue;
    }
    if (tokens.starts_with("endobj")) {
      tokens.skip_to_end_of_line();
      return object();
    }
    if (c == 'e') {
      // A stray keyword line such as "endstream" before the value.
      tokens.skip_to_end_of_line();
      body = values.read_value();
      return object();
    }
    if (tokens.starts_with("stream")) return read_stream(heap, input, tokens, *header, body, context);
    body = values.read_value();
    return object();
  }
}

}  // namespace pdf::reader
