#pragma once
// The encryption test of an input: whether its trailer names an encryption
// dictionary of the standard security handler that this reader accepts. The
// reader never decrypts; the state only marks the input as protected.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/pdf/reader/object_source.h"

namespace pdf::reader {

struct CryptFilter {
  enum class Method { none, V2, AESV2 };
  std::string name;
  Method method = Method::none;
  std::int64_t length = 0;  // in bytes
};

// What is kept of an accepted encryption dictionary (ISO 32000-1, 7.6.1 and
// 7.6.3). Nothing on the reader's road uses these values.
struct InputSecurity {
  std::string filter;  // always "Standard"
  std::optional<std::string> sub_filter;
  std::int64_t V = 0;
  std::int64_t length = 40;
  std::int64_t R = 0;
  std::string O;
  std::string U;
  std::int64_t P = 0;
  bool encrypt_metadata = true;
  std::string first_file_identifier;
  std::vector<CryptFilter> crypt_filters;
  std::string string_filter;
  std::string stream_filter;
  bool authenticated = false;  // never set: no password is tried
};

// The trailer's Encrypt entry, when it is a reference or a dictionary, read as
// an encryption dictionary; nothing for an input that is not protected.
// Throws pdf::Error with the refusal's text.
std::optional<InputSecurity> test_encryption(ObjectSource& source);

}  // namespace pdf::reader
