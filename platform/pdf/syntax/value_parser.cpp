/*
 * Turns the bytes at a tokenizer's position into heap objects. read_value picks the stacks, either
 * its own or a ParseStacks, and read_value_with runs a loop. Inside a container, the loop first
 * looks for the closer or reads a dictionary key. It then reads one value, either by opening a new
 * frame or through read_simple_value, and appends that value to the innermost container's waiting
 * list. A container receives its elements or entries only when its closer is read, and the loop
 * returns once a value completes with no frame open.
 */
#include "platform/pdf/syntax/value_parser.h"

#include <string>
#include <vector>

#include "platform/pdf/object/error.h"
#include "platform/pdf/syntax/byte_class.h"
#include "platform/pdf/syntax/number_conversion.h"

namespace pdf::syntax {

namespace {

// Waiting elements and entries whose room reusable stacks keep between reads.
constexpr std::size_t kKeptWaiting = 4096;

// Keywords, references and numbers are recognised within this many bytes.
constexpr std::size_t kWindow = 15;

// The byte as the character of the same code, in UTF-8.
std::string invalid_name_text(char c) {
  // Codes below 0x80 stay one byte. Higher codes take the two-byte UTF-8 form: 0xE9 gives 0xC0|3 =
  // 0xC3, then 0x80|0x29 = 0xA9.
  auto code = static_cast<unsigned char>(c);
  std::string character;
  if (code < 0x80) {
    character.push_back(c);
  } else {
    character.push_back(static_cast<char>(0xC0 | (code >> 6)));
    character.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
  return "Invalid name: (" + character + ")";
}

// A run of + , - . followed by a digit or a point.
bool begins_number(std::string_view window) {
  // Returns false at the first byte that is neither a digit, a point nor of kNumberLead, and also
  // false when the window ends first.
  for (char c : window) {
    if (c == '.' || is_digit(c)) return true;
    if (!has_class(c, kNumberLead)) return false;
  }
  return false;
}

using Frame = ParseStacks::Frame;
using PendingEntry = ParseStacks::PendingEntry;

// Moves a dictionary's waiting entries into it, in the order they were read.
void settle(Heap& heap, Dictionary& dictionary, std::vector<PendingEntry>& entries, std::size_t first) {
  // Entries of enclosing dictionaries lie below `first` and stay on the stack. set runs in reading
  // order, so in "<</A 1 /B [2] /A 3>>" the repeated key A keeps its first place with the value 3.
  heap.make_room(dictionary, entries.size() - first);
  for (std::size_t i = first; i < entries.size(); ++i) dictionary.set(std::move(entries[i].key), entries[i].value);
  entries.resize(first);
}

}  // namespace

Object* ValueParser::read_simple_value(std::string& decoded_name) {
  std::string_view data = tokens_.data();
  std::size_t at = tokens_.position();
  // The caller has skipped white-space and checked that a byte is present, so peek is in range.
  switch (tokens_.peek()) {
    case '(': return heap_.string(tokens_.read_literal_string());
    case '<': return heap_.string(tokens_.read_hex_string());
    case '/': return heap_.name(tokens_.read_name(decoded_name));
    default: break;
  }
  // The keywords are tested before references and numbers, and need no delimiter after them:
  // "nullx" reads null and leaves the x.
  std::string_view window = data.substr(at, kWindow);
  if (window.starts_with("null")) {
    tokens_.advance(4);
    return heap_.null();
  }
  if (window.starts_with("false")) {
    tokens_.advance(5);
    return heap_.boolean(false);
  }
  if (window.starts_with("true")) {
    tokens_.advance(4);
    return heap_.boolean(true);
  }
  // References are tried before numbers, or "12 0 R" would read as 12. Only a reference inside the
  // 15-byte window counts: "12345678 12345 R" has 16 bytes, so it reads as the integer 12345678.
  if (auto reference = match_number_pair(data, at, at + kWindow, "R")) {
    tokens_.seek(reference->end);
    return heap_.reference(reference->number, reference->generation);
  }
  if (begins_number(window)) {
    std::string_view bytes = tokens_.scan_number();
    // A point or an 'e' makes a real. Anything else, including an empty scan, goes to to_integer,
    // which throws on bad syntax.
    if (written_as_real(bytes)) return heap_.read_real(to_real(bytes));
    return heap_.read_integer(to_integer(bytes));
  }
  throw Error("Object parsing error - unexpected pattern");
}

Object* ValueParser::read_value() {
  // Without shared stacks, each read owns fresh vectors, which are freed on return.
  if (stacks_ == nullptr) {
    std::vector<Frame> open;
    std::vector<Object*> elements;
    std::vector<PendingEntry> entries;
    std::string decoded_name;
    return read_value_with(open, elements, entries, decoded_name);
  }
  // The destructor runs on return and on a throw alike, so shared stacks never carry a failed
  // read's frames into the next read.
  struct ResetAfterRead {
    ParseStacks& stacks;
    ~ResetAfterRead() {
      // A failed read leaves its frames: the next read starts empty. Room
      // that one huge dictionary needed is not kept for the small ones after it.
      stacks.open_.clear();
      stacks.elements_.clear();
      stacks.entries_.clear();
      // (Assigning {} would keep the room: it assigns an empty list.)
      if (stacks.elements_.capacity() > kKeptWaiting) std::vector<Object*>().swap(stacks.elements_);
      if (stacks.entries_.capacity() > kKeptWaiting) std::vector<PendingEntry>().swap(stacks.entries_);
      if (stacks.decoded_name_.capacity() > kKeptWaiting) std::string().swap(stacks.decoded_name_);
    }
  } reset{*stacks_};
  return read_value_with(stacks_->open_, stacks_->elements_, stacks_->entries_, stacks_->decoded_name_);
}

Object* ValueParser::read_value_with(std::vector<Frame>& open, std::vector<Object*>& elements,
                                     std::vector<PendingEntry>& entries, std::string& decoded_name) {
  for (;;) {
    Object* value = nullptr;
    // Inside a container, either its closer or, in a dictionary, the next key comes first.
    if (!open.empty()) {
      Frame& top = open.back();
      tokens_.skip_white_space_and_comments();
      if (tokens_.at_end()) throw Error("EOF");
      if (auto* array = as<Array>(top.container)) {
        if (tokens_.peek() == ']') {
          tokens_.advance(1);
          value = array;
          // The elements from first_waiting up belong to this array. Those below belong to
          // enclosing arrays and stay.
          const auto first = elements.begin() + static_cast<std::ptrdiff_t>(top.first_waiting);
          array->elements.assign(first, elements.end());
          elements.erase(first, elements.end());
          open.pop_back();
        }
      } else if (tokens_.starts_with(">>")) {
        tokens_.advance(2);
        value = top.container;
        settle(heap_, *static_cast<Dictionary*>(value), entries, top.first_waiting);
        open.pop_back();
      } else {
        // Anything but a key or ">>" is refused here: "<<1 2>>" gives "Invalid name: (1)".
        if (tokens_.peek() != '/') throw Error(invalid_name_text(tokens_.peek()));
        const std::string_view key = tokens_.read_name(decoded_name);
        // "/Contentsnull/Next": a key run into null, the producer's slip for "/Contents null".
        if (key.size() > 4 && key.ends_with("null")) {
          tokens_.skip_white_space();
          if (!tokens_.at_end() && tokens_.peek() == '/') {
            entries.push_back({DictionaryKey(key.substr(0, key.size() - 4)), heap_.null()});
            continue;
          }
        }
        top.key = DictionaryKey(key);
      }
    }
    // After a key, "<</A>>" arrives here at ">>", which read_simple_value refuses as an unexpected
    // pattern.
    if (value == nullptr) {
      tokens_.skip_white_space_and_comments();
      if (tokens_.at_end()) throw Error("EOF");
      bool opens_array = tokens_.peek() == '[';
      if (opens_array || tokens_.starts_with("<<")) {
        // The limit is checked before advancing, so at most nesting_limit_ frames are ever open,
        // and a run of openers fails at the 501st with the default limit.
        if (open.size() >= nesting_limit_)
          throw Error("Arrays and dictionaries nested deeper than " + std::to_string(nesting_limit_) + " levels");
        tokens_.advance(opens_array ? 1 : 2);
        if (opens_array) {
          open.push_back({heap_.array(), {}, elements.size()});
        } else {
          open.push_back({heap_.dictionary(), {}, entries.size()});
        }
        continue;
      }
      value = read_simple_value(decoded_name);
    }
    // A closed container, or a simple value read with no frame open, is the result.
    if (open.empty()) return value;
    // The frame is looked up again because closing a container may have popped the frame that the
    // earlier reference named.
    Frame& top = open.back();
    if (is(top.container, Kind::array)) {
      elements.push_back(value);
    } else {
      // The key read for this value moves with it, leaving the frame ready for the next key.
      entries.push_back({std::move(top.key), value});
    }
  }
}

}  // namespace pdf::syntax
