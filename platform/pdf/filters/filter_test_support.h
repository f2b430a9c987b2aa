#pragma once
// Helpers for the filter tests: independent encoders and small stream builders.

#include <zlib.h>

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/pdf/object/error.h"
#include "platform/pdf/object/heap.h"

namespace pdf::filters::fixtures {

inline std::string bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out.push_back(static_cast<char>(v));
  return out;
}

// The text of the pdf::Error that `run` throws, or "no error".
template <class Run>
std::string error_text(Run&& run) {
  try {
    run();
  } catch (const Error& e) {
    return e.text();
  }
  return "no error";
}

// zlib's own deflate with its header and Adler-32.
inline std::string zlib_compress(std::string_view data, int level = 6) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::string out(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                static_cast<uLong>(data.size()), level) != Z_OK) {
    throw std::runtime_error("compress2 failed");
  }
  out.resize(size);
  return out;
}

// Bytes that compress well but not trivially.
inline std::string sample_text(std::size_t size) {
  std::string out;
  std::uint32_t state = 12345;
  while (out.size() < size) {
    state = state * 1103515245u + 12345u;
    out += "obj " + std::to_string(state >> 20) + " 0 R ";
  }
  out.resize(size);
  return out;
}

// Builds streams and their dictionaries on one heap.
class StreamBuilder {
 public:
  Heap heap;

  Dictionary* dictionary(std::vector<std::pair<std::string, Object*>> entries) {
    Dictionary* d = heap.dictionary();
    for (auto& [key, value] : entries) d->set(key, value);
    return d;
  }
  Array* array(std::vector<Object*> elements) { return heap.array(std::move(elements)); }
  Name* name(std::string_view n) { return heap.name(n); }
  Integer* integer(std::int64_t v) { return heap.integer(v); }
  // An indirect object of the file, already resolved, holding `body`.
  IndirectObject* indirect(Object* body) { return heap.indirect(7, 0, body); }

  Stream* stream(std::string_view data, std::vector<std::pair<std::string, Object*>> entries) {
    owned_.push_back(std::string(data));
    return heap.stream(1, 0, dictionary(std::move(entries)), owned_.back());
  }

 private:
  std::deque<std::string> owned_;
};

}  // namespace pdf::filters::fixtures
