#pragma once
// Helpers for the filter tests: independent encoders and small stream builders.

#include <zlib.h>

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <map>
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

// ASCII85 as an encoder writes it: groups of four bytes as five digits (no
// 'z'), a last partial group of n bytes as n + 1 digits, then "~>".
inline std::string ascii85_encode(std::string_view data) {
  std::string out;
  for (std::size_t k = 0; k < data.size(); k += 4) {
    const std::string_view group = data.substr(k, 4);
    std::uint32_t value = 0;
    for (std::size_t j = 0; j < 4; ++j) {
      value = value << 8 | (j < group.size() ? static_cast<unsigned char>(group[j]) : 0u);
    }
    char digits[5];
    for (int j = 4; j >= 0; --j, value /= 85) digits[j] = static_cast<char>('!' + value % 85);
    out.append(digits, group.size() + 1);
  }
  return out + "~>";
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

// A plain LZW encoder: codes most significant bit first, a clear code first.
// The decoder adds each entry one code later than the encoder, so the code
// length follows the encoder's table size less one.
class LzwEncoder {
 public:
  LzwEncoder(bool early_change, bool clear_when_full) : early_(early_change), clear_when_full_(clear_when_full) {}

  std::string encode(std::string_view data) {
    put(256);
    reset();
    std::string w;
    for (char c : data) {
      if (w.empty() || table_.count(w + c) != 0) {
        w += c;
        continue;
      }
      put(code_of(w));
      if (next_ < 4096) table_[w + c] = next_++;
      if (next_ == 4096 && clear_when_full_) {
        put(256);
        reset();
      }
      w = std::string(1, c);
    }
    if (!w.empty()) put(code_of(w));
    put(257);
    if (bit_count_ > 0) out_.push_back(static_cast<char>(bits_ << (8 - bit_count_)));
    return out_;
  }

 private:
  void reset() {
    table_.clear();
    next_ = 258;
  }
  unsigned code_of(const std::string& w) const {
    return w.size() == 1 ? static_cast<unsigned char>(w[0]) : table_.at(w);
  }
  unsigned width() const {
    const unsigned decoder_next = next_ == 258 ? 258 : next_ - 1;
    const unsigned n = decoder_next + (early_ ? 1 : 0);
    return n < 512 ? 9 : n < 1024 ? 10 : n < 2048 ? 11 : 12;
  }
  void put(unsigned code) {
    for (unsigned bit = width(); bit-- > 0;) {
      bits_ = bits_ << 1 | (code >> bit & 1);
      if (++bit_count_ == 8) {
        out_.push_back(static_cast<char>(bits_));
        bits_ = 0;
        bit_count_ = 0;
      }
    }
  }

  bool early_;
  bool clear_when_full_;
  std::map<std::string, unsigned> table_;
  unsigned next_ = 258;
  std::string out_;
  unsigned bits_ = 0;
  int bit_count_ = 0;
};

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
