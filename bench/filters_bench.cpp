// Stream decoding speed: FlateDecode against plain zlib inflate on the same
// data (the decoder should cost no more than the inflate it wraps), and the
// throughput of the LZW and ASCII85 decoders of our own.

#include <benchmark/benchmark.h>
#include <zlib.h>

#include "platform/pdf/filters/ascii85.h"
#include "platform/pdf/filters/filter_test_support.h"
#include "platform/pdf/filters/lzw.h"
#include "platform/pdf/filters/stream_decoding.h"

namespace {

using namespace pdf::filters;

// Object-stream-like text, compressed about 4:1 by zlib.
const std::string& plain() {
  static const std::string text = fixtures::sample_text(8 << 20);
  return text;
}

const std::string& deflated() {
  static const std::string data = fixtures::zlib_compress(plain());
  return data;
}

void BM_FlateDecodeStream(benchmark::State& state) {
  fixtures::StreamBuilder builder;
  pdf::Stream* stream = builder.stream(deflated(), {{"Filter", builder.name("FlateDecode")}});
  for (auto _ : state) {
    std::string decoded = decode_stream(*stream);
    benchmark::DoNotOptimize(decoded.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * plain().size()));
}
BENCHMARK(BM_FlateDecodeStream)->Unit(benchmark::kMillisecond);

// The baseline: zlib's one-call inflate into a buffer of the known size.
void BM_ZlibUncompress(benchmark::State& state) {
  std::string out(plain().size(), '\0');
  for (auto _ : state) {
    uLongf size = static_cast<uLongf>(out.size());
    uncompress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(deflated().data()),
               static_cast<uLong>(deflated().size()));
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * plain().size()));
}
BENCHMARK(BM_ZlibUncompress)->Unit(benchmark::kMillisecond);

void BM_LzwDecode(benchmark::State& state) {
  const std::string encoded = fixtures::LzwEncoder(true, true).encode(plain().substr(0, 2 << 20));
  for (auto _ : state) {
    std::string decoded = decode_lzw(encoded, true);
    benchmark::DoNotOptimize(decoded.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * (2 << 20)));
}
BENCHMARK(BM_LzwDecode)->Unit(benchmark::kMillisecond);

void BM_Ascii85Decode(benchmark::State& state) {
  const std::string encoded = fixtures::ascii85_encode(deflated());
  for (auto _ : state) {
    std::string decoded = decode_ascii85(encoded);
    benchmark::DoNotOptimize(decoded.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * encoded.size()));
}
BENCHMARK(BM_Ascii85Decode)->Unit(benchmark::kMillisecond);

}  // namespace
