#include "platform/pdf/filters/lzw.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "platform/pdf/object/error.h"

namespace pdf::filters {
namespace {

constexpr unsigned clear_code = 256;
constexpr unsigned end_code = 257;
constexpr unsigned first_free_code = 258;
constexpr unsigned table_size = 4096;

// Reads codes most significant bit first.
class CodeReader {
 public:
  explicit CodeReader(std::string_view data) : data_(data) {}
  // False when fewer than `width` bits remain.
  bool read(unsigned width, unsigned& code) {
    while (bit_count_ < width && position_ < data_.size()) {
      bits_ = bits_ << 8 | static_cast<unsigned char>(data_[position_++]);
      bit_count_ += 8;
    }
    if (bit_count_ < width) return false;
    bit_count_ -= width;
    code = static_cast<unsigned>(bits_ >> bit_count_) & ((1u << width) - 1);
    return true;
  }

 private:
  std::string_view data_;
  std::size_t position_ = 0;
  std::uint64_t bits_ = 0;
  unsigned bit_count_ = 0;
};

// Every string of the table has been written to the output once already, as
// the previous code's string followed by one more byte; so an entry is just
// the place of that copy. Decoding a code is then one copy within the output.
struct Entry {
  std::size_t position;
  std::size_t length;
};

}  // namespace

std::string decode_lzw(std::string_view data, bool early_change, std::size_t limit) {
  std::array<Entry, table_size> table{};
  std::string out;
  std::size_t produced = 0;
  CodeReader reader(data);
  unsigned next_code = first_free_code;
  unsigned width = 9;
  bool have_previous = false;
  Entry previous{};  // the string of the previous code, where it was written

  for (;;) {
    unsigned code = 0;
    if (!reader.read(width, code)) throw Error("unexpected EOF");
    if (code == end_code) break;
    if (code == clear_code) {
      next_code = first_free_code;
      width = 9;
      have_previous = false;
      continue;
    }
    Entry current{produced, 1};
    if (code < clear_code) {
      grow_output(out, produced + 1, limit);
      out[produced] = static_cast<char>(code);
    } else if (code < next_code) {
      current.length = table[code].length;
      grow_output(out, produced + current.length, limit);
      std::memcpy(out.data() + produced, out.data() + table[code].position, current.length);
    } else if (code == next_code && have_previous) {
      // The entry being defined: the previous string and its own first byte.
      current.length = previous.length + 1;
      grow_output(out, produced + current.length, limit);
      std::memcpy(out.data() + produced, out.data() + previous.position, previous.length);
      out[produced + previous.length] = out[previous.position];
    } else {
      throw Error("lzw: invalid code");
    }
    produced += current.length;
    if (have_previous && next_code < table_size) {
      table[next_code++] = Entry{previous.position, previous.length + 1};
      const unsigned boundary = next_code + (early_change ? 1 : 0);
      if (boundary >= (1u << width) && width < 12) ++width;
    }
    previous = current;
    have_previous = true;
  }
  finish_output(out, produced);
  return out;
}

}  // namespace pdf::filters
