/*
 * Reads the trailer's Encrypt entry as an encryption dictionary of the standard handler and throws
 * pdf::Error with a refusal text at the first check that fails. test_encryption finds the
 * dictionary, either written directly or through one lookup. read_encryption_dictionary then
 * checks Filter, Length, V, R, O, U, P and the trailer ID in that order. For V 4 it reads every CF
 * entry through read_crypt_filter and then picks the string and stream filters with chosen_filter.
 * Because the order is fixed, a dictionary with several faults always gets the message of its
 * earliest check.
 */
#include "platform/pdf/reader/input_security.h"

#include <string_view>

#include "platform/pdf/object/error.h"

namespace pdf::reader {
namespace {

// A reference is looked up, then the value resolved to a direct object.
Object* looked_up_direct(ObjectSource& source, Object* value) {
  // Only one reference is followed, through the source's lookup; what comes back is then handed to
  // resolve_direct.
  if (const auto* reference = as<Reference>(value)) value = source.lookup(reference->number);
  return resolve_direct(value);
}

// A missing value is named "null", the same word as a null object, so both read alike in the CF
// message.
std::string_view kind_of(const Object* object) { return object == nullptr ? "null" : kind_word(object->kind()); }

CryptFilter read_crypt_filter(const std::string& name, const Dictionary& dictionary) {
  // Type is optional, and only a name other than CryptFilter refuses; a Type of another kind, such
  // as /Type 3, passes.
  if (const auto* type = as<Name>(dictionary.get("Type")); type != nullptr && type->bytes != "CryptFilter")
    throw Error("CF dict type != CryptFilter (" + type->bytes + ")");

  // The length stays 0 when the dictionary has no integer Length.
  CryptFilter filter{name, CryptFilter::Method::none, 0};
  const auto* method = as<Name>(dictionary.get("CFM"));
  if (method != nullptr && method->bytes == "V2") {
    filter.method = CryptFilter::Method::V2;
  } else if (method != nullptr && method->bytes == "AESV2") {
    filter.method = CryptFilter::Method::AESV2;
  } else {
    // A missing CFM, or one that is not a name such as the string (V2), is reported as "None".
    throw Error("Unsupported crypt filter (" + (method != nullptr ? method->bytes : std::string("None")) + ")");
  }

  if (const auto* length = as<Integer>(dictionary.get("Length"))) {
    const std::int64_t given = length->value;
    // Divisibility is checked on the given value before any conversion, so /Length 5 fails here,
    // while 0 passes here and fails the range check.
    if (given % 8 != 0) throw Error("Crypt filter length not multiple of 8 (" + std::to_string(given) + ")");
    // 64 and 128 are lengths in bits; the others are in bytes.
    const std::int64_t bytes = (given == 64 || given == 128) ? given / 8 : given;
    if (bytes < 5 || bytes > 16)
      throw Error("Crypt filter length not in range 40 - 128 bit (" + std::to_string(given) + ")");
    filter.length = bytes;
  }
  return filter;
}

std::string chosen_filter(const Dictionary& encrypt, std::string_view key, const std::vector<CryptFilter>& filters) {
  const auto* name = as<Name>(encrypt.get(key));
  // A missing StrF or StmF means Identity, which is always in the list because it is appended
  // before this is called.
  if (name == nullptr) return "Identity";
  for (const CryptFilter& filter : filters)
    if (filter.name == name->bytes) return name->bytes;
  throw Error("Crypt filter for " + std::string(key) + " not specified in CF dictionary (" + name->bytes + ")");
}

void read_crypt_filters(ObjectSource& source, const Dictionary& encrypt, InputSecurity& state) {
  const auto* filters = as<Dictionary>(looked_up_direct(source, encrypt.get("CF")));
  if (filters == nullptr) throw Error("Invalid CF");
  // Every entry must resolve to a dictionary, the Identity one included, because the kind is
  // checked before the Identity skip.
  for (const auto& entry : *filters) {
    Object* value = looked_up_direct(source, entry.value);
    const auto* dictionary = as<Dictionary>(value);
    if (dictionary == nullptr)
      throw Error("Invalid dict in CF (name " + entry.key + ") - not a dictionary but " +
                  std::string(kind_of(value)));
    // The file's own Identity entry is dropped, so the list holds exactly one Identity filter, the
    // one appended after the loop.
    if (entry.key == "Identity") continue;
    state.crypt_filters.push_back(read_crypt_filter(entry.key, *dictionary));
  }
  state.crypt_filters.push_back(CryptFilter{"Identity", CryptFilter::Method::none, 0});
  state.string_filter = chosen_filter(encrypt, "StrF", state.crypt_filters);
  state.stream_filter = chosen_filter(encrypt, "StmF", state.crypt_filters);
}

InputSecurity read_encryption_dictionary(ObjectSource& source, const Dictionary& encrypt, const Dictionary& trailer) {
  InputSecurity state;
  const auto* filter = as<Name>(encrypt.get("Filter"));
  if (filter == nullptr) throw Error("Required crypt field Filter missing");
  if (filter->bytes != "Standard") throw Error("Unsupported Filter");
  state.filter = filter->bytes;

  if (const auto* sub_filter = as<String>(encrypt.get("SubFilter"))) state.sub_filter = sub_filter->bytes;

  if (const auto* length = as<Integer>(encrypt.get("Length"))) {
    // Only divisibility by 8 is checked: -16 passes, since -16 % 8 is 0 in C++.
    if (length->value % 8 != 0) throw Error("Invalid encryption length");
    state.length = length->value;
  }

  // Without an integer V, no crypt filter is recorded and V stays 0, yet the dictionary can still
  // be accepted.
  if (const auto* version = as<Integer>(encrypt.get("V"))) {
    state.V = version->value;
    if (state.V == 1 || state.V == 2) {
      // This uses the Length read just above, or 40 when there is none, so reading Length first
      // matters.
      state.crypt_filters.push_back(CryptFilter{"Default", CryptFilter::Method::V2, state.length});
    } else if (state.V == 4) {
      read_crypt_filters(source, encrypt, state);
    } else {
      throw Error("Unsupported algorithm");
    }
  }

  const auto* revision = as<Integer>(encrypt.get("R"));
  if (revision == nullptr) throw Error("Encrypt dictionary missing R");
  if (revision->value < 2 || revision->value > 4) throw Error("Invalid R");
  state.R = revision->value;

  const auto* owner = as<String>(encrypt.get("O"));
  if (owner == nullptr) throw Error("Encrypt dictionary missing O");
  // O must be exactly 32 bytes, while U below is accepted at any length.
  if (owner->bytes.size() != 32) throw Error("Length(O) != 32 (" + std::to_string(owner->bytes.size()) + ")");
  state.O = owner->bytes;

  const auto* user = as<String>(encrypt.get("U"));
  if (user == nullptr) throw Error("Encrypt dictionary missing U");
  state.U = user->bytes;

  const auto* permissions = as<Integer>(encrypt.get("P"));
  if (permissions == nullptr) throw Error("Encrypt dictionary missing permissions attr");
  state.P = permissions->value;

  if (const auto* metadata = as<Boolean>(encrypt.get("EncryptMetadata"))) state.encrypt_metadata = metadata->value;

  // The identifier is taken only from a non-empty array; a missing ID, an empty array or a value
  // of another kind leaves it empty.
  if (const auto* id = as<Array>(trailer.get("ID")); id != nullptr && !id->elements.empty()) {
    const auto* first = as<String>(id->elements.front());
    if (first == nullptr) throw Error("Invalid trailer ID");
    state.first_file_identifier = first->bytes;
  }
  return state;
}

}  // namespace

std::optional<InputSecurity> test_encryption(ObjectSource& source) {
  Dictionary* trailer = source.trailer();
  if (trailer == nullptr) return std::nullopt;
  Object* entry = trailer->get("Encrypt");
  const Dictionary* encrypt = as<Dictionary>(entry);
  if (const auto* reference = as<Reference>(entry)) {
    // The looked-up value must be an IndirectObject: a stream, or null for a number the map lacks,
    // refuses here.
    const auto* holder = as<IndirectObject>(source.lookup(reference->number));
    if (holder == nullptr) throw Error("Type check error");
    encrypt = as<Dictionary>(holder->body);
    if (encrypt == nullptr) throw Error("Trailer Encrypt object non dictionary");
  }
  // An Encrypt entry of any other kind, such as an integer or a name, leaves the input
  // unprotected.
  if (encrypt == nullptr) return std::nullopt;
  return read_encryption_dictionary(source, *encrypt, *trailer);
}

}  // namespace pdf::reader
