// RC4 is only in OpenSSL 3's legacy provider through EVP; its low-level
// interface needs no provider module at run time, so it is used here, as is
// MD5's one-shot call.
#define OPENSSL_SUPPRESS_DEPRECATED
#include "platform/crypto.h"

#include <openssl/evp.h>
#include <openssl/md5.h>
#include <openssl/rand.h>
#include <openssl/rc4.h>

#include <climits>
#include <new>

namespace platform {

namespace {

// Fetched once: implicit fetching on every digest would look the algorithm up
// again for each of a document's objects.
const EVP_MD* md5_algorithm() {
  static const EVP_MD* const md = EVP_MD_fetch(nullptr, "MD5", nullptr);
  return md;
}

const EVP_MD* sha256_algorithm() {
  static const EVP_MD* const md = EVP_MD_fetch(nullptr, "SHA256", nullptr);
  return md;
}

std::string one_shot_digest(const EVP_MD* md, std::string_view bytes) {
  if (md == nullptr) return {};
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &size, md, nullptr) != 1) return {};
  return std::string(reinterpret_cast<const char*>(digest), size);
}

}  // namespace

struct Md5::State {
  EVP_MD_CTX* context = EVP_MD_CTX_new();
  bool ok = false;
  ~State() { EVP_MD_CTX_free(context); }
};

Md5::Md5() : state_(std::make_unique<State>()) {
  state_->ok = state_->context != nullptr && md5_algorithm() != nullptr &&
               EVP_DigestInit_ex(state_->context, md5_algorithm(), nullptr) == 1;
}

Md5::~Md5() = default;

void Md5::update(std::string_view bytes) {
  if (state_->ok) state_->ok = EVP_DigestUpdate(state_->context, bytes.data(), bytes.size()) == 1;
}

std::string Md5::finish() {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (!state_->ok || EVP_DigestFinal_ex(state_->context, digest, &size) != 1) return {};
  state_->ok = false;
  return std::string(reinterpret_cast<const char*>(digest), size);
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

std::string sha256(std::string_view bytes) { return one_shot_digest(sha256_algorithm(), bytes); }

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

bool SystemRandomSource::fill(unsigned char* bytes, std::size_t size) {
  while (size > 0) {
    const int chunk = size > INT_MAX ? INT_MAX : static_cast<int>(size);
    if (RAND_bytes(bytes, chunk) != 1) return false;
    bytes += chunk;
    size -= static_cast<std::size_t>(chunk);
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
