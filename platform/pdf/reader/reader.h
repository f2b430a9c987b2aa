#pragma once
// The PDF reader as the run uses it: open an input (cross-reference loading,
// the encryption test, then the document structure), ask whether it is
// protected, count its pages and hand out page handles by number.

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/pdf/model/page.h"
#include "platform/pdf/model/read_context.h"
#include "platform/pdf/object/error.h"
#include "platform/pdf/object/heap.h"
#include "platform/pdf/reader/form.h"
#include "platform/pdf/reader/input_security.h"
#include "platform/pdf/reader/object_source.h"
#include "platform/pdf/reader/outline.h"
#include "platform/pdf/reader/resolution_walk.h"

namespace pdf::reader {

class Reader;

struct OpenResult {
  std::unique_ptr<Reader> reader;  // nullptr when the open failed
  Status status;
};

struct PageCount {
  std::int64_t count = 0;
  Status status;
};

struct PageFetch {
  model::Page* page = nullptr;
  Status status;
};

class Reader {
 public:
  // Opens the input held in `input`, which must outlive the reader and every
  // object it hands out. All or nothing: on failure no reader is given.
  static OpenResult open(Heap& heap, std::string_view input);
  // Opens over an object layer that is already loaded.
  static OpenResult open(std::unique_ptr<ObjectSource> source);

  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  // Whether the input carries an encryption dictionary that was accepted.
  bool is_protected() const { return security_.has_value(); }
  PageCount page_count() const;
  // The page at a number counted from 1; the same handle on every call
  // until it is released.
  PageFetch page(std::int64_t number);
  // Frees the records of the pages numbered up to `number`, for a caller that
  // is done with them (the run, once each page is in the output); the page
  // count stays, and page() then fails for those numbers.
  void release_pages_through(std::int64_t number);

  // What the open read, for inspection.
  const std::optional<InputSecurity>& security() const { return security_; }
  Dictionary* catalog() const { return catalog_; }
  IndirectObject* page_tree_root() const { return page_tree_root_; }
  const std::optional<Outline>& outline() const { return outline_; }
  const std::optional<Form>& form() const { return form_; }

 private:
  explicit Reader(std::unique_ptr<ObjectSource> source);
  void load_structure();

  std::unique_ptr<ObjectSource> source_;
  model::ReadContext context_;
  ResolutionWalk walk_;
  std::optional<InputSecurity> security_;
  Dictionary* catalog_ = nullptr;
  IndirectObject* page_tree_root_ = nullptr;
  std::deque<model::Page> pages_;  // from page released_pages_ + 1 on
  std::size_t released_pages_ = 0;
  std::optional<Outline> outline_;
  std::optional<Form> form_;
};

}  // namespace pdf::reader
