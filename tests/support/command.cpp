/*
 * Runs a shell command in a child process with its standard streams redirected to files in one
 * per-process temporary folder, then collects the exit status, the child's peak resident memory
 * and both output files. write_file fills standard input before the fork, and read_file collects
 * the outputs after the wait.
 */
#include "tests/support/command.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace pdf::testing {

namespace {

const std::string& temporary_folder() {
  // Created once, on first use, by mkdtemp; a failure throws rather than handing out paths in a
  // folder that does not exist.
  static const std::string folder = [] {
    std::string pattern = "/tmp/varobel-test-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    return pattern;
  }();
  return folder;
}

}  // namespace

std::string temporary_path(std::string_view name) {
  // The counter makes each path unique within the process: the first call with "stdin" gives
  // "<folder>/1-stdin".
  static int counter = 0;
  return temporary_folder() + "/" + std::to_string(++counter) + "-" + std::string(name);
}

void write_file(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

CommandResult run_command(const std::string& command, std::string_view standard_input) {
  const std::string in = temporary_path("stdin");
  const std::string out = temporary_path("stdout");
  const std::string err = temporary_path("stderr");
  write_file(in, standard_input);
  // The parentheses make the redirections apply to the whole command, so "ulimit -v 40000; exec
  // ..." still reads the input file.
  const std::string line = "(" + command + ") < '" + in + "' > '" + out + "' 2> '" + err + "'";
  CommandResult result;
  const pid_t child = fork();
  if (child == 0) {
    execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  struct rusage usage {};
  // A failed fork or wait leaves exit_status at -1 and peak_memory_kib at 0; a child killed by a
  // signal keeps -1 but still reports its memory.
  if (child > 0 && wait4(child, &status, 0, &usage) == child) {
    if (WIFEXITED(status)) result.exit_status = WEXITSTATUS(status);
    result.peak_memory_kib = usage.ru_maxrss;
  }
  result.standard_output = read_file(out);
  result.standard_error = read_file(err);
  return result;
}

}  // namespace pdf::testing
