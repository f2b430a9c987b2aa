/*
 * Builds the output document as one list of indirect objects and streams, each of which stores its
 * position in the list (counting from 1) as its output number. The constructor lists the
 * information dictionary, the catalog and the page tree root first, so they become objects 1, 2
 * and 3. Callers then append further objects, and can withdraw them again to roll back a failed
 * page. set_up_encryption stores the security state and appends the encryption dictionary. write()
 * then nulls dangling Parent entries, sets the catalog's Version and renumbers every object by its
 * place in the list. It writes the header, then each object (encrypted with a per-object key when
 * it needs one), then the cross-reference table and the trailer.
 */
#include "platform/pdf/writer/document.h"

#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/pdf/object/output_form.h"
#include "platform/pdf/writer/object_writer.h"
#include "platform/pdf/writer/output_buffer.h"

namespace pdf::writer {

namespace {

// The catalog's Version entry and the header line both state this level.
constexpr char version_name[] = "1.3";
constexpr char header_line[] = "%PDF-1.3\n";
// A comment of bytes above 7F, so that transfers treat the file as binary.
constexpr char marker_line[] = "%\xC3\xA2\xC3\xA3\xC3\x8F\xC3\x93\n";

// "%010llu 00000 n\r\n" of an offset, without a format call per object.
std::string_view xref_entry(std::uint64_t offset, char (&line)[64]) {
  // 24 bytes hold any 64-bit value, which has at most 20 decimal digits.
  char digits[24];
  const auto size = static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, offset).ptr - digits);
  // Offsets are left-padded with zeros to 10 digits, so 1234 gives "0000001234 00000 n\r\n", the
  // 20 bytes each entry takes. An offset of 10 or more digits gets no padding.
  const std::size_t zeros = size < 10 ? 10 - size : 0;
  std::memset(line, '0', zeros);
  std::memcpy(line + zeros, digits, size);
  std::memcpy(line + zeros + size, " 00000 n\r\n", 10);
  return {line, zeros + size + 10};
}

// Where an object of the list keeps its position; nullptr for other kinds.
std::uint32_t* output_position_of(Object* object) noexcept {
  // Only these two kinds can be listed. append() relies on the nullptr for other kinds to refuse
  // them.
  if (auto* indirect = as<IndirectObject>(object)) return &indirect->output_position;
  if (auto* stream = as<Stream>(object)) return &stream->output_position;
  return nullptr;
}

// Whether a string lies among an object's direct values: only then (or for a
// stream's data) does the object need its own key, which costs a digest.
// `pending` is the caller's, reused across objects.
bool holds_string(const Object* body, std::vector<const Object*>& pending) {
  // An explicit stack walks arrays and dictionaries, so deep nesting does not recurse. References
  // to other objects fall to the default case and are not followed, since each listed object is
  // checked on its own turn.
  pending.assign(1, body);
  while (!pending.empty()) {
    const Object* value = pending.back();
    pending.pop_back();
    if (value == nullptr) continue;
    switch (value->kind()) {
      case Kind::string: return true;
      case Kind::array:
        for (const Object* element : static_cast<const Array*>(value)->elements) pending.push_back(element);
        break;
      case Kind::dictionary:
        for (const auto& entry : *static_cast<const Dictionary*>(value)) pending.push_back(entry.value);
        break;
      default: break;
    }
  }
  return false;
}

}  // namespace

// The order of the three append_new calls fixes the information dictionary, catalog and page tree
// root as objects 1, 2 and 3.
Document::Document(Heap& heap, const platform::Clock& clock, platform::RandomSource& random)
    : heap_(heap), clock_(clock), random_(random) {
  Dictionary* information = heap_.dictionary();
  information->set("Producer", heap_.string(producer_text));
  information->set("Creator", heap_.string(creator_text));
  information_ = append_new(information);

  Dictionary* catalog = heap_.dictionary();
  catalog->set("Type", heap_.name("Catalog"));
  catalog_ = append_new(catalog);

  Dictionary* pages = heap_.dictionary();
  pages->set("Type", heap_.name("Pages"));
  pages->set("Kids", heap_.array());
  pages->set("Count", heap_.integer(0));
  page_tree_root_ = append_new(pages);

  // The catalog's Pages entry can only be set once the root object exists.
  catalog->set("Pages", page_tree_root_);
}

IndirectObject* Document::append_new(Dictionary* body) {
  IndirectObject* object = heap_.indirect(0, 0, body);
  append(object);
  return object;
}

bool Document::listed(const Object* object) const noexcept {
  std::uint32_t position = 0;
  if (const auto* indirect = as<IndirectObject>(object)) position = indirect->output_position;
  if (const auto* stream = as<Stream>(object)) position = stream->output_position;
  // A stale output_position, left from a withdrawal or pointing past the end, is only counted when
  // the slot still holds this very object.
  return position != 0 && position <= objects_.size() && objects_[position - 1] == object;
}

bool Document::append(Object* object) {
  std::uint32_t* position = output_position_of(object);
  // Direct values and objects already listed are refused, with nothing changed.
  if (position == nullptr || listed(object)) return false;
  // Positions are stored as 32-bit values, so the list cannot grow past their range.
  if (objects_.size() >= std::numeric_limits<std::uint32_t>::max()) throw Error("Too many objects in the document");
  objects_.push_back(object);
  *position = static_cast<std::uint32_t>(objects_.size());
  return true;
}

// Each withdrawn object has its position reset to 0, so listed() is false for it and a later
// append() can list it again.
void Document::withdraw_objects(std::size_t count) noexcept {
  while (objects_.size() > count) {
    *output_position_of(objects_.back()) = 0;
    objects_.pop_back();
  }
}

Array* Document::kids() const noexcept {
  Dictionary* pages = page_tree();
  return pages == nullptr ? nullptr : as<Array>(pages->get("Kids"));
}

Integer* Document::count() const noexcept {
  Dictionary* pages = page_tree();
  return pages == nullptr ? nullptr : as<Integer>(pages->get("Count"));
}

void Document::settle_pending_parents() {
  for (Dictionary* dictionary : pending_parents_) {
    const Object* parent = dictionary->get("Parent");
    // Each remaining Parent reference would name an object that is not written, so it is replaced
    // by null.
    if (parent != nullptr && !is(parent, Kind::null) && !listed(parent)) dictionary->set("Parent", heap_.null());
  }
}

Status Document::set_up_encryption(std::string_view user_password, std::string_view owner_password,
                                   const Permissions& permissions) {
  // Only one successful set-up is allowed. After a failed one, security_ stays empty, so a retry
  // is possible.
  if (security_) return Status::failure("Encryption is already set up");
  try {
    // A throw from the computation skips the appends below, so the document gains no encryption
    // object.
    SecurityState state = compute_security_state(user_password, owner_password, permissions, clock_, random_);
    Dictionary* encrypt = heap_.dictionary();
    encrypt->set("Filter", heap_.name("Standard"));
    encrypt->set("P", heap_.integer(state.permission_value));
    encrypt->set("V", heap_.integer(2));
    encrypt->set("R", heap_.integer(3));
    encrypt->set("Length", heap_.integer(128));
    encrypt->set("O", heap_.string(state.owner_entry));
    encrypt->set("U", heap_.string(state.user_entry));
    encryption_object_ = append_new(encrypt);
    security_ = std::move(state);
    // A success after an earlier failed attempt lifts the earlier block on writing.
    encryption_failed_ = false;
    return Status::success();
  } catch (const Error& error) {
    encryption_failed_ = true;
    return Status::failure(error.text());
  }
}

// The data is written as stored, so Length is its size: an indirect Length is
// replaced, and a shared direct integer is never changed in place.
void Document::set_direct_length(Stream& stream) {
  // A stream without a dictionary gets an empty one, so that it can carry Length.
  if (stream.dictionary == nullptr) stream.dictionary = heap_.dictionary();
  const auto size = static_cast<std::int64_t>(stream.data.size());
  const Integer* length = as<Integer>(stream.dictionary->get("Length"));
  // With 14 bytes of data, a direct Integer 14 is kept. Length 99, or an indirect Length (which is
  // not an Integer), is replaced by a new Integer 14.
  if (length == nullptr || length->value != size) stream.dictionary->set("Length", heap_.integer(size));
}

Dictionary* Document::trailer() const {
  Dictionary* trailer = heap_.dictionary();
  trailer->set("Info", information_);
  trailer->set("Root", catalog_);
  // Size counts object 0, the head of the free list, as well as each listed object.
  trailer->set("Size", heap_.integer(static_cast<std::int64_t>(objects_.size()) + 1));
  if (security_) {
    trailer->set("Encrypt", encryption_object_);
    // An ID is written only for encrypted documents, taken from the security state's two
    // identifiers.
    trailer->set("ID", heap_.array({heap_.string(security_->first_identifier),
                                    heap_.string(security_->second_identifier)}));
  }
  return trailer;
}

Status Document::write(platform::ByteSink& sink) {
  if (encryption_failed_) {
    return Status::failure("Encryption could not be set up: the document is not written unprotected");
  }
  // Parent entries are settled at this point, when the set of written objects is final.
  settle_pending_parents();
  if (auto* catalog = as<Dictionary>(catalog_->body)) catalog->set("Version", heap_.name(version_name));
  // Numbers are fixed before anything is written: bodies refer to later objects.
  for (std::size_t i = 0; i < objects_.size(); ++i) *output_position_of(objects_[i]) = static_cast<std::uint32_t>(i + 1);

  OutputBuffer out(sink);
  ObjectWriter writer(out);
  std::vector<std::uint64_t> offsets;
  offsets.reserve(objects_.size());
  std::vector<const Object*> values;
  // Everything written to the sink happens inside this lambda, and its Status is checked only
  // after the flush below.
  const Status written = status_of([&] {
    out.write(header_line);
    out.write(marker_line);
    // The loop stops at the first sink failure, since no further byte reaches the sink.
    for (std::size_t i = 0; i < objects_.size() && !out.failed(); ++i) {
      // Each object's offset is taken before its header is written, for its cross-reference entry.
      offsets.push_back(out.position());
      auto* stream = as<Stream>(objects_[i]);
      // Without strings, the encrypted and the plain form of an object are alike.
      const bool keyed = security_ && objects_[i] != encryption_object_ &&
                         (stream != nullptr || holds_string(static_cast<IndirectObject*>(objects_[i])->body, values));
      // The key is derived from the file key, the object's output number i + 1 and generation 0.
      // An empty key means the object is written plain, which is always the case for the
      // encryption dictionary itself.
      ObjectKey object_key_bytes;
      std::string_view key;
      if (keyed) {
        object_key_bytes = object_key(security_->file_key, static_cast<std::uint32_t>(i + 1), 0);
        key = object_key_bytes.view();
      }
      if (stream != nullptr) {
        // Length is fixed just before writing, after every change to the data has been made.
        set_direct_length(*stream);
        writer.write(*stream, key);
      } else {
        writer.write(*static_cast<IndirectObject*>(objects_[i]), key);
      }
    }
    // After a sink failure, no cross-reference table or trailer is written.
    if (out.failed()) return;

    // startxref must give the offset of the "xref" keyword itself.
    const std::uint64_t xref_offset = out.position();
    char line[64];
    // One subsection from 0, counting the objects plus the free head entry 0 with generation
    // 65535.
    std::snprintf(line, sizeof line, "xref\r\n0 %zu\r\n0000000000 65535 f\r\n", objects_.size() + 1);
    out.write(line);
    // The entries follow the list order, so entry n is object n's offset.
    for (const std::uint64_t offset : offsets) out.write(xref_entry(offset, line));
    std::string tail = "trailer\n";
    append_output_form(trailer(), tail);
    // In the format string, "%%%%" prints the two percent signs of the end-of-file marker.
    std::snprintf(line, sizeof line, "\nstartxref\n%" PRIu64 "\n%%%%EOF\n", xref_offset);
    tail += line;
    out.write(tail);
  });
  // Whatever was produced reaches the sink; an encryption failure ends the document there.
  out.flush();
  if (!written.ok()) return written;
  return out.failed() ? Status::failure(out.failure()) : Status::success();
}

}  // namespace pdf::writer
