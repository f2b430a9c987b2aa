#pragma once
// Writes one object of the document in its frame. With an object key, strings
// and stream data are RC4-encrypted on their way out (ISO 32000-1, 7.6.2); the
// objects in memory are never changed, so a direct value standing in several
// bodies is encrypted in each with the key of the object that holds it.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/pdf/object/object.h"
#include "platform/pdf/writer/output_buffer.h"

namespace pdf::writer {

// The output form of a value, its strings encrypted with the key. Values under
// Parent, Prev and Last, and the Contents of a signature dictionary, are
// written as they are.
void append_encrypted_form(const Object* value, std::string_view key, std::string& out);

class ObjectWriter {
 public:
  explicit ObjectWriter(OutputBuffer& out) : out_(out) {}

  // "N 0 obj", the body, "endobj"; an empty key writes it unencrypted. An
  // object without a body is written as null.
  void write(const IndirectObject& object, std::string_view key);
  // "N 0 obj", the dictionary, the stored data between "stream" and
  // "endstream", "endobj". Small data goes from its view through RC4 straight
  // into the output buffer; large data through RC4 into a reused block, each
  // block one write to the sink.
  void write(const Stream& stream, std::string_view key);

  // Measured on 768 KiB images: as fast as 256 KiB with fewer writes, while
  // 1 MiB is slower (the block and the data it is made from outgrow a core's
  // 1 MiB second-level cache).
  static constexpr std::size_t block_size = std::size_t{512} << 10;

 private:
  void append_value(const Object* value, std::string_view key);
  void write_data(std::string_view data, std::string_view key);

  OutputBuffer& out_;
  std::string scratch_;  // one frame's text, reused from object to object
  std::unique_ptr<char[]> block_;  // large stream data's cipher output, made on first use
};

}  // namespace pdf::writer
