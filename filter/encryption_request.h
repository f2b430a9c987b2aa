#pragma once
// What the run asks the writer's encryption set-up for: an empty user password,
// an owner password made from the current time, and no rights granted.

#include <string>

#include "platform/clock.h"
#include "platform/pdf/writer/permissions.h"

namespace varobel {

struct EncryptionRequest {
  std::string user_password;
  std::string owner_password;  // never printed, logged or stored
  pdf::writer::Permissions permissions;
};

// Appended to the clock text before hashing, the same in every run.
inline constexpr char owner_password_suffix[] = "VRBL";

// The clock reading as "2024-03-07 09:05:01.1234567 +0100 CET": the fraction
// without trailing zeros, and no point at a whole second.
std::string clock_text(const platform::ClockReading& reading);

// Reads the clock once. The owner password is the upper-case hexadecimal
// SHA-256 digest of the clock text followed by the suffix: 64 characters.
EncryptionRequest make_encryption_request(const platform::Clock& clock);

}  // namespace varobel
