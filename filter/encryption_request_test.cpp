/*
 * Tests the clock text format and the owner password derived from it, using fixed readings. Each
 * reading starts from the fixture's thursday_morning, which the expected strings show as
 * 2024-03-07 09:05:01, and then overrides the fraction, offset and abbreviation. FixedClock
 * supplies the reading and counts how often it is read.
 */
#include "filter/encryption_request.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/pdf/writer/writer_test_fixtures.h"

namespace varobel {
namespace {

using pdf::writer::fixtures::FixedClock;

platform::ClockReading reading(int nanosecond, int offset_seconds, std::string abbreviation) {
  platform::ClockReading r = pdf::writer::fixtures::thursday_morning();
  r.nanosecond = nanosecond;
  r.utc_offset_seconds = offset_seconds;
  r.zone_abbreviation = std::move(abbreviation);
  return r;
}

// 1 July 2024, 18:00:00 EDT, a whole second.
platform::ClockReading july_evening() {
  platform::ClockReading r = reading(0, -4 * 3600, "EDT");
  r.month = 7;
  r.day = 1;
  r.hour = 18;
  r.minute = 0;
  r.second = 0;
  return r;
}

TEST(ClockTextTest, FractionOffsetAndAbbreviation) {
  struct Case {
    platform::ClockReading reading;
    const char* text;
  };
  // A nanosecond of 1 keeps all nine digits, and -(3 * 3600 + 1800) = -12600 seconds prints as
  // "-0330".
  const Case cases[] = {
      {reading(123456700, 3600, "CET"), "2024-03-07 09:05:01.1234567 +0100 CET"},
      {reading(0, 3600, "CET"), "2024-03-07 09:05:01 +0100 CET"},  // whole second: no point
      {reading(500000000, 0, "UTC"), "2024-03-07 09:05:01.5 +0000 UTC"},
      {reading(1, -(3 * 3600 + 1800), "-0330"), "2024-03-07 09:05:01.000000001 -0330 -0330"},
      {reading(999999999, 0, "GMT"), "2024-03-07 09:05:01.999999999 +0000 GMT"},
  };
  for (const auto& c : cases) EXPECT_EQ(clock_text(c.reading), c.text);

  // %04d pads year 987 to "0987".
  platform::ClockReading early = july_evening();
  early.year = 987;
  EXPECT_EQ(clock_text(early), "0987-07-01 18:00:00 -0400 EDT");
}

// Expected digests from sha256sum over the clock text with "VRBL" appended.
TEST(EncryptionRequestTest, OwnerPasswordIsTheUpperCaseDigestOfClockTextAndSuffix) {
  EXPECT_STREQ(owner_password_suffix, "VRBL");
  FixedClock cet(reading(123456700, 3600, "CET"));
  const EncryptionRequest request = make_encryption_request(cet);
  // make_encryption_request must read the clock exactly once.
  EXPECT_EQ(cet.reads, 1);
  EXPECT_EQ(request.owner_password, "AD5CCD09CD9CAB630D473B3593E0747F004CAF49A1308635B0435E3E21EF5ECD");
  EXPECT_EQ(request.user_password, "");

  EXPECT_EQ(make_encryption_request(FixedClock(july_evening())).owner_password,
            "3464E7B67E1291E99169CF643423EDC5164F5FBCABEC3D991970F0ED2EF20439");
}

TEST(EncryptionRequestTest, SameClockTextSamePasswordAndNoRights) {
  const FixedClock clock(reading(500000000, 0, "UTC"));
  const EncryptionRequest first = make_encryption_request(clock);
  const EncryptionRequest second = make_encryption_request(clock);
  EXPECT_EQ(first.owner_password, second.owner_password);
  // A different fraction gives different clock text, and so a different password.
  EXPECT_NE(first.owner_password, make_encryption_request(FixedClock(reading(0, 0, "UTC"))).owner_password);
  // A SHA-256 digest is 32 bytes, at two hex digits each that makes 64 characters, and no
  // lower-case letters are allowed.
  ASSERT_EQ(first.owner_password.size(), 64u);
  EXPECT_EQ(first.owner_password.find_first_not_of("0123456789ABCDEF"), std::string::npos);

  // Default-constructed Permissions must grant no right at all.
  const pdf::writer::Permissions& p = first.permissions;
  EXPECT_FALSE(p.print || p.modify || p.extract || p.annotate || p.fill_forms || p.extract_for_accessibility ||
               p.assemble || p.print_high_quality);
}

}  // namespace
}  // namespace varobel
