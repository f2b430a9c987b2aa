#include "platform/clock.h"

#include <time.h>

#include <cstdio>
#include <cstdlib>

namespace platform {

std::string utc_offset_text(int utc_offset_seconds) {
  const char sign = utc_offset_seconds < 0 ? '-' : '+';
  const long magnitude = std::labs(static_cast<long>(utc_offset_seconds));
  const long minutes = magnitude / 60;
  char text[24];
  std::snprintf(text, sizeof text, "%c%02ld%02ld", sign, minutes / 60 % 100, minutes % 60);
  return text;
}

namespace {

// The tz database names zones without an abbreviation of their own by their
// offset ("-03", "+0530"); those, like a missing name, are written as the offset.
bool is_a_name(const char* abbreviation) {
  if (abbreviation == nullptr || abbreviation[0] == '\0') return false;
  const char first = abbreviation[0];
  return first != '+' && first != '-' && !(first >= '0' && first <= '9');
}

}  // namespace

ClockReading SystemClock::now() const {
  tzset();  // picks up a changed TZ; cheap when nothing changed

  timespec instant{};
  clock_gettime(CLOCK_REALTIME, &instant);
  tm fields{};
  ClockReading reading;
  if (localtime_r(&instant.tv_sec, &fields) != nullptr) {
    reading.utc_offset_seconds = static_cast<int>(fields.tm_gmtoff);
    reading.zone_abbreviation =
        is_a_name(fields.tm_zone) ? std::string(fields.tm_zone) : utc_offset_text(reading.utc_offset_seconds);
  } else if (gmtime_r(&instant.tv_sec, &fields) != nullptr) {
    reading.utc_offset_seconds = 0;
    reading.zone_abbreviation = "UTC";
  } else {
    return reading;  // an instant beyond the calendar: the epoch stands in
  }
  reading.year = fields.tm_year + 1900;
  reading.month = fields.tm_mon + 1;
  reading.day = fields.tm_mday;
  reading.hour = fields.tm_hour;
  reading.minute = fields.tm_min;
  reading.second = fields.tm_sec;
  reading.nanosecond = static_cast<int>(instant.tv_nsec);
  reading.weekday = fields.tm_wday;
  return reading;
}

}  // namespace platform
