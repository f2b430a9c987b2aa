#pragma once
// The standard security handler, revision 3 with a 128-bit RC4 key
// (ISO 32000-1, section 7.6.3): the entries of the encryption dictionary, the
// file key and the object keys.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/crypto.h"
#include "platform/pdf/writer/permissions.h"

namespace pdf::writer {

// What the encryption set-up computes and the final write uses.
struct SecurityState {
  std::int32_t permission_value = 0;
  std::string owner_entry;  // O: 32 bytes
  std::string user_entry;   // U: 32 bytes
  std::string first_identifier;   // 16 bytes, also hashed into the file key
  std::string second_identifier;  // 16 bytes
  std::string file_key;           // 16 bytes
};

// Computes the whole state, or throws pdf::Error with the failing step's text.
// Reads the clock once; takes 100 random bytes for the second identifier and
// 16 for the user entry's padding.
SecurityState compute_security_state(std::string_view user_password, std::string_view owner_password,
                                     const Permissions& permissions, const platform::Clock& clock,
                                     platform::RandomSource& random);

// The P value: bits 1 and 2 clear, bits 7, 8 and 13 to 32 set, and the bit of
// each granted right.
std::int32_t permission_value(const Permissions& permissions);

// The clock reading as "Thursday, 07-Mar-24 09:05:01 CET", hashed into the
// first identifier.
std::string identifier_time_text(const platform::ClockReading& reading);

// Algorithm 3: the O entry.
std::string owner_entry(std::string_view owner_password, std::string_view user_password);
// Algorithm 2: the 16-byte file key.
std::string file_key(std::string_view user_password, std::string_view owner_entry, std::int32_t permission_value,
                     std::string_view first_identifier);
// Algorithm 5: the first 16 bytes of the U entry.
std::string user_entry_digest(std::string_view file_key, std::string_view first_identifier);
// Algorithm 1: the RC4 key of one object of the output, all 16 bytes of the digest.
// An object's key, held in place: the final write makes one for every object
// with strings or data.
struct ObjectKey {
  std::array<char, 16> bytes{};
  std::string_view view() const noexcept { return {bytes.data(), bytes.size()}; }
  operator std::string_view() const noexcept { return view(); }
  friend bool operator==(const ObjectKey&, const ObjectKey&) = default;
};
ObjectKey object_key(std::string_view file_key, std::uint32_t number, std::uint16_t generation);

}  // namespace pdf::writer
