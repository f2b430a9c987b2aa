#include "platform/pdf/writer/output_buffer.h"

#include <algorithm>
#include <cstring>

namespace pdf::writer {

void OutputBuffer::write(std::string_view bytes) {
  if (bytes.size() >= capacity) {
    // Copying would only cut it into buffer-sized writes: it goes on whole,
    // after the bytes gathered before it.
    flush();
    pass(bytes.data(), bytes.size());
    return;
  }
  while (!bytes.empty()) {
    const std::span<char> room = space();
    const std::size_t size = std::min(room.size(), bytes.size());
    std::memcpy(room.data(), bytes.data(), size);
    commit(size);
    bytes.remove_prefix(size);
  }
}

std::span<char> OutputBuffer::space() {
  if (used_ == capacity) flush();
  return {buffer_.get() + used_, capacity - used_};
}

void OutputBuffer::flush() {
  if (used_ > 0) pass(buffer_.get(), used_);
  used_ = 0;
}

void OutputBuffer::pass(const char* bytes, std::size_t size) {
  if (!failed_) failed_ = !sink_.write(bytes, size, failure_);
  passed_ += size;
}

}  // namespace pdf::writer
