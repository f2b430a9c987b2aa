/*
 * Turns a clock reading into text and derives the owner password from it. The text with the fixed
 * suffix appended is hashed with SHA-256, hex-encoded and upper-cased, while the user password and
 * permissions keep their default values.
 */
#include "filter/encryption_request.h"

#include <cctype>
#include <cstdio>

#include "platform/crypto.h"

namespace varobel {

std::string clock_text(const platform::ClockReading& reading) {
  char text[96];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", reading.year, reading.month, reading.day,
                reading.hour, reading.minute, reading.second);
  std::string result = text;
  // The fraction is printed as nine digits and then its trailing zeros are stripped, so 123456700
  // becomes ".1234567"; a zero nanosecond adds no point at all.
  if (reading.nanosecond != 0) {
    std::snprintf(text, sizeof text, ".%09d", reading.nanosecond);
    std::string fraction = text;
    while (fraction.back() == '0') fraction.pop_back();
    result += fraction;
  }
  result += ' ';
  result += platform::utc_offset_text(reading.utc_offset_seconds);
  result += ' ';
  result += reading.zone_abbreviation;
  return result;
}

EncryptionRequest make_encryption_request(const platform::Clock& clock) {
  EncryptionRequest request;
  std::string owner = platform::hex(platform::sha256(clock_text(clock.now()) + owner_password_suffix));
  for (char& c : owner) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  request.owner_password = std::move(owner);
  return request;
}

}  // namespace varobel
