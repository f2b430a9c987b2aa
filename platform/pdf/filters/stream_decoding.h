#pragma once
// Stream decoding: a stream's stored bytes through the filters its dictionary
// names. The reader decodes only what it reads itself (cross-reference and
// object streams, ICC profiles, lookup tables, function samples); everything
// else is written as stored.

#include <string>

#include "platform/pdf/object/object.h"

namespace pdf::filters {

// The decoded bytes of `stream`, by its Filter and DecodeParms (looked up in
// the dictionary as it stands: a reference is a value of the wrong kind,
// indirect objects are unwrapped where noted).
//
// - Filter absent, null or an empty array: the stored bytes.
// - A name, or a one-element array of one: FlateDecode, LZWDecode,
//   ASCIIHexDecode, ASCII85Decode (also A85), RunLengthDecode or DCTDecode.
// - An array of two or more: a chain of FlateDecode, LZWDecode,
//   ASCIIHexDecode, ASCII85Decode and DCTDecode, applied in order; DecodeParms
//   is then a dictionary for every stage or an array with one entry a stage.
//
// The decoders and their parameters are chosen first (a DCTDecode stage reads
// its JPEG header then), so a refused filter or parameter fails before any
// decoding. Throws pdf::Error with the failing step's text; decoded data
// beyond max_decoded_size (output_limit.h) and a failed allocation are
// errors too. The stored bytes are never changed.
std::string decode_stream(const Stream& stream);

}  // namespace pdf::filters
