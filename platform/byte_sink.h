#pragma once
// Where the writer's bytes go: written only, never sought or read back.

#include <cstddef>
#include <string>

namespace platform {

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // Writes all of the bytes, or gives false with a description of the failure.
  virtual bool write(const char* bytes, std::size_t size, std::string& failure) = 0;
};

}  // namespace platform
