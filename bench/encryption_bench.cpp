// Stream encryption through the writer against raw RC4 over the same bytes in
// the same run: the writer's share (framing, buffering, object keys) should
// stay under a tenth of the cipher's own cost.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/crypto.h"
#include "platform/pdf/object/heap.h"
#include "platform/pdf/writer/document.h"
#include "bench/writer_bench_support.h"
#include "platform/pdf/writer/object_writer.h"

namespace {

constexpr std::size_t stream_size = 1 << 20;  // 1 MiB each

using bench::EpochClock;
using bench::NullSink;

const std::string& stream_data() {
  static const std::string data = [] {
    std::string bytes(stream_size, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 131 + (i >> 9));
    return bytes;
  }();
  return data;
}

void BM_WriterStreamEncryption(benchmark::State& state) {
  pdf::Heap heap;
  EpochClock clock;
  platform::SystemRandomSource random;
  pdf::writer::Document document(heap, clock, random);
  if (!document.set_up_encryption("", "owner", {}).ok()) state.SkipWithError("set-up failed");
  for (std::int64_t i = 0; i < state.range(0); ++i) {
    document.append(heap.stream(i, 0, heap.dictionary(), stream_data()));
  }
  NullSink sink;
  for (auto _ : state) {
    if (!document.write(sink).ok()) state.SkipWithError("write failed");
  }
  // Each stream should cost a write per block and one for the frames before it.
  state.counters["sink writes"] = static_cast<double>(sink.writes) / static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0) *
                          static_cast<std::int64_t>(stream_size));
}

// The same bytes, one fresh cipher per stream, into a block of the writer's size.
void BM_RawRc4(benchmark::State& state) {
  constexpr std::size_t block_size = pdf::writer::ObjectWriter::block_size;
  const auto block = std::make_unique_for_overwrite<char[]>(block_size);
  const std::string& data = stream_data();
  for (auto _ : state) {
    for (std::int64_t i = 0; i < state.range(0); ++i) {
      platform::Rc4 cipher("0123456789abcdef");
      for (std::size_t at = 0; at < data.size(); at += block_size) {
        cipher.process(data.data() + at, std::min(block_size, data.size() - at), block.get());
        benchmark::DoNotOptimize(block.get());
      }
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0) *
                          static_cast<std::int64_t>(stream_size));
}

BENCHMARK(BM_WriterStreamEncryption)->Arg(64)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawRc4)->Arg(64)->Unit(benchmark::kMillisecond);

}  // namespace
