#pragma once
// Decoded data is bounded: a few hundred bytes of deflate, LZW or run-length
// data can claim gigabytes, and a JPEG header can announce 65500 x 65500
// pixels. Every decoder grows its output through these checks, so a hostile
// stream is refused before it sizes an allocation, never after.

#include <cstddef>
#include <string>

namespace pdf::filters {

// Far above any stream the reader decodes in a real document (cross-reference
// and object streams, ICC profiles, lookup tables, function samples).
inline constexpr std::size_t max_decoded_size = std::size_t{1} << 30;

// Throws pdf::Error when `size` bytes would exceed `limit`.
void check_decoded_size(std::size_t size, std::size_t limit);

// Makes room for `needed` bytes in `out`, whose first bytes are in use: grows
// its size geometrically (never beyond `limit`) so that appending stays linear.
// Throws pdf::Error when `needed` exceeds `limit`.
void grow_output(std::string& out, std::size_t needed, std::size_t limit);

// Cuts `out` to the `produced` bytes in use, and gives back the room that
// growing left over when it is more than those bytes (a guess that overshot):
// decoded data may be kept for the whole run. Less is not worth a copy.
void finish_output(std::string& out, std::size_t produced);

}  // namespace pdf::filters
