#pragma once
// The key of a dictionary entry: its bytes, up to 15 of them held in place and
// longer ones on the heap. Nearly every key of a real document is short, so a
// key costs two words and no allocation, and an entry three words where a
// std::string would make it five.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>

namespace pdf {

class DictionaryKey {
 public:
  DictionaryKey() { assign({}); }
  // Implicit, as the key stands for its bytes everywhere.
  DictionaryKey(std::string_view bytes) { assign(bytes); }
  DictionaryKey(const DictionaryKey& other) { assign(other.view()); }
  DictionaryKey(DictionaryKey&& other) noexcept {
    std::memcpy(bytes_, other.bytes_, sizeof bytes_);
    other.make_empty();
  }
  DictionaryKey& operator=(const DictionaryKey& other) {
    if (this != &other) {
      DictionaryKey copy(other);
      *this = std::move(copy);
    }
    return *this;
  }
  DictionaryKey& operator=(DictionaryKey&& other) noexcept {
    if (this != &other) {
      release();
      std::memcpy(bytes_, other.bytes_, sizeof bytes_);
      other.make_empty();
    }
    return *this;
  }
  ~DictionaryKey() { release(); }

  std::size_t size() const noexcept {
    if (on_heap()) return heap_size();
    return kInlineCapacity - static_cast<unsigned char>(bytes_[kInlineCapacity]);
  }
  bool empty() const noexcept { return size() == 0; }
  const char* data() const noexcept { return on_heap() ? heap_data() : bytes_; }
  char operator[](std::size_t i) const noexcept { return data()[i]; }
  std::string_view view() const noexcept { return {data(), size()}; }
  operator std::string_view() const noexcept { return view(); }
  operator std::string() const { return std::string(view()); }

  // The sixteen bytes a key of at most kInlineCapacity bytes is held as: a
  // dictionary search compares them whole, two words per entry.
  struct Image {
    std::uint64_t low;
    std::uint64_t high;
  };
  // False for a key too long to be held in place.
  static bool image_of(std::string_view bytes, Image& image) noexcept {
    const std::size_t size = bytes.size();
    if (size > kInlineCapacity) return false;
    if constexpr (std::endian::native == std::endian::little) {
      // In registers: an image written to memory byte by byte and read back
      // as words stalls the load on every search.
      const char* data = bytes.data();
      const auto size_byte = static_cast<std::uint64_t>(kInlineCapacity - size) << 56;
      if (size >= 8) {
        image.low = load_word(data);
        image.high = load_short(data + 8, size - 8) | size_byte;
      } else {
        image.low = load_short(data, size);
        image.high = size_byte;
      }
    } else {
      char raw[sizeof bytes_] = {};
      if (size != 0) std::memcpy(raw, bytes.data(), size);
      raw[kInlineCapacity] = static_cast<char>(kInlineCapacity - size);
      std::memcpy(&image, raw, sizeof image);
    }
    return true;
  }
  bool has_image(const Image& image) const noexcept {
    Image own;
    std::memcpy(&own, bytes_, sizeof own);
    return ((own.low ^ image.low) | (own.high ^ image.high)) == 0;
  }

  friend bool operator==(const DictionaryKey& key, std::string_view bytes) noexcept { return key.view() == bytes; }
  friend bool operator==(const DictionaryKey& a, const DictionaryKey& b) noexcept { return a.view() == b.view(); }
  friend std::string operator+(const std::string& text, const DictionaryKey& key) {
    return text + std::string(key.view());
  }
  friend std::string operator+(const char* text, const DictionaryKey& key) { return text + std::string(key.view()); }
  friend std::ostream& operator<<(std::ostream& out, const DictionaryKey& key) { return out << key.view(); }

 private:
  static constexpr std::size_t kInlineCapacity = 15;
  // The last byte tells the two forms apart: 15 minus the size in place,
  // kOnHeap for a pointer and a 64-bit size.
  static constexpr unsigned char kOnHeap = 0xFF;

  static std::uint64_t load_word(const char* data) noexcept {
    std::uint64_t word;
    std::memcpy(&word, data, sizeof word);
    return word;
  }
  // Up to seven bytes as the low bytes of a little-endian word, read without
  // reaching past them: two overlapping reads, or three single bytes.
  static std::uint64_t load_short(const char* data, std::size_t size) noexcept {
    if (size >= 4) {
      std::uint32_t first;
      std::uint32_t last;
      std::memcpy(&first, data, sizeof first);
      std::memcpy(&last, data + size - 4, sizeof last);
      return first | (static_cast<std::uint64_t>(last) << ((size - 4) * 8));
    }
    if (size == 0) return 0;
    const auto byte = [data](std::size_t i) { return static_cast<std::uint64_t>(static_cast<unsigned char>(data[i])); };
    return byte(0) | (byte(size / 2) << (size / 2 * 8)) | (byte(size - 1) << ((size - 1) * 8));
  }

  bool on_heap() const noexcept { return static_cast<unsigned char>(bytes_[kInlineCapacity]) == kOnHeap; }
  const char* heap_data() const noexcept {
    const char* pointer;
    std::memcpy(&pointer, bytes_, sizeof pointer);
    return pointer;
  }
  std::size_t heap_size() const noexcept {
    std::uint32_t low;
    std::uint16_t high;
    std::memcpy(&low, bytes_ + 8, sizeof low);
    std::memcpy(&high, bytes_ + 12, sizeof high);
    return static_cast<std::size_t>(low) | (static_cast<std::size_t>(high) << 32);
  }
  void assign(std::string_view bytes) {
    if (bytes.size() <= kInlineCapacity) {
      // Zeros after the bytes make the sixteen bytes the key's whole image.
      std::memset(bytes_, 0, sizeof bytes_);
      if (!bytes.empty()) std::memcpy(bytes_, bytes.data(), bytes.size());
      bytes_[kInlineCapacity] = static_cast<char>(kInlineCapacity - bytes.size());
      return;
    }
    char* copy = new char[bytes.size()];
    std::memcpy(copy, bytes.data(), bytes.size());
    std::memcpy(bytes_, &copy, sizeof copy);
    const auto low = static_cast<std::uint32_t>(bytes.size());
    const auto high = static_cast<std::uint16_t>(static_cast<std::uint64_t>(bytes.size()) >> 32);
    std::memcpy(bytes_ + 8, &low, sizeof low);
    std::memcpy(bytes_ + 12, &high, sizeof high);
    bytes_[kInlineCapacity] = static_cast<char>(kOnHeap);
  }
  void release() noexcept {
    if (on_heap()) delete[] heap_data();
  }
  void make_empty() noexcept { bytes_[kInlineCapacity] = static_cast<char>(kInlineCapacity); }

  char bytes_[16];
};

}  // namespace pdf
