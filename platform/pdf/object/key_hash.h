#pragma once
// The hash of a dictionary index. Keys come from hostile files, so the hash is
// SipHash-2-4 under a key drawn once per process: nobody can prepare names
// that collide and make lookups in a large dictionary quadratic.

#include <cstdint>
#include <string_view>

namespace pdf {

std::uint64_t siphash24(std::uint64_t key0, std::uint64_t key1, std::string_view bytes) noexcept;

// SipHash-2-4 of the key bytes under this process's secret key.
std::uint64_t key_hash(std::string_view key) noexcept;

}  // namespace pdf
