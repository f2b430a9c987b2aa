/*
 * Writes indirect objects and streams into an OutputBuffer, building each frame's text in a reused
 * scratch string before handing it over in one piece. With a non-empty key, append_value sends the
 * body through append_encrypted. That function walks arrays and dictionaries and encrypts each
 * string with a copy of an RC4 state keyed once per call. Entries picked out by is_left_plain are
 * written in plain output form instead. Stream data is encrypted in a separate pass with its own
 * cipher, keyed afresh. It goes either straight into the buffer's free room or through a reused
 * block.
 */
#include "platform/pdf/writer/object_writer.h"

#include <algorithm>
#include <optional>

#include "platform/crypto.h"
#include "platform/pdf/object/error.h"
#include "platform/pdf/object/output_form.h"

namespace pdf::writer {

namespace {

// Entries whose values point back up the document's structure, or hold bytes
// that a signature covers, are left unencrypted.
bool is_left_plain(const Dictionary& dictionary, std::string_view key) {
  // These three keys stay plain whatever the dictionary's Type. Contents stays plain only when
  // Type is the name Sig, so a Contents in any other dictionary, or one with Type missing or not a
  // name, is encrypted.
  if (key == "Parent" || key == "Prev" || key == "Last") return true;
  if (key != "Contents") return false;
  const Name* type = as<Name>(dictionary.get("Type"));
  return type != nullptr && type->bytes == "Sig";
}

platform::Rc4 keyed_cipher(std::string_view key) {
  platform::Rc4 cipher(key);
  // A cipher that could not be keyed ends the write with pdf::Error rather than producing output.
  if (!cipher.keyed()) throw Error("Failed rc4 ciph");
  return cipher;
}

// Each string of an object is encrypted from the start of the object key's
// stream: the key is scheduled once per object and copied for each string.
class StringCipher {
 public:
  explicit StringCipher(std::string_view key) : key_(key) {}
  std::string process(std::string_view bytes) {
    // Keyed on first use, so an object without strings never schedules the key, and a key that
    // fails throws only once a string needs it.
    if (!fresh_) fresh_.emplace(keyed_cipher(key_));
    // Working on a copy leaves fresh_ at the keystream's start, so every string of the object
    // begins at offset zero: two strings (a) and (b) get the same first keystream byte.
    platform::Rc4 cipher(*fresh_);
    return cipher.process(bytes);
  }

 private:
  // A view only: the key's bytes must outlive this cipher, which lives for one
  // append_encrypted_form call.
  std::string_view key_;
  std::optional<platform::Rc4> fresh_;
};

// Recursion follows the nesting of direct values only, which the parser bounds.
void append_encrypted(const Object* value, StringCipher& cipher, std::string& out) {
  if (const auto* string = as<String>(value)) {
    append_literal_string(cipher.process(string->bytes), out);
  } else if (const auto* array = as<Array>(value)) {
    out.push_back('[');
    for (std::size_t i = 0; i < array->elements.size(); ++i) {
      if (i > 0) out.push_back(' ');
      append_encrypted(array->elements[i], cipher, out);
    }
    out.push_back(']');
  } else if (const auto* dictionary = as<Dictionary>(value)) {
    out.append("<<");
    for (const auto& entry : *dictionary) {
      append_name(entry.key, out);
      out.push_back(' ');
      // The check uses this dictionary's own Type, and the whole value under a plain key is
      // written unencrypted, nested strings included.
      if (is_left_plain(*dictionary, entry.key)) {
        append_output_form(entry.value, out);
      } else {
        append_encrypted(entry.value, cipher, out);
      }
    }
    out.append(">>");
  } else {
    append_output_form(value, out);  // no strings inside: written alike either way
  }
}

}  // namespace

void append_encrypted_form(const Object* value, std::string_view key, std::string& out) {
  StringCipher cipher(key);
  append_encrypted(value, cipher, out);
}

void ObjectWriter::append_value(const Object* value, std::string_view key) {
  // An empty key takes the plain path; any other key gets a new StringCipher for this body alone.
  if (key.empty()) {
    append_output_form(value, scratch_);
  } else {
    append_encrypted_form(value, key, scratch_);
  }
}

void ObjectWriter::write(const IndirectObject& object, std::string_view key) {
  scratch_.clear();
  append_integer(object.output_position, scratch_);
  scratch_.append(" 0 obj\n");
  if (object.body == nullptr) {
    scratch_.append("null");
  } else {
    append_value(object.body, key);
  }
  scratch_.append("\nendobj\n");
  // The whole frame reaches the buffer in one write, so a frame of capacity bytes or more goes to
  // the sink whole.
  out_.write(scratch_);
}

void ObjectWriter::write(const Stream& stream, std::string_view key) {
  scratch_.clear();
  append_integer(stream.output_position, scratch_);
  scratch_.append(" 0 obj\n");
  // The stream dictionary and the data each get their own cipher, so both start at the beginning
  // of the keystream.
  append_value(stream.dictionary, key);
  scratch_.append("\nstream\n");
  // The header is handed over first, so large data reaches the sink after the gathered header.
  out_.write(scratch_);
  write_data(stream.data, key);
  out_.write("\nendstream\nendobj\n");
}

void ObjectWriter::write_data(std::string_view data, std::string_view key) {
  if (key.empty()) {
    out_.write(data);
    return;
  }
  platform::Rc4 cipher = keyed_cipher(key);
  // Data under capacity is encrypted in place. For example, after the 20-byte frame of an empty
  // dictionary, 4095 bytes fill the remaining 4076, the buffer flushes, and the last 19 are
  // gathered with the closing lines.
  if (data.size() < OutputBuffer::capacity) {
    while (!data.empty()) {
      const std::span<char> room = out_.space();
      const std::size_t size = std::min(room.size(), data.size());
      cipher.process(data.data(), size, room.data());
      out_.commit(size);
      data.remove_prefix(size);
    }
    return;
  }
  // The block is allocated once per writer, uninitialised, and reused for every large stream.
  if (!block_) block_ = std::make_unique_for_overwrite<char[]>(block_size);
  while (!data.empty()) {
    const std::size_t size = std::min(block_size, data.size());
    cipher.process(data.data(), size, block_.get());
    // block_size exceeds capacity, so each full block passes whole. For 2 × 524288 + 5 bytes, two
    // writes of 524288 go out and the last 5 bytes are gathered.
    out_.write({block_.get(), size});
    data.remove_prefix(size);
  }
}

}  // namespace pdf::writer
