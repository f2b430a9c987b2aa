#pragma once
// Digests and the RC4 stream cipher, from OpenSSL libcrypto's low-level calls,
// and secure random bytes from the kernel.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// MD5 (RFC 1321) over pieces fed in turn. finish() gives the 16-byte digest,
// or an empty string on a library failure.
class Md5 {
 public:
  Md5();
  ~Md5();
  Md5(const Md5&) = delete;
  Md5& operator=(const Md5&) = delete;
  void update(std::string_view bytes);
  std::string finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

std::string md5(std::string_view bytes);
// The 16-byte digest into room of the caller's (no allocation: one per object
// of a written document).
void md5(std::string_view bytes, std::span<char, 16> digest);
// SHA-256 (FIPS 180-4): the 32-byte digest, or an empty string on a library failure.
std::string sha256(std::string_view bytes);

// RC4 with a fresh state from its key. A key of 1 to 256 bytes is accepted;
// any other leaves the cipher unkeyed (keyed() is false, process does nothing).
class Rc4 {
 public:
  explicit Rc4(std::string_view key);
  ~Rc4();
  // A copy continues from the same point of the key stream: copying a fresh
  // cipher is much cheaper than keying a new one.
  Rc4(const Rc4& other);
  Rc4& operator=(const Rc4&) = delete;
  bool keyed() const noexcept { return keyed_; }
  // Encrypts (or decrypts: it is the same) size bytes from input into output,
  // which may be the same buffer; the key stream continues across calls.
  void process(const char* input, std::size_t size, char* output);
  std::string process(std::string_view input);

  // Room for the library's key schedule (258 words), held in place: a
  // document's writing keys a cipher for every object with strings or data.
  static constexpr std::size_t kStateBytes = 1040;
  static constexpr std::size_t kStateAlignment = 8;

 private:
  alignas(kStateAlignment) unsigned char state_[kStateBytes];
  bool keyed_ = false;
};

// Where unpredictable bytes come from; tests hand in one that fails.
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // Fills all size bytes, or gives false; the buffer may then be partly changed.
  virtual bool fill(unsigned char* bytes, std::size_t size) = 0;
};

// The kernel's secure random bytes (getrandom).
class SystemRandomSource final : public RandomSource {
 public:
  // A call of getrandom's shape; tests hand in one that comes back short or
  // interrupted. None means getrandom itself.
  using Draw = long (*)(void* bytes, std::size_t size, unsigned flags);
  explicit SystemRandomSource(Draw draw = nullptr) : draw_(draw) {}
  bool fill(unsigned char* bytes, std::size_t size) override;

 private:
  Draw draw_;
};

// Lower-case hexadecimal digits of bytes, high half first.
std::string hex(std::string_view bytes);

}  // namespace platform
