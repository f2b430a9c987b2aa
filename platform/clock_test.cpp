/*
 * Checks utc_offset_text's sign-and-four-digit form and what SystemClock reports under chosen TZ
 * values. The ZoneTest fixture saves TZ before each test and restores it afterwards, so one test's
 * zone does not leak into the next.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace platform {
namespace {

TEST(UtcOffsetTextTest, SignAndFourDigits) {
  EXPECT_EQ(utc_offset_text(0), "+0000");
  EXPECT_EQ(utc_offset_text(3600), "+0100");
  EXPECT_EQ(utc_offset_text(-(3 * 3600 + 1800)), "-0330");
  EXPECT_EQ(utc_offset_text(5 * 3600 + 45 * 60), "+0545");
}

// Sets TZ for one test and puts the old value back.
class ZoneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* old = std::getenv("TZ")) saved_ = old;
  }
  void TearDown() override {
    if (saved_) {
      setenv("TZ", saved_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    // Makes the C library read TZ again now that it is restored, so later local-time calls in the
    // process use the restored zone.
    tzset();
  }
  static ClockReading read_in(const char* zone) {
    setenv("TZ", zone, 1);
    return SystemClock().now();
  }

 private:
  std::optional<std::string> saved_;
};

TEST_F(ZoneTest, OffsetAndAbbreviationOfTheLocalZone) {
  const ClockReading utc = read_in("UTC0");
  EXPECT_EQ(utc.utc_offset_seconds, 0);
  EXPECT_EQ(utc.zone_abbreviation, "UTC");

  // A zone that stays on standard time all year.
  const ClockReading west = read_in("ABC+3:30");
  // In a POSIX TZ string the offset counts west of UTC as positive, so "+3:30" means 3:30 behind
  // UTC, which is -12600 seconds.
  EXPECT_EQ(west.utc_offset_seconds, -(3 * 3600 + 1800));
  EXPECT_EQ(west.zone_abbreviation, "ABC");
}

TEST_F(ZoneTest, ZoneWithoutAbbreviationCarriesItsOffset) {
  EXPECT_EQ(read_in("<-0330>3:30").zone_abbreviation, "-0330");
  EXPECT_EQ(read_in("<+0545>-5:45").zone_abbreviation, "+0545");
  // The zone named "-03" is expected back in the full "+hhmm" form, "-0300".
  EXPECT_EQ(read_in("<-03>3").zone_abbreviation, "-0300");
}

TEST_F(ZoneTest, CalendarFieldsMatchTheSystemTime) {
  const std::time_t before = std::time(nullptr);
  const ClockReading reading = read_in("UTC0");
  const std::time_t after = std::time(nullptr);
  // The calendar fields are compared with those of before, so a read that crossed midnight UTC
  // cannot be checked.
  if (before / 86400 != after / 86400) GTEST_SKIP() << "the day changed while reading";
  std::tm fields{};
  gmtime_r(&before, &fields);
  EXPECT_EQ(reading.year, fields.tm_year + 1900);
  EXPECT_EQ(reading.month, fields.tm_mon + 1);
  EXPECT_EQ(reading.day, fields.tm_mday);
  EXPECT_EQ(reading.weekday, fields.tm_wday);
  EXPECT_GE(reading.nanosecond, 0);
  EXPECT_LT(reading.nanosecond, 1000000000);
}

}  // namespace
}  // namespace platform
