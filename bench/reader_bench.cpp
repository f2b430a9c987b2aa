// Opening large inputs: cross-reference loading and lookups by number stay
// linear in the object count, and stream data is never copied, so the
// 200 MB document opens at memory speed.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/pdf/reader/input_file.h"
#include "tests/support/pdf_builder.h"

namespace {

using pdf::testing::PdfBuilder;

// Built once, on first use. It holds 200000 annotation-like objects; n % kObjects + 1 wraps, so
// object 200000 refers back to 1 and every reference resolves. /Size is 200001 because object 0
// also counts.
const std::string& many_objects() {
  static const std::string pdf = [] {
    constexpr int kObjects = 200000;
    PdfBuilder b;
    for (int n = 1; n <= kObjects; ++n)
      b.object(n, "<</Type /Annot /Rect [0 0 10.5 20] /N " + std::to_string(n) + " /Next " +
                      std::to_string(n % kObjects + 1) + " 0 R /T (label)>>");
    return b.build_with_xref_table("<</Size " + std::to_string(kObjects + 1) + ">>");
  }();
  return pdf;
}

const std::string& large_streams() {
  static const std::string pdf = [] {
    constexpr int kStreams = 200;
    const std::string data(1 << 20, 'x');  // 200 streams of 1 MiB each
    PdfBuilder b;
    for (int n = 1; n <= kStreams; ++n) b.stream(n, "<</Length %L>>", data);
    return b.build_with_xref_table("<</Size " + std::to_string(kStreams + 1) + ">>");
  }();
  return pdf;
}

// Packs 200000 objects into object streams of 100 members each, numbered from 200001 upward, for
// 2000 streams. Because 200000 divides evenly by 100, no members are left over after the loop.
const std::string& many_objects_in_streams() {
  static const std::string pdf = [] {
    constexpr int kObjects = 200000;
    constexpr int kPerStream = 100;
    PdfBuilder b;
    std::vector<std::pair<std::int64_t, std::string>> members;
    std::int64_t stream_number = kObjects + 1;
    for (int n = 1; n <= kObjects; ++n) {
      members.emplace_back(n, "<</N " + std::to_string(n) + " /A [1 2 3]>>");
      if (members.size() == kPerStream) {
        b.object_stream(stream_number++, members);
        members.clear();
      }
    }
    // stream_number is now 202001, the first number after the last object stream.
    return b.build_with_xref_stream(stream_number);
  }();
  return pdf;
}

// Each iteration makes a fresh Heap and loads from scratch, so nothing is reused between
// iterations. Every number up to highest is looked up, and the bytes counted are the whole input
// once per iteration.
void open_and_look_up_all(benchmark::State& state, const std::string& pdf, std::int64_t highest) {
  for (auto _ : state) {
    pdf::Heap heap;
    auto file = pdf::reader::InputFile::load(heap, pdf);
    for (std::int64_t n = 1; n <= highest; ++n) benchmark::DoNotOptimize(file->lookup(n));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(pdf.size()));
}

void OpenTwoHundredThousandObjects(benchmark::State& state) { open_and_look_up_all(state, many_objects(), 200000); }
void OpenTwoHundredThousandObjectsInObjectStreams(benchmark::State& state) {
  open_and_look_up_all(state, many_objects_in_streams(), 200000);
}
void OpenTwoHundredMegabytesOfStreams(benchmark::State& state) { open_and_look_up_all(state, large_streams(), 200); }

// Measures loading followed by a top-down rebuild of the same 200000-object input. The lookup of
// the last number makes the timed work use the rebuilt result.
void RebuildTwoHundredThousandObjects(benchmark::State& state) {
  const std::string& pdf = many_objects();
  for (auto _ : state) {
    pdf::Heap heap;
    auto file = pdf::reader::InputFile::load(heap, pdf);
    file->rebuild_top_down();
    benchmark::DoNotOptimize(file->lookup(200000));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(pdf.size()));
}

BENCHMARK(OpenTwoHundredThousandObjects)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenTwoHundredThousandObjectsInObjectStreams)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenTwoHundredMegabytesOfStreams)->Unit(benchmark::kMillisecond);
BENCHMARK(RebuildTwoHundredThousandObjects)->Unit(benchmark::kMillisecond);

}  // namespace
