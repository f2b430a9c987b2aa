#include "platform/pdf/reader/input_file.h"

#include <algorithm>
#include <vector>

#include "platform/pdf/filters/stream_decoding.h"
#include "platform/pdf/object/error.h"
#include "platform/pdf/reader/xref_loading.h"
#include "platform/pdf/reader/xref_repairs.h"

namespace pdf::reader {

namespace {

// Lookups nest through Length references and object streams; a legitimate
// file needs a handful of levels, a hostile chain could need one per object.
constexpr int kLookupDepthLimit = 64;

class Nesting {
 public:
  explicit Nesting(int& depth) : depth_(depth) {
    if (++depth_ > kLookupDepthLimit) {
      --depth_;
      throw Error("Object lookups nested deeper than " + std::to_string(kLookupDepthLimit) + " levels");
    }
  }
  ~Nesting() { --depth_; }
  Nesting(const Nesting&) = delete;
  Nesting& operator=(const Nesting&) = delete;

 private:
  int& depth_;
};

// Marks a number as in progress in a set for the lifetime of the mark.
class Mark {
 public:
  Mark(std::unordered_set<std::int64_t>& set, std::int64_t number) : set_(set), number_(number) {
    set_.insert(number);
  }
  ~Mark() { set_.erase(number_); }
  Mark(const Mark&) = delete;
  Mark& operator=(const Mark&) = delete;

 private:
  std::unordered_set<std::int64_t>& set_;
  std::int64_t number_;
};

std::int64_t number_of(const Object* object) {
  if (auto* indirect = as<IndirectObject>(object)) return indirect->number;
  return as<Stream>(object)->number;
}

std::int64_t generation_of(const Object* object) {
  if (auto* indirect = as<IndirectObject>(object)) return indirect->generation;
  return as<Stream>(object)->generation;
}

}  // namespace

std::unique_ptr<InputFile> InputFile::load(Heap& heap, std::string_view input) {
  std::unique_ptr<InputFile> file(new InputFile(heap, input));
  file->loading_ = true;
  XrefLoader(*file).load();
  file->loading_ = false;
  file->map_.shrink_to_fit();
  // Real files number their objects densely from 0 or 1.
  file->cache_.reserve(file->map_.size() + 1);
  return file;
}

Object* InputFile::cached(std::int64_t number) {
  return cache_.find(number);
}

Object* InputFile::read_object_at(std::int64_t offset) { return read_indirect_object(heap_, input_, offset, *this); }

std::string InputFile::decode(const Stream& stream) { return filters::decode_stream(stream); }

void InputFile::close_lookups() {
  closed_ = true;
  map_ = XrefMap();
  cache_ = ObjectCache();
  object_streams_.clear();
}

Object* InputFile::lookup(std::int64_t number, bool repairs_allowed) {
  if (Object* known = cached(number)) return known;
  if (closed_) throw Error("Object lookup after the open");
  Nesting nesting(lookup_depth_);
  const XrefEntry* found = map_.find(number);
  if (found == nullptr) return heap_.null();
  XrefEntry entry = *found;  // nested lookups may replace the map
  bool repairs = repairs_allowed && !loading_;

  if (entry.kind == XrefEntry::Kind::in_object_stream) {
    std::int64_t stream_number = entry.offset_or_stream;
    if (stream_number == number) throw Error("Xref circular reference");
    if (map_.find(stream_number) == nullptr) throw Error("OS belongs to a non cross referenced object");
    Object* object = lookup_in_object_stream(number, stream_number);
    cache_.put(number, object);
    return object;
  }

  Object* object = nullptr;
  try {
    object = read_object_at(entry.offset_or_stream);
  } catch (const Error&) {
    if (!repairs) throw;
    rebuild_top_down();
    return lookup(number, false);
  }
  if (repairs && number_of(object) != number) {
    rekey();
    return lookup(number, false);
  }
  cache_.put(number, object);
  return object;
}

Object* InputFile::resolve_reference(Object* value) { return resolve(value, true); }

Object* InputFile::resolve(Object* value, bool repairs_allowed) {
  auto* reference = as<Reference>(value);
  if (reference == nullptr) return value;
  Object* object = lookup(reference->number, repairs_allowed);
  if (auto* indirect = as<IndirectObject>(object)) {
    if (is(indirect->body, Kind::reference)) throw Error("Multi depth trace pointer to pointer");
    // "N G obj endobj" holds no value: it stands for null.
    return indirect->body != nullptr ? indirect->body : heap_.null();
  }
  return object;  // a stream, or null for a number the map lacks
}

Object* InputFile::resolve_length(const Reference& length) {
  if (length_lookups_.contains(length.number)) throw Error("Illegal recursive loop");
  Mark in_progress(length_lookups_, length.number);
  Reference copy(length.number, length.generation);
  return resolve(&copy, true);
}

void InputFile::rebuild_top_down() {
  if (rebuilt_) throw Error("Repair failed");
  rebuilt_ = true;
  map_ = scan_object_headers(input_);
  map_.shrink_to_fit();
}

void InputFile::rekey() {
  // A re-keying whose lookups (through an object stream) ask for another
  // one fails that lookup; the outer re-keying then falls back to the rebuild.
  if (rekeying_) throw Error("Repair failed");
  rekeying_ = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{rekeying_};

  const std::vector<std::pair<std::int64_t, XrefEntry>> entries = map_.entries();  // by number
  bool rebuilt_before = rebuilt_;
  XrefMap rekeyed;
  for (const auto& [number, entry] : entries) {
    Object* object = nullptr;
    try {
      object = lookup(number, false);
    } catch (const Error&) {
      rekeying_ = false;
      rebuild_top_down();
      cache_.clear();
      return;
    }
    if (entry.kind == XrefEntry::Kind::in_object_stream) {
      rekeyed.record_in_object_stream(number, entry.offset_or_stream, entry.generation_or_index);
    } else if (!is(object, Kind::null)) {
      // Two entries leading to one number: the higher generation, then the
      // lower original number, keeps it.
      rekeyed.record_at_offset(number_of(object), entry.offset_or_stream, generation_of(object));
    }
  }
  if (rebuilt_ == rebuilt_before) {  // a rebuild meanwhile holds the newer map
    map_ = std::move(rekeyed);
    map_.shrink_to_fit();
  }
  cache_.clear();
  object_streams_.clear();
}

}  // namespace pdf::reader
