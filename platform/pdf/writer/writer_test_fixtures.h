#pragma once
// Stand-ins for the writer's platform facilities in tests: a clock that always
// reads the same, random sources that repeat or fail, sinks that keep or
// refuse bytes, and a way to hand our output to qpdf as an independent check.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>

#include "platform/byte_sink.h"
#include "platform/clock.h"
#include "platform/crypto.h"

namespace pdf::writer::fixtures {

// Thursday, 7 March 2024, 09:05:01 CET.
inline platform::ClockReading thursday_morning() {
  platform::ClockReading r;
  r.year = 2024;
  r.month = 3;
  r.day = 7;
  r.hour = 9;
  r.minute = 5;
  r.second = 1;
  r.nanosecond = 123456700;
  r.weekday = 4;
  r.utc_offset_seconds = 3600;
  r.zone_abbreviation = "CET";
  return r;
}

class FixedClock final : public platform::Clock {
 public:
  explicit FixedClock(platform::ClockReading reading = thursday_morning()) : reading_(std::move(reading)) {}
  platform::ClockReading now() const override {
    ++reads;
    return reading_;
  }
  mutable int reads = 0;

 private:
  platform::ClockReading reading_;
};

// Gives 0, 1, 2, ... from the start of every fill; fails the fills whose
// number (from 1) is in the mask's bits.
class CountingRandom final : public platform::RandomSource {
 public:
  explicit CountingRandom(unsigned failing_fills = 0) : failing_fills_(failing_fills) {}
  bool fill(unsigned char* bytes, std::size_t size) override {
    ++fills;
    if (failing_fills_ & (1u << fills)) return false;
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(i);
    return true;
  }
  unsigned fills = 0;

 private:
  unsigned failing_fills_;
};

// Keeps every byte and the size of each write.
class StringSink final : public platform::ByteSink {
 public:
  bool write(const char* data, std::size_t size, std::string&) override {
    bytes.append(data, size);
    sizes.push_back(size);
    return true;
  }
  std::string bytes;
  std::vector<std::size_t> sizes;
};

// Takes whole writes until its limit is reached, then refuses every write.
class FailingSink final : public platform::ByteSink {
 public:
  explicit FailingSink(std::size_t limit) : limit_(limit) {}
  bool write(const char* data, std::size_t size, std::string& failure) override {
    if (refused > 0 || bytes.size() + size > limit_) {
      ++refused;
      failure = "write /dev/stdout: No space left on device";
      return false;
    }
    bytes.append(data, size);
    return true;
  }
  std::string bytes;
  int refused = 0;

 private:
  std::size_t limit_;
};

// A file of our output for qpdf to read; removed when the test ends.
class PdfFile {
 public:
  explicit PdfFile(const std::string& bytes) {
    char name[] = "/tmp/varobel-writer-XXXXXX";
    const int fd = mkstemp(name);
    if (fd >= 0) close(fd);
    path_ = name;
    std::ofstream(path_, std::ios::binary) << bytes;
  }
  ~PdfFile() { std::filesystem::remove(path_); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

struct CommandResult {
  int status = -1;
  std::string output;  // standard output and standard error together
};

inline CommandResult run_qpdf(const std::string& arguments) {
  CommandResult result;
  if (std::system("command -v qpdf >/dev/null 2>&1") != 0) {
    ADD_FAILURE() << "qpdf is not installed; scripts/install-dependencies.sh installs it";
    return result;
  }
  FILE* pipe = popen(("qpdf " + arguments + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return result;
  std::array<char, 4096> chunk;
  std::size_t got = 0;
  while ((got = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0) result.output.append(chunk.data(), got);
  const int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace pdf::writer::fixtures

// The page tests' fixtures live in pdf::writer::testing and use these by their short names.
namespace pdf::writer::testing {
using fixtures::CountingRandom;
using fixtures::FailingSink;
using fixtures::FixedClock;
using fixtures::StringSink;
}  // namespace pdf::writer::testing
