/*
 * Turns a stream's Filter entry into decoding stages and runs them. decode resolves Filter and
 * sends a name or a one-element array to single_stage, which alone takes A85 and RunLengthDecode,
 * and longer arrays to decode_chain, which builds a Stage per element with set_chain_parameters.
 * apply_stage runs one Stage on its input, undoing any predictor after Flate or LZW. Every Stage's
 * kind and parameters are settled before decoding, except that a DCTDecode stage makes the earlier
 * stages run so its JPEG header can be read. decode_stream turns allocation failures into
 * pdf::Error.
 */
#include "platform/pdf/filters/stream_decoding.h"

#include <new>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/pdf/filters/ascii85.h"
#include "platform/pdf/filters/ascii_hex.h"
#include "platform/pdf/filters/dct.h"
#include "platform/pdf/filters/decode_parameters.h"
#include "platform/pdf/filters/flate.h"
#include "platform/pdf/filters/lzw.h"
#include "platform/pdf/filters/run_length.h"
#include "platform/pdf/object/error.h"

namespace pdf::filters {
namespace {

enum class FilterKind { flate, lzw, ascii_hex, ascii85, run_length, dct };

// One decoder with its parameters, ready to run.
struct Stage {
  FilterKind kind = FilterKind::flate;
  // Read only by Flate and LZW stages.
  PredictorParameters predictor;
  bool early_change = true;
  // Filled only for DCTDecode, from the bytes that stage will decode.
  JpegHeader jpeg;
};

std::string apply_stage(const Stage& stage, std::string_view input) {
  switch (stage.kind) {
    case FilterKind::flate:
      // Only the Flate stage checks BitsPerComponent, and it does so before inflating.
      if (stage.predictor.bits_per_component != 8) {
        throw Error("Invalid BitsPerComponent=" + std::to_string(stage.predictor.bits_per_component) +
                    " (only 8 supported)");
      }
      return undo_predictor(inflate_zlib(input), stage.predictor, PngTypes::up_to_paeth);
    case FilterKind::lzw:
      return undo_predictor(decode_lzw(input, stage.early_change), stage.predictor, PngTypes::up_to_up);
    case FilterKind::ascii_hex: return decode_ascii_hex(input);
    case FilterKind::ascii85: return decode_ascii85(input);
    case FilterKind::run_length: return decode_run_length(input);
    case FilterKind::dct: return decode_jpeg(input, stage.jpeg);
  }
  // Reached only if kind holds a value outside the enumerators.
  throw std::logic_error("unknown filter kind");
}

// The five filters that may stand in a chain. RunLengthDecode and the
// abbreviation A85 are decoded only alone.
bool chain_kind(std::string_view name, FilterKind& kind) {
  // kind is left unchanged when the name is none of these.
  if (name == "FlateDecode") kind = FilterKind::flate;
  else if (name == "LZWDecode") kind = FilterKind::lzw;
  else if (name == "ASCIIHexDecode") kind = FilterKind::ascii_hex;
  else if (name == "ASCII85Decode") kind = FilterKind::ascii85;
  else if (name == "DCTDecode") kind = FilterKind::dct;
  else return false;
  return true;
}

Stage single_stage(const Name& name, const Dictionary& dictionary, std::string_view data) {
  const std::string& n = name.bytes;
  Stage stage;
  if (n == "A85" || n == "ASCII85Decode") {
    stage.kind = FilterKind::ascii85;
  } else if (n == "RunLengthDecode") {
    stage.kind = FilterKind::run_length;
  } else if (chain_kind(n, stage.kind)) {
    // Handed to the parameter readers as found, not unwrapped here.
    Object* decode_parms = dictionary.get("DecodeParms");
    if (stage.kind == FilterKind::flate) stage.predictor = flate_parameters(decode_parms);
    if (stage.kind == FilterKind::lzw) {
      const LzwParameters p = lzw_parameters(decode_parms);
      stage.predictor = p.predictor;
      stage.early_change = p.early_change;
    }
    // The header comes from the stored bytes, since a single stage has no earlier output.
    if (stage.kind == FilterKind::dct) stage.jpeg = read_jpeg_header(data);
  } else if (n == "CCITTFaxDecode" || n == "JBIG2Decode" || n == "JPXDecode") {
    throw Error(n + " encoding is not yet implemented");
  } else {
    throw Error("Unsupported encoding method (" + n + ")");
  }
  return stage;
}

// A chain's stage parameters come from one shared dictionary, from the
// matching element of a parameter array (anything but a dictionary there
// means the defaults), or else from DecodeParms by the single-filter rules.
void set_chain_parameters(Stage& stage, Object* decode_parms, std::size_t index) {
  if (stage.kind != FilterKind::flate && stage.kind != FilterKind::lzw) return;
  const Dictionary* shared = as<Dictionary>(decode_parms);
  const Array* list = as<Array>(decode_parms);
  static const Dictionary no_parameters;
  // An empty array counts as no list and falls through to the single-filter readers below.
  if (list != nullptr && !list->elements.empty()) {
    // index is in range because decode_chain refuses a list shorter than the filters before
    // calling; resolve_direct lets an element be an indirect dictionary.
    shared = as<Dictionary>(resolve_direct(list->elements[index]));
    if (shared == nullptr) shared = &no_parameters;
  }
  if (stage.kind == FilterKind::flate) {
    stage.predictor = shared != nullptr ? flate_parameters_from(*shared) : flate_parameters(decode_parms);
    return;
  }
  const LzwParameters p = shared != nullptr ? lzw_parameters_from(*shared) : lzw_parameters(decode_parms);
  stage.predictor = p.predictor;
  stage.early_change = p.early_change;
}

std::string decode_chain(const Dictionary& dictionary, std::string_view data) {
  // Filter is read again without resolve_direct, so an array reached through an indirect object is
  // refused here even though decode accepted it.
  const auto* filters = as<Array>(dictionary.get("Filter"));
  if (filters == nullptr) throw Error("Multi filter can only be made from array");
  Object* decode_parms = dictionary.get("DecodeParms");
  const Array* parameter_list = as<Array>(decode_parms);
  const bool parameters_listed = parameter_list != nullptr && !parameter_list->elements.empty();

  // The stages are built in order; a DCTDecode stage reads its header from
  // the output of the stages before it, which are run right then.
  std::vector<Stage> stages;
  std::string decoded;
  std::size_t stages_run = 0;
  // stages_run persists across calls, so each stage runs once; the first stage reads the stored
  // bytes and each later one the previous stage's output.
  auto run_pending_stages = [&] {
    for (; stages_run < stages.size(); ++stages_run) {
      decoded = apply_stage(stages[stages_run], stages_run == 0 ? data : std::string_view(decoded));
    }
  };
  for (std::size_t i = 0; i < filters->elements.size(); ++i) {
    const auto* name = as<Name>(filters->elements[i]);
    if (name == nullptr) throw Error("Multi filter array element not a name");
    // Checked before the stage is built so set_chain_parameters can index the list.
    if (parameters_listed && i >= parameter_list->elements.size()) {
      throw Error("Missing elements in decode params array");
    }
    Stage stage;
    if (!chain_kind(name->bytes, stage.kind)) throw Error("Invalid filter in multi filter array");
    set_chain_parameters(stage, decode_parms, i);
    if (stage.kind == FilterKind::dct) {
      // With FlateDecode then DCTDecode, the Flate stage runs here and the header is read from its
      // inflated output; a DCTDecode first in the chain reads the stored bytes.
      run_pending_stages();
      stage.jpeg = read_jpeg_header(stages_run == 0 ? data : std::string_view(decoded));
    }
    stages.push_back(stage);
  }
  // Runs whatever follows the last DCTDecode stage, or the whole chain if there is none.
  run_pending_stages();
  return decoded;
}

std::string decode(const Stream& stream) {
  if (stream.dictionary == nullptr) return std::string(stream.data);
  const Dictionary& dictionary = *stream.dictionary;
  // Filter itself is unwrapped, so an indirect name is taken; the array members below are not
  // unwrapped.
  Object* filter = resolve_direct(dictionary.get("Filter"));
  if (filter == nullptr || filter->kind() == Kind::null) return std::string(stream.data);
  if (const auto* name = as<Name>(filter)) {
    return apply_stage(single_stage(*name, dictionary, stream.data), stream.data);
  }
  const auto* filters = as<Array>(filter);
  if (filters == nullptr) throw Error("Filter not a Name or Array object");
  if (filters->elements.empty()) return std::string(stream.data);
  // A one-element array goes through single_stage too, so RunLengthDecode and A85 are allowed
  // there.
  if (filters->elements.size() == 1) {
    const auto* only = as<Name>(filters->elements[0]);
    if (only == nullptr) throw Error("Filter array member not a Name object");
    return apply_stage(single_stage(*only, dictionary, stream.data), stream.data);
  }
  return decode_chain(dictionary, stream.data);
}

}  // namespace

// Other exceptions, including pdf::Error from the stages, pass through unchanged.
std::string decode_stream(const Stream& stream) {
  try {
    return decode(stream);
  } catch (const std::bad_alloc&) {
    throw Error("Out of memory while decoding stream data");
  } catch (const std::length_error&) {
    throw Error("Out of memory while decoding stream data");
  }
}

}  // namespace pdf::filters
