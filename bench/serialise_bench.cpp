// Serialising grows linearly: with the number of objects in the document, and
// with the number of keys in one dictionary (get, set, remove and output form).

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/crypto.h"
#include "platform/pdf/object/heap.h"
#include "platform/pdf/object/output_form.h"
#include "platform/pdf/writer/document.h"
#include "bench/writer_bench_support.h"

namespace {

using bench::EpochClock;
using bench::NullSink;

// A document of n small objects, each a dictionary with a name, a number,
// strings (one, or four as in an annotation with its text, title, date and
// name) and a reference to its predecessor; encrypted or not.
void write_small_objects(benchmark::State& state, bool encrypted, int strings = 1) {
  pdf::Heap heap;
  EpochClock clock;
  platform::SystemRandomSource random;
  pdf::writer::Document document(heap, clock, random);
  if (encrypted && !document.set_up_encryption("", "owner", {}).ok()) state.SkipWithError("set-up failed");
  pdf::Object* previous = document.catalog();
  for (std::int64_t i = 0; i < state.range(0); ++i) {
    pdf::Dictionary* body = heap.dictionary();
    body->set("Type", heap.name("Annot"));
    body->set("N", heap.integer(i));
    body->set("T", heap.string("label"));
    if (strings > 1) {
      body->set("Contents", heap.string("A remark on the paragraph above"));
      body->set("M", heap.string("D:20260714193000Z"));
      body->set("NM", heap.string("annotation-name"));
    }
    body->set("Prev", previous);
    previous = heap.indirect(i, 0, body);
    document.append(previous);
  }
  NullSink sink;
  for (auto _ : state) {
    if (!document.write(sink).ok()) state.SkipWithError("write failed");
  }
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(static_cast<std::int64_t>(sink.total));
}

void BM_WriteSmallObjects(benchmark::State& state) { write_small_objects(state, false); }
void BM_WriteSmallObjectsEncrypted(benchmark::State& state) { write_small_objects(state, true); }
void BM_WriteAnnotationsEncrypted(benchmark::State& state) { write_small_objects(state, true, 4); }
BENCHMARK(BM_WriteSmallObjects)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_WriteSmallObjectsEncrypted)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_WriteAnnotationsEncrypted)->Arg(100000)->Unit(benchmark::kMillisecond);

// Builds a dictionary of n keys, reads every key, removes half, sets a
// quarter again and writes its output form.
void BM_LargeDictionary(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  std::vector<std::string> keys;
  for (std::size_t i = 0; i < n; ++i) keys.push_back("Key" + std::to_string(i));
  pdf::Heap heap;
  pdf::Integer* value = heap.integer(1);
  std::string out;
  for (auto _ : state) {
    pdf::Dictionary* dictionary = heap.dictionary();
    for (const auto& key : keys) dictionary->set(key, value);
    for (const auto& key : keys) benchmark::DoNotOptimize(dictionary->get(key));
    for (std::size_t i = 0; i < n; i += 2) dictionary->remove(keys[i]);
    for (std::size_t i = 0; i < n; i += 4) dictionary->set(keys[i], value);
    out.clear();
    pdf::append_output_form(dictionary, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LargeDictionary)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
