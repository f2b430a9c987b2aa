#include "platform/pdf/writer/output_buffer.h"

#include <algorithm>
#include <cstring>

namespace pdf::writer {

void OutputBuffer::write(std::string_view bytes) {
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
  if (used_ > 0 && !failed_) failed_ = !sink_.write(buffer_.get(), used_, failure_);
  passed_ += used_;
  used_ = 0;
}

}  // namespace pdf::writer
