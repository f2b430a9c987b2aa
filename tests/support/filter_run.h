#pragma once
// The built filter as the end-to-end tests run it.

#include <string>
#include <string_view>

#include "tests/support/command.h"

namespace pdf::testing {

inline const std::string filter_path = VAROBEL_BINARY;

// Locks the input with the filter. The shell execs it, so that the child's
// peak memory is the filter's own.
inline CommandResult lock(std::string_view input) { return run_command("exec '" + filter_path + "'", input); }

}  // namespace pdf::testing
