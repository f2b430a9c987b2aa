#pragma once
// A test-only object layer: objects given as the text of their bodies, parsed
// on first lookup, with the object cache semantics of a loaded input (one
// object per number; a number without object looks up as an uncached null).
// Lets structure tests state a document as a few lines of PDF syntax.

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/pdf/object/error.h"
#include "platform/pdf/reader/object_source.h"
#include "platform/pdf/reader/reader.h"
#include "platform/pdf/syntax/tokenizer.h"
#include "platform/pdf/syntax/value_parser.h"

namespace pdf::testing {

class TextObjectSource final : public reader::ObjectSource {
 public:
  // `objects`: number -> body text; a body "stream <dictionary>" makes a
  // stream object with that dictionary and no data, and "stream <dictionary>"
  // followed by one line feed makes one whose stored data is every byte after
  // that line feed (any bytes, as the file would hold them between "stream"
  // and "endstream"; Length is not consulted). `failing`: numbers whose lookup
  // throws "lookup failed N".
  TextObjectSource(Heap& heap, std::map<std::int64_t, std::string> objects, const std::string& trailer)
      : heap_(heap), bodies_(std::move(objects)), trailer_(as<Dictionary>(parse(trailer))) {}

  // Objects made directly on the heap, for inputs too large to write as text.
  void add(std::int64_t number, Object* object) { made_[number] = object; }
  void fail_lookup_of(std::int64_t number) { failing_.emplace(number, true); }

  Heap& heap() override { return heap_; }
  Dictionary* trailer() override { return trailer_; }
  Object* lookup(std::int64_t number) override {
    if (Object* c = cached(number)) return c;
    if (failing_.contains(number)) throw Error("lookup failed " + std::to_string(number));
    Object* found = nullptr;
    if (auto made = made_.find(number); made != made_.end()) {
      found = made->second;
    } else if (auto body = bodies_.find(number); body != bodies_.end()) {
      const std::string& text = body->second;
      if (text.starts_with("stream ")) {
        found = parse_stream(number, text.substr(7));
      } else {
        found = heap_.indirect(number, 0, text.empty() ? nullptr : parse(text));
      }
    } else {
      return heap_.null();
    }
    cache_[number] = found;
    return found;
  }
  Object* cached(std::int64_t number) override {
    auto it = cache_.find(number);
    return it == cache_.end() ? nullptr : it->second;
  }
  void remember(std::int64_t number, Object* object) override { cache_[number] = object; }
  Object* resolve_reference(Object* value) override {
    const auto* reference = as<Reference>(value);
    if (reference == nullptr) return value;
    Object* found = lookup(reference->number);
    if (auto* indirect = as<IndirectObject>(found)) return indirect->body;
    return found;
  }

  Object* parse(const std::string& text) {
    texts_.push_back(text);
    syntax::Tokenizer tokens(texts_.back());
    return syntax::ValueParser(heap_, tokens).read_value();
  }

 private:
  // The dictionary, then the data after a line feed; the data is a view into
  // the kept text, as a loaded input's stream data views the input buffer.
  Stream* parse_stream(std::int64_t number, const std::string& text) {
    texts_.push_back(text);
    const std::string_view kept = texts_.back();
    syntax::Tokenizer tokens(kept);
    auto* dictionary = as<Dictionary>(syntax::ValueParser(heap_, tokens).read_value());
    std::string_view data = kept.substr(tokens.position());
    data = data.starts_with('\n') ? data.substr(1) : std::string_view();
    return heap_.stream(number, 0, dictionary, data);
  }

  Heap& heap_;
  std::map<std::int64_t, std::string> bodies_;
  std::deque<std::string> texts_;
  Dictionary* trailer_;
  std::unordered_map<std::int64_t, Object*> made_;
  std::unordered_map<std::int64_t, Object*> cache_;
  std::unordered_map<std::int64_t, bool> failing_;
};

using Objects = std::map<std::int64_t, std::string>;

// Opens a document given as object texts, with the trailer "<</Root 1 0 R>>"
// unless another is given.
inline reader::OpenResult open_objects(Heap& heap, const Objects& objects,
                                       const std::string& trailer = "<</Root 1 0 R>>") {
  return reader::Reader::open(std::make_unique<TextObjectSource>(heap, objects, trailer));
}

// The open's error text, or "opened".
inline std::string open_error(const Objects& objects, const std::string& trailer = "<</Root 1 0 R>>") {
  Heap heap;
  reader::OpenResult result = open_objects(heap, objects, trailer);
  return result.status.ok() ? "opened" : result.status.text();
}

// A document opened from object texts, kept with its heap; the open is
// expected to succeed.
struct OpenedDocument {
  Heap heap;
  reader::OpenResult result;
  model::Page* page(std::int64_t number = 1) { return result.reader->page(number).page; }
};

inline std::unique_ptr<OpenedDocument> open_document(const Objects& objects) {
  auto opened = std::make_unique<OpenedDocument>();
  opened->result = open_objects(opened->heap, objects);
  EXPECT_TRUE(opened->result.status.ok()) << opened->result.status.text();
  return opened;
}

}  // namespace pdf::testing
