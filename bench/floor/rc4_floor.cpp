// The least a locking filter can do: map the input file, run RC4 over every
// byte once, 64 KiB at a time, and write each block to standard output as it
// is done. Its wall time and memory are the floor that the filter's own
// figures are measured against: nothing here is spent on copying the input
// into memory of its own, which any filter could avoid.
//
// Build: g++ -std=c++20 -O2 rc4_floor.cpp -lcrypto -o rc4_floor
// Run:   rc4_floor INPUT > OUTPUT

// RC4 is reachable through EVP only with OpenSSL 3's legacy provider; the
// low-level interface needs no provider, as in the filter itself.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/rc4.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr std::size_t kBlock = 64 * 1024;

bool write_all(int fd, const unsigned char* data, std::size_t size) {
  while (size > 0) {
    ssize_t put = write(fd, data, size);
    if (put < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += put;
    size -= static_cast<std::size_t>(put);
  }
  return true;
}

int fail(const char* what, const char* path) {
  std::fprintf(stderr, "rc4_floor: %s %s: %s\n", what, path, std::strerror(errno));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: rc4_floor INPUT > OUTPUT\n");
    return 2;
  }
  const char* path = argv[1];
  int fd = open(path, O_RDONLY);
  if (fd < 0) return fail("opening", path);
  struct stat info {};
  if (fstat(fd, &info) != 0) return fail("reading", path);
  if (!S_ISREG(info.st_mode)) {
    std::fprintf(stderr, "rc4_floor: %s is not a regular file\n", path);
    return 1;
  }
  const auto size = static_cast<std::size_t>(info.st_size);
  if (size == 0) return 0;  // mmap refuses an empty length; there is nothing to write
  // Every page is read once: mapping them all up front costs less than a
  // fault for each.
  void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
  if (mapped == MAP_FAILED) return fail("mapping", path);
  close(fd);
  const auto* in = static_cast<const unsigned char*>(mapped);

  // A 128-bit key, as the filter's document key; its value does not matter.
  static const unsigned char key[16] = {0x6b, 0x65, 0x79, 0x20, 0x66, 0x6f, 0x72, 0x20,
                                        0x74, 0x68, 0x65, 0x20, 0x66, 0x6c, 0x6f, 0x6f};
  RC4_KEY state;
  RC4_set_key(&state, sizeof key, key);
  static unsigned char block[kBlock];
  for (std::size_t done = 0; done < size;) {
    const std::size_t length = std::min(kBlock, size - done);
    RC4(&state, length, in + done, block);
    if (!write_all(STDOUT_FILENO, block, length)) {
      std::fprintf(stderr, "rc4_floor: writing standard output: %s\n", std::strerror(errno));
      return 1;
    }
    done += length;
  }
  return 0;
}
