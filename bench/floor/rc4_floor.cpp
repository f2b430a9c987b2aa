// The least a locking filter can do: read standard input whole, run RC4 over
// every byte once and write the result to standard output. Its wall time and
// memory are the floor that the filter's own figures are measured against.
//
// Build: g++ -std=c++20 -O2 rc4_floor.cpp -lcrypto -o rc4_floor

// RC4 is reachable through EVP only with OpenSSL 3's legacy provider; the
// low-level interface needs no provider, as in the filter itself.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/rc4.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

bool read_all(int fd, std::vector<unsigned char>& data) {
  struct stat info {};
  std::size_t capacity = 1 << 20;
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
    capacity = static_cast<std::size_t>(info.st_size) + 1;
  }
  data.resize(capacity);
  std::size_t used = 0;
  for (;;) {
    if (used == data.size()) data.resize(data.size() * 2);
    ssize_t got = read(fd, data.data() + used, data.size() - used);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    used += static_cast<std::size_t>(got);
  }
  data.resize(used);
  return true;
}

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

}  // namespace

int main() {
  std::vector<unsigned char> data;
  if (!read_all(STDIN_FILENO, data)) {
    std::fprintf(stderr, "rc4_floor: reading standard input: %s\n", std::strerror(errno));
    return 1;
  }
  // A 128-bit key, as the filter's document key; its value does not matter.
  static const unsigned char key[16] = {0x6b, 0x65, 0x79, 0x20, 0x66, 0x6f, 0x72, 0x20,
                                        0x74, 0x68, 0x65, 0x20, 0x66, 0x6c, 0x6f, 0x6f};
  RC4_KEY state;
  RC4_set_key(&state, sizeof key, key);
  RC4(&state, data.size(), data.data(), data.data());
  if (!write_all(STDOUT_FILENO, data.data(), data.size())) {
    std::fprintf(stderr, "rc4_floor: writing standard output: %s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}
