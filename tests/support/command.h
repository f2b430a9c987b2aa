#pragma once
// Running programs from end-to-end tests: the filter under test and the
// independent readers (qpdf, pdftotext, pdftoppm) that check its output.

#include <string>
#include <string_view>

namespace pdf::testing {

struct CommandResult {
  int exit_status = -1;  // -1 when the program did not exit normally
  std::string standard_output;
  std::string standard_error;
  long peak_memory_kib = 0;  // the largest resident set of the command and what it waited for
};

// Runs a shell command with the given bytes on standard input.
CommandResult run_command(const std::string& command, std::string_view standard_input = {});

// A file in a fresh temporary folder that lives until the process ends.
std::string temporary_path(std::string_view name);
void write_file(const std::string& path, std::string_view bytes);
std::string read_file(const std::string& path);

}  // namespace pdf::testing
