#pragma once
// Classes of input bytes for the lexer, looked up in one 256-entry table.

#include <array>
#include <cstdint>

namespace pdf::syntax {

enum ByteClass : std::uint8_t {
  kWhiteSpace = 1,     // 00 09 0A 0C 0D 20 (ISO 32000-1, 7.2.2)
  kNameEnd = 2,        // ends a name: white-space, / [ ] ( < >
  kDigit = 4,          // 0-9
  kHexDigit = 8,       // 0-9 a-f A-F
  kNumberLead = 16,    // + , - . may run before a number's digits
  kNumberByte = 32,    // bytes a number may hold: digits + - . e
};

inline constexpr std::array<std::uint8_t, 256> kByteClasses = [] {
  std::array<std::uint8_t, 256> table{};
  for (unsigned char c : {0x00, 0x09, 0x0A, 0x0C, 0x0D, 0x20}) table[c] |= kWhiteSpace | kNameEnd;
  for (unsigned char c : {'/', '[', ']', '(', '<', '>'}) table[c] |= kNameEnd;
  for (int c = '0'; c <= '9'; ++c) table[c] |= kDigit | kHexDigit | kNumberByte;
  for (int c = 'a'; c <= 'f'; ++c) table[c] |= kHexDigit;
  for (int c = 'A'; c <= 'F'; ++c) table[c] |= kHexDigit;
  for (unsigned char c : {'+', ',', '-', '.'}) table[c] |= kNumberLead;
  for (unsigned char c : {'+', '-', '.', 'e'}) table[c] |= kNumberByte;
  return table;
}();

inline bool has_class(char c, ByteClass cls) { return (kByteClasses[static_cast<unsigned char>(c)] & cls) != 0; }
inline bool is_white_space(char c) { return has_class(c, kWhiteSpace); }
// White-space other than NUL: where a pattern separates numbers.
inline bool is_separator(char c) { return c != '\0' && is_white_space(c); }
inline bool is_digit(char c) { return has_class(c, kDigit); }
inline bool is_hex_digit(char c) { return has_class(c, kHexDigit); }
inline bool is_end_of_line(char c) { return c == '\r' || c == '\n'; }

inline int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}

}  // namespace pdf::syntax
