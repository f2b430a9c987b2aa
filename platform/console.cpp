/*
 * Reads all of standard input and exposes it through view_. A regular file positioned at its start
 * is mapped; anything else is read in growing chunks. Writes to standard output loop until every
 * byte is taken, retrying on interrupts.
 */
#include "platform/console.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <stdexcept>

namespace platform {

namespace {

// 1 MiB is the buffer's first size and the least free room kept before each read.
constexpr std::size_t read_chunk = 1 << 20;

std::string system_text(int error) { return std::strerror(error); }

}  // namespace

StandardInput::~StandardInput() {
  if (mapping_ != nullptr) munmap(mapping_, mapping_size_);
}

bool StandardInput::read_all(std::string& failure) {
  struct stat info {};
  if (fstat(STDIN_FILENO, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
    const off_t position = lseek(STDIN_FILENO, 0, SEEK_CUR);
    // A mapping always starts at offset 0, so stdin that has already been read from, or whose
    // position is unknown (-1), goes through read instead.
    if (position == 0) {
      const auto size = static_cast<std::size_t>(info.st_size);
      void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, STDIN_FILENO, 0);
      if (mapped != MAP_FAILED) {
        mapping_ = mapped;
        mapping_size_ = size;
        view_ = std::string_view(static_cast<const char*>(mapped), size);
        return true;
      }
    }
  }
  const bool ok = read_stream(STDIN_FILENO, failure);
  // Set only after reading, because the buffer may move while it grows.
  view_ = buffer_;
  return ok;
}

bool StandardInput::read_stream(int fd, std::string& failure) {
  try {
    std::size_t used = 0;
    for (;;) {
      if (buffer_.size() - used < read_chunk) {
        // Sizes go 1 MiB, 2 MiB, 4 MiB and so on, doubling once less than a chunk is free.
        buffer_.resize(buffer_.size() < read_chunk ? read_chunk : buffer_.size() * 2);
      }
      const ssize_t n = ::read(fd, buffer_.data() + used, buffer_.size() - used);
      if (n > 0) {
        used += static_cast<std::size_t>(n);
        continue;
      }
      if (n == 0) break;
      if (errno == EINTR) continue;
      // Kept before resize and strerror can disturb errno.
      const int error = errno;
      buffer_.resize(used);
      failure = "read /dev/stdin: " + system_text(error);
      return false;
    }
    buffer_.resize(used);
    buffer_.shrink_to_fit();
    return true;
  } catch (const std::bad_alloc&) {
    // Swapping with an empty string releases the storage, which resize alone would not.
    std::string().swap(buffer_);
    failure = "read /dev/stdin: the input is too large to hold in memory";
    return false;
  } catch (const std::length_error&) {
    std::string().swap(buffer_);
    failure = "read /dev/stdin: the input is too large to hold in memory";
    return false;
  }
}

bool StandardOutputSink::write(const char* bytes, std::size_t size, std::string& failure) {
  while (size > 0) {
    const ssize_t n = ::write(STDOUT_FILENO, bytes, size);
    if (n > 0) {
      bytes += n;
      size -= static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // A write of zero bytes makes no progress, so it is reported as EIO rather than retried.
    failure = "write /dev/stdout: " + system_text(n < 0 ? errno : EIO);
    return false;
  }
  return true;
}

}  // namespace platform
