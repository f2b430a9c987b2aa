/*
 * Computes SipHash-2-4, and a keyed hash over it whose key is drawn once per process. siphash24
 * seeds four state words from the two key halves and compresses each whole 8-byte little-endian
 * word with two rounds. It then compresses a final word holding the leftover bytes with the length
 * in its top byte, and finishes with four rounds. key_hash draws the key on its first call and
 * reuses it afterwards, so hashes agree within a run and need not agree between runs.
 */
#include "platform/pdf/object/key_hash.h"

#include <chrono>
#include <random>

namespace pdf {

namespace {

// Called only with 13, 16, 17, 21 and 32, so the right shift by 64 minus bits stays below 64.
std::uint64_t rotate_left(std::uint64_t x, int bits) noexcept { return (x << bits) | (x >> (64 - bits)); }

struct SipState {
  std::uint64_t v0, v1, v2, v3;
  void round() noexcept {
    v0 += v1; v1 = rotate_left(v1, 13); v1 ^= v0; v0 = rotate_left(v0, 32);
    v2 += v3; v3 = rotate_left(v3, 16); v3 ^= v2;
    v0 += v3; v3 = rotate_left(v3, 21); v3 ^= v0;
    v2 += v1; v1 = rotate_left(v1, 17); v1 ^= v2; v2 = rotate_left(v2, 32);
  }
  void compress(std::uint64_t word) noexcept {
    v3 ^= word;
    round();
    round();
    v0 ^= word;
  }
};

std::uint64_t little_endian_word(const unsigned char* bytes, std::size_t size) noexcept {
  std::uint64_t word = 0;
  for (std::size_t i = 0; i < size; ++i) word |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
  return word;
}

struct ProcessKey {
  std::uint64_t key0;
  std::uint64_t key1;
};

ProcessKey draw_process_key() noexcept {
  try {
    std::random_device device;
    // Each half joins two draws, the first shifted into the upper 32 bits.
    const auto draw = [&device] { return (static_cast<std::uint64_t>(device()) << 32) ^ device(); };
    return {draw(), draw()};
  } catch (...) {
    // No entropy device: the clock and an address still keep the key unknown in advance.
    static const char anchor = 0;  // placed by address-space randomisation
    const auto ticks = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return {ticks, reinterpret_cast<std::uintptr_t>(&anchor)};
  }
}

}  // namespace

std::uint64_t siphash24(std::uint64_t key0, std::uint64_t key1, std::string_view bytes) noexcept {
  SipState s{key0 ^ 0x736f6d6570736575ull, key1 ^ 0x646f72616e646f6dull, key0 ^ 0x6c7967656e657261ull,
             key1 ^ 0x7465646279746573ull};
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t whole = bytes.size() / 8 * 8;
  for (std::size_t at = 0; at < whole; at += 8) s.compress(little_endian_word(data + at, 8));
  // For 10 bytes there is one whole word, then bytes 8 and 9 with 10 in the top byte; only the low
  // 8 bits of the length survive the shift.
  s.compress(little_endian_word(data + whole, bytes.size() - whole) | (static_cast<std::uint64_t>(bytes.size()) << 56));
  s.v2 ^= 0xff;
  for (int i = 0; i < 4; ++i) s.round();
  return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}

std::uint64_t key_hash(std::string_view key) noexcept {
  static const ProcessKey process_key = draw_process_key();
  return siphash24(process_key.key0, process_key.key1, key);
}

}  // namespace pdf
