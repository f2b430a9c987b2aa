#pragma once
// Lines on standard error, each headed by the local date and time.

#include <string_view>

namespace platform {

class LineLogger {
 public:
  explicit LineLogger(int fd = 2) : fd_(fd) {}
  // Writes "YYYY/MM/DD HH:MM:SS message\n" in one piece; a failed write is ignored.
  void log(std::string_view message) const;

 private:
  int fd_;
};

}  // namespace platform
