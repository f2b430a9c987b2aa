#pragma once
// Every failure of the reader and the writer is one fixed text. Inside an
// operation a failed check throws pdf::Error; each operation the run calls
// catches it at its boundary and hands it back as a Status.

#include <exception>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>

namespace pdf {

class Error : public std::exception {
 public:
  explicit Error(std::string text) : text_(std::move(text)) {}
  const std::string& text() const noexcept { return text_; }
  const char* what() const noexcept override { return text_.c_str(); }

 private:
  std::string text_;
};

// What an operation the run calls hands back when memory runs out (also for a
// container asked to grow beyond its limit), so that a huge input is one
// warning line and never an abort.
inline constexpr const char* out_of_memory_text = "Out of memory";

// The result of an operation that can fail: success, or the one error text.
class Status {
 public:
  Status() = default;
  static Status success() { return Status(); }
  static Status failure(std::string text) { return Status(std::move(text), false); }
  bool ok() const noexcept { return ok_; }
  const std::string& text() const noexcept { return text_; }

 private:
  Status(std::string text, bool ok) : text_(std::move(text)), ok_(ok) {}
  std::string text_;
  bool ok_ = true;
};

// Runs one step of an operation the run calls and hands back how it ended:
// its pdf::Error, or a failure to allocate, as a failure; otherwise success.
template <class Step>
Status status_of(Step&& step) {
  try {
    step();
    return Status::success();
  } catch (const Error& error) {
    return Status::failure(error.text());
  } catch (const std::bad_alloc&) {
    return Status::failure(out_of_memory_text);
  } catch (const std::length_error&) {
    return Status::failure(out_of_memory_text);
  }
}

}  // namespace pdf
