#include "platform/pdf/filters/flate.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdint>

#include "platform/pdf/object/error.h"

namespace pdf::filters {
namespace {

// The length of the zlib header (with its dictionary identifier), after the
// checks of RFC 1950, 2.2.
std::size_t zlib_header_length(std::string_view data) {
  if (data.size() < 2) throw Error("unexpected EOF");
  const auto cmf = static_cast<unsigned char>(data[0]);
  const auto flg = static_cast<unsigned char>(data[1]);
  if ((cmf & 0x0f) != 8 || (cmf * 256u + flg) % 31 != 0) throw Error("zlib: invalid header");
  if ((flg & 0x20) == 0) return 2;
  if (data.size() < 6) throw Error("unexpected EOF");
  std::uint32_t dictionary_id = 0;
  for (int i = 2; i < 6; ++i) dictionary_id = dictionary_id << 8 | static_cast<unsigned char>(data[i]);
  if (dictionary_id != 1) throw Error("zlib: invalid dictionary");
  return 6;
}

// zlib's stream state, released however inflation ends.
class RawInflater {
 public:
  RawInflater() {
    // Raw deflate: the header is checked above and the Adler-32 is not checked.
    if (inflateInit2(&z_, -MAX_WBITS) != Z_OK) throw Error("zlib: out of memory");
  }
  ~RawInflater() { inflateEnd(&z_); }
  RawInflater(const RawInflater&) = delete;
  RawInflater& operator=(const RawInflater&) = delete;
  z_stream& stream() { return z_; }

 private:
  z_stream z_{};
};

// At the output limit: whether the data ends (or breaks off) without a single
// further byte, which a one-byte probe tells.
bool ends_without_output(z_stream& z) {
  unsigned char probe = 0;
  for (;;) {
    z.next_out = &probe;
    z.avail_out = 1;
    const int result = inflate(&z, Z_NO_FLUSH);
    if (z.avail_out == 0) return false;
    if (result != Z_OK) return true;
  }
}

}  // namespace

std::string inflate_zlib(std::string_view data, std::size_t limit) {
  data.remove_prefix(zlib_header_length(data));
  RawInflater inflater;
  z_stream& z = inflater.stream();
  std::string out;
  std::size_t produced = 0;
  // A guess at the ratio saves most of the regrowth copies.
  constexpr std::size_t largest_guess = std::size_t{64} << 20;
  grow_output(out, std::min({data.size(), largest_guess / 4, limit / 4}) * 4, limit);
  for (;;) {
    if (z.avail_in == 0 && !data.empty()) {
      const std::size_t chunk = data.size() < UINT_MAX ? data.size() : UINT_MAX;
      z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));  // zlib only reads it
      z.avail_in = static_cast<uInt>(chunk);
      data.remove_prefix(chunk);
    }
    if (produced == limit && !ends_without_output(z)) check_decoded_size(limit + 1, limit);
    if (produced == limit) break;
    if (produced == out.size()) grow_output(out, produced + 1, limit);
    const std::size_t room = out.size() - produced < UINT_MAX ? out.size() - produced : UINT_MAX;
    z.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
    z.avail_out = static_cast<uInt>(room);
    const int result = inflate(&z, Z_NO_FLUSH);
    produced += room - z.avail_out;
    if (result == Z_STREAM_END) break;
    if (result == Z_OK) continue;
    if (result == Z_BUF_ERROR && z.avail_out == 0) continue;  // the output was full
    // Damaged or truncated data: keep what came out before the fault.
    if (result == Z_MEM_ERROR) throw Error("zlib: out of memory");
    break;
  }
  finish_output(out, produced);
  return out;
}

}  // namespace pdf::filters
