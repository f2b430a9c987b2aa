#pragma once
// The local time as the owner password and the file identifier need it: the
// calendar fields, the fraction of the second, the zone's offset from UTC and
// the zone's abbreviation.

#include <string>

namespace platform {

struct ClockReading {
  int year = 1970;
  int month = 1;  // 1 to 12
  int day = 1;    // 1 to 31
  int hour = 0;   // 0 to 23
  int minute = 0;
  int second = 0;  // 0 to 60 (a leap second)
  int nanosecond = 0;
  int weekday = 4;  // 0 = Sunday
  int utc_offset_seconds = 0;  // east of UTC is positive
  // As the zone names itself ("CET", "EDT"); a zone without a name of its own
  // carries its offset here in the "+hhmm" form.
  std::string zone_abbreviation = "UTC";
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual ClockReading now() const = 0;
};

// The system's real-time clock in the process's local time zone. Where the
// local zone cannot be told, the reading is in UTC.
class SystemClock final : public Clock {
 public:
  ClockReading now() const override;
};

// An offset from UTC as a sign and four digits, hours then minutes: "+0000", "-0330".
std::string utc_offset_text(int utc_offset_seconds);

}  // namespace platform
