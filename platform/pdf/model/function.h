#pragma once
// Function records: the tint transforms of Separation and DeviceN colour
// spaces (and the sub-functions of a stitching function), checked when the
// input is opened and written back in their normal form. Never evaluated.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/pdf/model/calculator.h"
#include "platform/pdf/object/object.h"

namespace pdf::model {

struct Function {
  std::int64_t type = 0;  // FunctionType: 0 sampled, 2 exponential, 3 stitching, 4 calculator
  // How deeply functions nest from this one down: 1 for all but stitching.
  std::uint8_t height = 1;
  std::vector<double> domain;
  std::optional<std::vector<double>> range;  // always there for type 0

  // Type 0.
  std::vector<std::int64_t> size;
  std::int64_t bits_per_sample = 0;
  std::int64_t order = 1;
  std::optional<std::vector<double>> decode;
  // Types 0 (optional) and 3 (always there).
  std::optional<std::vector<double>> encode;

  // Type 2.
  std::optional<std::vector<double>> c0;
  std::optional<std::vector<double>> c1;
  double n = 0;

  // Type 3.
  std::vector<Function*> functions;
  std::vector<double> bounds;

  // Types 0 and 4: the input's stream, and its decoded samples or program
  // bytes, which the output carries unfiltered in place of the stored data.
  Stream* stream = nullptr;
  std::string decoded;
  CalculatorProgram program;  // type 4

  // Types 2 and 3: the indirect object that held the dictionary, or nullptr.
  IndirectObject* containing_object = nullptr;

  // The writer's new dictionary, made at the first writing: a function named
  // from thousands of pages is rebuilt once.
  Dictionary* written = nullptr;
};

// Stitching functions nest at most this deep (a tint transform counts as 1).
inline constexpr int kFunctionNestingLimit = 32;

}  // namespace pdf::model
