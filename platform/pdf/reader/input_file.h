#pragma once
// The opened input at the object layer: the cross-reference map and trailer
// loaded from the input buffer, object lookup with its cache, object streams,
// and the repairs of a damaged map. The input buffer must outlive it: stream
// data stays a view into that buffer.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/pdf/object/heap.h"
#include "platform/pdf/object/object.h"
#include "platform/pdf/reader/object_cache.h"
#include "platform/pdf/reader/object_reading.h"
#include "platform/pdf/reader/object_source.h"
#include "platform/pdf/reader/xref_map.h"

namespace pdf::reader {

struct PdfVersion {
  int major = 0;
  int minor = 0;
};

class InputFile final : public ObjectSource, private StreamContext {
 public:
  // Cross-reference loading: finds %%EOF and startxref, reads the newest
  // section, its XRefStm and the Prev chain, checks the map is not empty and
  // reads the version. Throws pdf::Error with the failure's text.
  static std::unique_ptr<InputFile> load(Heap& heap, std::string_view input);
  // The file keeps views into the input: a temporary buffer would dangle.
  static std::unique_ptr<InputFile> load(Heap& heap, std::string&& input) = delete;

  Heap& heap() override { return heap_; }
  Dictionary* trailer() override { return trailer_; }
  Object* lookup(std::int64_t number) override { return lookup(number, true); }
  Object* cached(std::int64_t number) override;
  void remember(std::int64_t number, Object* object) override { cache_.put(number, object); }
  Object* resolve_reference(Object* value) override;

  // Lookup with or without repairs (re-keying and the retry after a repair
  // look up without them).
  Object* lookup(std::int64_t number, bool repairs_allowed);
  // The decoded data of a stream read straight from the input (object
  // streams, cross-reference streams), through the stream filters.
  std::string decode(const Stream& stream);

  PdfVersion version() const { return version_; }
  std::string_view input() const { return input_; }
  const XrefMap& xref_map() const { return map_; }
  bool rebuilt() const { return rebuilt_; }

  // The open has read everything it reads: the map, the object cache and the
  // decoded object streams go, as their room is the writer's from then on. A
  // lookup after this throws.
  void close_lookups();

  // The repairs, run by lookups when the map proves wrong. Throw pdf::Error.
  void rebuild_top_down();
  void rekey();

  // Reads the indirect object (or stream object) at an input offset,
  // resolving a Length reference through lookups. Throws pdf::Error.
  Object* read_object_at(std::int64_t offset);

 private:
  friend class XrefLoader;
  struct ObjectStreamData {
    std::string data;
    // (object number, position in data) by number, one pair per number: the
    // offset table's last pair for a number listed twice.
    std::vector<std::pair<std::int64_t, std::int64_t>> positions;
    // Listed objects not read from it yet; at zero the decoded data goes
    // (each object read is in the cache from then on).
    std::size_t unread = 0;
  };
  InputFile(Heap& heap, std::string_view input) : heap_(heap), input_(input) {}
  Object* resolve(Object* value, bool repairs_allowed);
  Object* lookup_in_object_stream(std::int64_t number, std::int64_t stream_number);
  ObjectStreamData& open_object_stream(std::int64_t stream_number);
  // StreamContext: Length lookups and the stream length correction.
  Object* resolve_length(const Reference& length) override;
  std::int64_t next_object_offset(std::int64_t position) override { return map_.next_object_offset(position); }
  syntax::ParseStacks* parse_stacks() override { return &parse_stacks_; }

  Heap& heap_;
  syntax::ParseStacks parse_stacks_;
  std::string_view input_;
  XrefMap map_;
  Dictionary* trailer_ = nullptr;
  PdfVersion version_;
  bool rebuilt_ = false;
  bool rekeying_ = false;
  bool loading_ = false;  // lookups while loading the map do not repair it
  bool closed_ = false;
  int lookup_depth_ = 0;
  ObjectCache cache_;
  std::unordered_map<std::int64_t, std::unique_ptr<ObjectStreamData>> object_streams_;
  std::unordered_set<std::int64_t> object_streams_opening_;
  std::unordered_set<std::int64_t> length_lookups_;
};

}  // namespace pdf::reader
