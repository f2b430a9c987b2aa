/*
 * Builds a Function record from a tint-transform object, checking its entries in a fixed order so
 * that the text of the first failed check is the one thrown. read consults the record cache and
 * checks the nesting depth. On a miss it marks the object as started, builds the record with
 * read_record and hands it to the cache to keep. read_record picks the reader from the object's
 * kind: streams hold types 0 and 4, and dictionaries, direct or held in an indirect object, hold
 * types 2 and 3. A stitching function reads each sub-function through read at one level deeper, so
 * sub-functions share the cache, and its height is one more than its tallest child's.
 */
#include "platform/pdf/model/function_reading.h"

#include <algorithm>
#include <string>

#include "platform/pdf/filters/stream_decoding.h"
#include "platform/pdf/object/error.h"

namespace pdf::model {
namespace {

constexpr const char* kMissing = "Required attribute missing or invalid";

// The FunctionType of a function's dictionary: an integer written directly.
std::int64_t function_type(const Dictionary& dictionary) {
  // FunctionType is not resolved, so a reference such as "4 0 R" or a real such as 2.0 is refused
  // here, before the type's value is compared.
  const auto* type = as<Integer>(dictionary.get("FunctionType"));
  if (type == nullptr) throw Error("Invalid parameter or missing");
  return type->value;
}

const Array* resolved_array(const Dictionary& dictionary, const char* key) {
  return as<Array>(resolve_direct(dictionary.get(key)));
}

// An array that must be there, of an even number of reals.
std::vector<double> even_reals(const Dictionary& dictionary, const char* key, const char* odd_text) {
  // A missing entry, or one that is not an array, gives kMissing. An odd count gives the caller's
  // text. Elements that are not numbers are left to numbers_strict.
  const Array* array = resolved_array(dictionary, key);
  if (array == nullptr) throw Error(kMissing);
  if (array->elements.size() % 2 != 0) throw Error(odd_text);
  return numbers_strict(*array);
}

// Range, when it is an array: an even number of reals.
std::optional<std::vector<double>> optional_range(const Dictionary& dictionary) {
  // A Range of another kind, such as the integer 5, counts as absent. Only an array is checked.
  const Array* array = resolved_array(dictionary, "Range");
  if (array == nullptr) return std::nullopt;
  if (array->elements.size() % 2 != 0) throw Error("Invalid range");
  return numbers_strict(*array);
}

// No count check here, and an entry that is not an array is ignored.
std::optional<std::vector<double>> optional_reals(const Dictionary& dictionary, const char* key) {
  const Array* array = resolved_array(dictionary, key);
  if (array == nullptr) return std::nullopt;
  return numbers_strict(*array);
}

// The checks run in this order: Domain, Range (required for this type), Size, BitsPerSample,
// Order, Encode and Decode, and the stream data is decoded last. A filter error therefore surfaces
// only after every dictionary check has passed.
void read_sampled(const Dictionary& dictionary, Function& function) {
  function.domain = even_reals(dictionary, "Domain", "Invalid domain range");
  function.range = even_reals(dictionary, "Range", "Invalid range");
  const Array* size = resolved_array(dictionary, "Size");
  if (size == nullptr) throw Error(kMissing);
  function.size = integers_strict(*size);
  // Size needs one entry per Domain pair. For example, Domain [0 1 0 1] is two inputs, so Size [2
  // 2] passes and Size [2] gives "Range check".
  if (function.size.size() != function.domain.size() / 2) throw Error("Range check");
  const auto* bits = as<Integer>(resolve_direct(dictionary.get("BitsPerSample")));
  if (bits == nullptr) throw Error(kMissing);
  constexpr std::int64_t kBits[] = {1, 2, 4, 8, 12, 16, 24, 32};
  if (std::find(std::begin(kBits), std::end(kBits), bits->value) == std::end(kBits)) throw Error("Range check");
  function.bits_per_sample = bits->value;
  // An Order that is not an integer, such as 3.0, is skipped and leaves the default of 1.
  if (const auto* order = as<Integer>(resolve_direct(dictionary.get("Order")))) {
    if (order->value != 1 && order->value != 3) throw Error("Range check");
    function.order = order->value;
  }
  function.encode = optional_reals(dictionary, "Encode");
  function.decode = optional_reals(dictionary, "Decode");
  // read_record sets function.stream before calling this. The decoded bytes are stored with no
  // check of their length against Size and BitsPerSample.
  function.decoded = filters::decode_stream(*function.stream);
}

void read_exponential(const Dictionary& dictionary, Function& function) {
  function.domain = even_reals(dictionary, "Domain", "Invalid domain range");
  function.range = optional_range(dictionary);
  function.c0 = optional_reals(dictionary, "C0");
  function.c1 = optional_reals(dictionary, "C1");
  // A missing C0 or C1 counts as zero entries. For example, C0 [0 0 0] with no C1 is 3 against 0,
  // which gives "Range check" before N is looked at.
  const std::size_t c0_count = function.c0 ? function.c0->size() : 0;
  const std::size_t c1_count = function.c1 ? function.c1->size() : 0;
  if (c0_count != c1_count) throw Error("Range check");
  const Object* n = resolve_direct(dictionary.get("N"));
  // N may be an integer or a real, also behind a reference. When it is missing, or a name, the
  // text is "Not a number".
  if (!is(n, Kind::integer) && !is(n, Kind::real)) throw Error("Not a number");
  function.n = number_as_real(n);
}

void read_calculator(const Dictionary& dictionary, Function& function) {
  function.domain = even_reals(dictionary, "Domain", "Invalid domain range");
  function.range = optional_range(dictionary);
  function.decoded = filters::decode_stream(*function.stream);
  // The dictionary is fully checked before the program is parsed, so an odd Range wins over a
  // program that would fail to parse.
  function.program = parse_calculator_program(function.decoded);
}

}  // namespace

Function* FunctionReader::read(Object* object, int depth) {
  if (Function* made = cache_.find(object, "Function contains itself")) {
    // A record met again is not reread. Its stored height stands in for the nesting below it when
    // the depth is checked.
    check_nesting(depth, made->height, kFunctionNestingLimit, "Function nesting too deep");
    return made;
  }
  check_nesting(depth, 1, kFunctionNestingLimit, "Function nesting too deep");
  // The object is marked as started before its record is built. A stitching function that leads
  // back to it is then met while unfinished, and find throws the loop text instead of recursing.
  cache_.start(object);
  return cache_.keep(object, read_record(object, depth));
}

Function FunctionReader::read_record(Object* object, int depth) {
  Function function;
  // A stream holding type 2 or 3 falls through to "Invalid function type".
  if (auto* stream = as<Stream>(object)) {
    function.type = function_type(*stream->dictionary);
    function.stream = stream;
    if (function.type == 0) {
      read_sampled(*stream->dictionary, function);
    } else if (function.type == 4) {
      read_calculator(*stream->dictionary, function);
    } else {
      throw Error("Invalid function type");
    }
    return function;
  }

  const Dictionary* dictionary = nullptr;
  if (auto* containing = as<IndirectObject>(object)) {
    dictionary = as<Dictionary>(containing->body);
    // An indirect object whose body is not a dictionary gives a different text from a direct
    // non-dictionary, which gives "Type error" below.
    if (dictionary == nullptr) throw Error("Invalid parameter or missing");
    function.containing_object = containing;
  } else {
    dictionary = as<Dictionary>(object);
    if (dictionary == nullptr) throw Error("Type error");
  }
  function.type = function_type(*dictionary);
  if (function.type == 2) {
    read_exponential(*dictionary, function);
    return function;
  }
  // Types 0 and 4 given as plain dictionaries are refused here, because they need a stream.
  if (function.type != 3) throw Error("Invalid function type");
  read_stitching(*dictionary, function, depth);
  return function;
}

// Domain must hold exactly two numbers here. Functions are read before Bounds and Encode, so a
// failing sub-function's text wins over a missing Bounds.
void FunctionReader::read_stitching(const Dictionary& dictionary, Function& function, int depth) {
  const Array* domain = resolved_array(dictionary, "Domain");
  if (domain == nullptr) throw Error(kMissing);
  if (domain->elements.size() != 2) throw Error("Invalid domain range");
  function.domain = numbers_strict(*domain);
  function.range = optional_range(dictionary);
  const Array* functions = resolved_array(dictionary, "Functions");
  if (functions == nullptr) throw Error(kMissing);
  function.functions.reserve(functions->elements.size());
  // Each child raises the height to one more than its own. For example, exponential children give
  // height 2, and one stitching child of height 2 gives 3.
  int height = 1;
  for (Object* entry : functions->elements) {
    Function* sub_function = read(entry, depth + 1);
    height = std::max(height, 1 + sub_function->height);
    function.functions.push_back(sub_function);
  }
  function.height = static_cast<std::uint8_t>(height);
  const Array* bounds = resolved_array(dictionary, "Bounds");
  if (bounds == nullptr) throw Error(kMissing);
  function.bounds = numbers_strict(*bounds);
  // There must be one bound fewer than there are functions. For example, two functions need one
  // bound. An empty Functions array always fails here, because 0 + 1 never equals 0.
  if (function.bounds.size() + 1 != function.functions.size()) throw Error("Range check");
  const Array* encode = resolved_array(dictionary, "Encode");
  if (encode == nullptr) throw Error(kMissing);
  function.encode = numbers_strict(*encode);
  // Encode needs a pair per function. For example, two functions need four numbers.
  if (function.encode->size() != 2 * function.functions.size()) throw Error("Range check");
}

}  // namespace pdf::model
