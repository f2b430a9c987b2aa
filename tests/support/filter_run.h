#pragma once
// The built filter as the end-to-end tests run it.

#include <string>
#include <string_view>
#include <vector>

#include "tests/support/command.h"

namespace pdf::testing {

inline const std::string filter_path = VAROBEL_BINARY;

// Locks the input with the filter. The shell execs it, so that the child's
// peak memory is the filter's own.
inline CommandResult lock(std::string_view input) { return run_command("exec '" + filter_path + "'", input); }

// The messages of standard error: each line is "YYYY/MM/DD HH:MM:SS " and
// the message; a line in another form is kept whole, so a comparison fails.
inline std::vector<std::string> messages(const std::string& standard_error) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < standard_error.size()) {
    std::size_t end = standard_error.find('\n', start);
    if (end == std::string::npos) end = standard_error.size();
    const std::string line = standard_error.substr(start, end - start);
    const bool dated = line.size() >= 20 && line[4] == '/' && line[7] == '/' && line[10] == ' ' &&
                       line[13] == ':' && line[16] == ':' && line[19] == ' ';
    lines.push_back(dated ? line.substr(20) : line);
    start = end + 1;
  }
  return lines;
}

}  // namespace pdf::testing
