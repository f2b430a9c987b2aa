/*
 * Writes one log line to a descriptor: a local "YYYY/MM/DD HH:MM:SS " head, the message and a
 * newline, retrying short and interrupted writes.
 */
#include "platform/line_logger.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <string>

namespace platform {

void LineLogger::log(std::string_view message) const {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // Kept as the head if the local time cannot be worked out.
  char head[64] = "0000/00/00 00:00:00 ";
  if (localtime_r(&now, &local) != nullptr) {
    std::snprintf(head, sizeof head, "%04d/%02d/%02d %02d:%02d:%02d ", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  }
  // One string, so the whole line goes out in as few writes as possible.
  std::string line(head);
  line.append(message);
  line.push_back('\n');
  const char* bytes = line.data();
  std::size_t left = line.size();
  while (left > 0) {
    const ssize_t n = ::write(fd_, bytes, left);
    if (n > 0) {
      bytes += n;
      left -= static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      return;  // standard error is gone: nothing else can tell the user
    }
  }
}

}  // namespace platform
