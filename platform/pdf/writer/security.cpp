/*
 * Computes the encryption dictionary's O and U entries, the two file identifiers, the 16-byte file
 * key and the per-object keys, using MD5 and RC4. compute_security_state sets the order: first the
 * P value and the first identifier, then O from the passwords, then the file key over the padded
 * user password, O, P and the first identifier, and last U, encrypted under that key. Every digest
 * goes through checked_digest and every cipher through rc4, so a wrong-length hash or an unkeyed
 * cipher ends the set-up with pdf::Error.
 */
#include "platform/pdf/writer/security.h"

#include <cstdio>

#include "platform/pdf/object/error.h"

namespace pdf::writer {

namespace {

constexpr std::size_t key_size = 16;

constexpr unsigned char padding_bytes[32] = {
    0x28, 0xBF, 0x4E, 0x5E, 0x4E, 0x75, 0x8A, 0x41, 0x64, 0x00, 0x4E, 0x56, 0xFF, 0xFA, 0x01, 0x08,
    0x2E, 0x2E, 0x00, 0xB6, 0xD0, 0x68, 0x3E, 0x80, 0x2F, 0x0C, 0xA9, 0xFE, 0x64, 0x53, 0x69, 0x7A,
};
const std::string_view padding(reinterpret_cast<const char*>(padding_bytes), sizeof padding_bytes);

// A password cut to 32 bytes, or filled up to 32 from the padding string.
std::string padded(std::string_view password) {
  // A 40-byte password keeps its first 32 bytes and gets nothing appended; an empty one becomes
  // the whole padding string.
  std::string bytes(password.substr(0, 32));
  bytes.append(padding.substr(0, 32 - bytes.size()));
  return bytes;
}

// Guards each MD5 result, so the 16-byte cuts and keys below never work on a shorter string.
std::string checked_digest(std::string digest) {
  if (digest.size() != key_size) throw Error("Hash length not 16 bytes");
  return digest;
}

std::string rc4(std::string_view key, std::string_view bytes) {
  platform::Rc4 cipher(key);
  if (!cipher.keyed()) throw Error("Failed rc4 ciph");
  return cipher.process(bytes);
}

// Revision 3's nineteen further passes, each keyed with the key's bytes XOR the pass number.
std::string nineteen_passes(std::string_view key, std::string bytes) {
  std::string pass_key(key);
  // Pass i uses every key byte XOR i, so a key byte 0x10 becomes 0x13 in pass 3. pass_key is
  // rebuilt from the original key each time, not from the previous pass.
  for (char i = 1; i <= 19; ++i) {
    for (std::size_t j = 0; j < key.size(); ++j) pass_key[j] = static_cast<char>(key[j] ^ i);
    bytes = rc4(pass_key, bytes);
  }
  return bytes;
}

// Revision 3's fifty further MD5 rounds, each over the previous digest's first 16 bytes.
std::string fifty_rounds(std::string digest) {
  for (int i = 0; i < 50; ++i) digest = checked_digest(platform::md5(std::string_view(digest).substr(0, key_size)));
  return digest;
}

void append_low_bytes_first(std::uint64_t value, int count, std::string& out) {
  // Low byte first: value 0x123456 with count 3 gives 56 34 12, and bytes above count are dropped.
  for (int i = 0; i < count; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

std::int32_t permission_value(const Permissions& p) {
  // 0xFFFFF0C0 holds the always-set bits, so no rights gives -3904 as a signed value and all eight
  // rights give -4.
  std::uint32_t bits = 0xFFFFF0C0u;
  const bool flags[] = {p.print, p.modify, p.extract, p.annotate};
  for (int i = 0; i < 4; ++i) {
    if (flags[i]) bits |= 1u << (2 + i);  // bits 3 to 6
  }
  const bool more_flags[] = {p.fill_forms, p.extract_for_accessibility, p.assemble, p.print_high_quality};
  for (int i = 0; i < 4; ++i) {
    if (more_flags[i]) bits |= 1u << (8 + i);  // bits 9 to 12
  }
  return static_cast<std::int32_t>(bits);
}

std::string identifier_time_text(const platform::ClockReading& r) {
  static constexpr const char* weekdays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                             "Thursday", "Friday", "Saturday"};
  static constexpr const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // An out-of-range weekday or month falls back to the first name rather than indexing past the
  // tables.
  const char* weekday = r.weekday >= 0 && r.weekday < 7 ? weekdays[r.weekday] : "Sunday";
  const char* month = r.month >= 1 && r.month <= 12 ? months[r.month - 1] : "Jan";
  char text[96];
  // Adding 100 before the second modulo keeps the two year digits non-negative for a negative
  // year; 2024 gives 24 and 2009 gives 09.
  std::snprintf(text, sizeof text, "%s, %02d-%s-%02d %02d:%02d:%02d ", weekday, r.day, month,
                (r.year % 100 + 100) % 100, r.hour, r.minute, r.second);
  return text + r.zone_abbreviation;
}

std::string owner_entry(std::string_view owner_password, std::string_view user_password) {
  // An empty owner password falls back to the user password for the RC4 key that encrypts the
  // padded user password.
  const std::string key =
      fifty_rounds(checked_digest(platform::md5(padded(owner_password.empty() ? user_password : owner_password))))
          .substr(0, key_size);
  return nineteen_passes(key, rc4(key, padded(user_password)));
}

std::string file_key(std::string_view user_password, std::string_view owner_entry, std::int32_t permission_value,
                     std::string_view first_identifier) {
  platform::Md5 digest;
  digest.update(padded(user_password));
  digest.update(owner_entry);
  std::string p;
  // P goes in as four low-first bytes: -3904 is 0xFFFFF0C0 and gives C0 F0 FF FF.
  append_low_bytes_first(static_cast<std::uint32_t>(permission_value), 4, p);
  digest.update(p);
  digest.update(first_identifier);
  return fifty_rounds(checked_digest(digest.finish())).substr(0, key_size);
}

std::string user_entry_digest(std::string_view file_key, std::string_view first_identifier) {
  platform::Md5 digest;
  digest.update(padding);
  digest.update(first_identifier);
  const std::string hashed = checked_digest(digest.finish());
  // RC4 keeps the length, so this gives 16 bytes, and compute_security_state appends 16 random
  // bytes to make U 32 bytes.
  return nineteen_passes(file_key, rc4(file_key, hashed));
}

ObjectKey object_key(std::string_view file_key, std::uint32_t number, std::uint16_t generation) {
  std::string material;
  material.reserve(file_key.size() + 5);
  material.append(file_key);
  // Only three number bytes and two generation bytes are used, so object 0x78123456 gets the same
  // key as 0x123456.
  append_low_bytes_first(number, 3, material);
  append_low_bytes_first(generation, 2, material);
  ObjectKey key;
  platform::md5(material, key.bytes);
  return key;
}

SecurityState compute_security_state(std::string_view user_password, std::string_view owner_password,
                                     const Permissions& permissions, const platform::Clock& clock,
                                     platform::RandomSource& random) {
  SecurityState state;
  state.permission_value = permission_value(permissions);
  // The clock is read once here. This digest becomes the first identifier, which both the file key
  // and U hash.
  state.first_identifier = checked_digest(platform::md5(identifier_time_text(clock.now())));

  // A failing source is not fatal here: the identifier is then the digest of
  // whatever the buffer holds.
  unsigned char noise[100] = {};
  (void)random.fill(noise, sizeof noise);
  state.second_identifier =
      checked_digest(platform::md5(std::string_view(reinterpret_cast<const char*>(noise), sizeof noise)));

  state.owner_entry = owner_entry(owner_password, user_password);
  // The order matters: file_key needs the finished O entry and P value, and user_entry_digest
  // needs the file key.
  state.file_key = file_key(user_password, state.owner_entry, state.permission_value, state.first_identifier);
  state.user_entry = user_entry_digest(state.file_key, state.first_identifier);
  unsigned char arbitrary[16] = {};
  // Unlike the noise fill above, a failure here throws; these 16 bytes make the second half of U.
  if (!random.fill(arbitrary, sizeof arbitrary)) throw Error("Failed to gen rand number");
  state.user_entry.append(reinterpret_cast<const char*>(arbitrary), sizeof arbitrary);
  return state;
}

}  // namespace pdf::writer
