#pragma once
// The console streams: standard input read whole, standard output as a byte sink.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/byte_sink.h"

namespace platform {

// The whole of standard input. A regular file is mapped rather than copied, so
// large inputs cost no second copy; a pipe is read into memory.
class StandardInput {
 public:
  StandardInput() = default;
  StandardInput(const StandardInput&) = delete;
  StandardInput& operator=(const StandardInput&) = delete;
  ~StandardInput();

  // Reads to the end (end of file, or a pipe whose writer has closed it).
  // On failure gives the description for a warning line and keeps the bytes
  // read before it; an input too large for memory leaves the buffer empty.
  bool read_all(std::string& failure);
  std::string_view bytes() const { return view_; }

 private:
  bool read_stream(int fd, std::string& failure);
  std::string buffer_;
  void* mapping_ = nullptr;
  std::size_t mapping_size_ = 0;
  std::string_view view_;
};

// Standard output, written with plain write calls; never sought.
class StandardOutputSink final : public ByteSink {
 public:
  bool write(const char* bytes, std::size_t size, std::string& failure) override;
};

}  // namespace platform
