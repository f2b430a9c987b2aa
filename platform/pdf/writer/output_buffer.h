#pragma once
// The final write's path to the sink: a 4096-byte buffer that counts every byte
// produced, so that offsets need no help from the sink, which is never sought.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/byte_sink.h"

namespace pdf::writer {

class OutputBuffer {
 public:
  static constexpr std::size_t capacity = 4096;

  explicit OutputBuffer(platform::ByteSink& sink) : sink_(sink), buffer_(new char[capacity]) {}
  OutputBuffer(const OutputBuffer&) = delete;
  OutputBuffer& operator=(const OutputBuffer&) = delete;

  // Gathers small pieces; a piece of capacity bytes or more goes to the sink
  // whole, in one write after the bytes gathered before it, as C's buffered
  // streams do.
  void write(std::string_view bytes);
  // Free room at the end of the buffer (never empty) for a producer that writes
  // in place, such as a cipher; commit() then takes the bytes it filled.
  std::span<char> space();
  void commit(std::size_t size) { used_ += size; }
  // Passes every buffered byte on to the sink.
  void flush();

  // Bytes produced so far, passed on or still buffered.
  std::uint64_t position() const noexcept { return passed_ + used_; }
  // Once a sink write fails no further byte goes to the sink.
  bool failed() const noexcept { return failed_; }
  const std::string& failure() const noexcept { return failure_; }

 private:
  void pass(const char* bytes, std::size_t size);

  platform::ByteSink& sink_;
  std::size_t used_ = 0;
  std::uint64_t passed_ = 0;
  bool failed_ = false;
  std::string failure_;
  std::unique_ptr<char[]> buffer_;
};

}  // namespace pdf::writer
