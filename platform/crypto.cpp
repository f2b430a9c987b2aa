// The low-level digest and RC4 calls run straight on the caller's state: they
// need no library initialisation, no configuration file, no provider and no
// algorithm lookup, which through EVP would cost a short run more than all of
// its own work. (RC4 is moreover only in OpenSSL 3's legacy provider.)
#define OPENSSL_SUPPRESS_DEPRECATED
#include "platform/crypto.h"

#include <openssl/md5.h>
#include <openssl/rc4.h>
#include <openssl/sha.h>
#include <sys/random.h>

#include <cerrno>
#include <new>

namespace platform {

struct Md5::State {
  MD5_CTX context;
  bool ok = false;
};

Md5::Md5() : state_(std::make_unique<State>()) { state_->ok = MD5_Init(&state_->context) == 1; }

Md5::~Md5() = default;

void Md5::update(std::string_view bytes) {
  if (state_->ok) state_->ok = MD5_Update(&state_->context, bytes.data(), bytes.size()) == 1;
}

std::string Md5::finish() {
  unsigned char digest[MD5_DIGEST_LENGTH];
  if (!state_->ok || MD5_Final(digest, &state_->context) != 1) return {};
  state_->ok = false;
  return std::string(reinterpret_cast<const char*>(digest), sizeof digest);
}

// The low-level call needs no context allocated per digest: the writer takes
// one digest for each object of the document.
void md5(std::string_view bytes, std::span<char, 16> digest) {
  static_assert(MD5_DIGEST_LENGTH == 16);
  MD5(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), reinterpret_cast<unsigned char*>(digest.data()));
}

std::string md5(std::string_view bytes) {
  std::string digest(MD5_DIGEST_LENGTH, '\0');
  md5(bytes, std::span<char, 16>(digest.data(), 16));
  return digest;
}

// SHA256() itself goes through the EVP lookup; the three steps do not.
std::string sha256(std::string_view bytes) {
  SHA256_CTX context;
  unsigned char digest[SHA256_DIGEST_LENGTH];
  if (SHA256_Init(&context) != 1 || SHA256_Update(&context, bytes.data(), bytes.size()) != 1 ||
      SHA256_Final(digest, &context) != 1) {
    return {};
  }
  return std::string(reinterpret_cast<const char*>(digest), sizeof digest);
}

static_assert(sizeof(RC4_KEY) <= Rc4::kStateBytes && alignof(RC4_KEY) <= Rc4::kStateAlignment,
              "the cipher's room must hold OpenSSL's key schedule");

namespace {

RC4_KEY* schedule(unsigned char* room) { return std::launder(reinterpret_cast<RC4_KEY*>(room)); }

}  // namespace

Rc4::Rc4(std::string_view key) {
  if (key.empty() || key.size() > 256) return;
  RC4_set_key(new (state_) RC4_KEY, static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(key.data()));
  keyed_ = true;
}

Rc4::~Rc4() = default;
Rc4::Rc4(const Rc4& other) : keyed_(other.keyed_) {
  if (keyed_) new (state_) RC4_KEY(*schedule(const_cast<unsigned char*>(other.state_)));
}

void Rc4::process(const char* input, std::size_t size, char* output) {
  if (!keyed_) return;
  RC4(schedule(state_), size, reinterpret_cast<const unsigned char*>(input), reinterpret_cast<unsigned char*>(output));
}

std::string Rc4::process(std::string_view input) {
  std::string output(input.size(), '\0');
  process(input.data(), input.size(), output.data());
  return output;
}

// getrandom draws from the kernel's generator; it blocks only until that is
// seeded once after boot. A large request may come back short, and a signal
// may interrupt it.
bool SystemRandomSource::fill(unsigned char* bytes, std::size_t size) {
  while (size > 0) {
    const long n = draw_ != nullptr ? draw_(bytes, size, 0) : getrandom(bytes, size, 0);
    if (n > 0) {
      bytes += n;
      size -= static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      return false;
    }
  }
  return true;
}

std::string hex(std::string_view bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (const char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    text.push_back(digits[c >> 4]);
    text.push_back(digits[c & 0xF]);
  }
  return text;
}

}  // namespace platform
