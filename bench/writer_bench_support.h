#pragma once
// What the writer benchmarks hand the document: a clock that always reads the
// epoch and a sink that only counts, so that the measure is the writer's own.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

#include "platform/byte_sink.h"
#include "platform/clock.h"

namespace bench {

class NullSink final : public platform::ByteSink {
 public:
  bool write(const char* bytes, std::size_t size, std::string&) override {
    benchmark::DoNotOptimize(bytes);
    total += size;
    ++writes;
    return true;
  }
  std::size_t total = 0;
  std::size_t writes = 0;
};

class EpochClock final : public platform::Clock {
 public:
  platform::ClockReading now() const override { return {}; }
};

}  // namespace bench
