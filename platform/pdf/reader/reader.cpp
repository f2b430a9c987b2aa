/*
 * Opens a PDF in stages. First the cross-reference tables are loaded into an InputFile, then a
 * Reader is built over that source and encryption is tested. Only for an unprotected input are the
 * catalog, page tree, outline and form read. Any pdf::Error thrown along the way becomes the
 * OpenResult's Status through status_of, and no reader is returned. Pages sit in a deque whose
 * front is dropped on release. released_pages_ counts the dropped pages so that page numbers keep
 * their meaning.
 */
#include "platform/pdf/reader/reader.h"

#include <string>

#include "platform/pdf/object/output_form.h"
#include "platform/pdf/reader/input_file.h"
#include "platform/pdf/reader/page_tree.h"

namespace pdf::reader {

// context_ is built from *source_ and walk_ from context_, so the declaration order in the header
// must keep source_ before both.
Reader::Reader(std::unique_ptr<ObjectSource> source)
    : source_(std::move(source)), context_(*source_), walk_(context_) {}

OpenResult Reader::open(Heap& heap, std::string_view input) {
  std::unique_ptr<InputFile> file;
  const Status loaded = status_of([&] { file = InputFile::load(heap, input); });
  if (!loaded.ok()) return OpenResult{nullptr, loaded};
  // The file is kept by reference before ownership moves into the reader, so its lookups can still
  // be closed after the open.
  InputFile& opened_file = *file;
  OpenResult result = open(std::move(file));
  // Nothing is looked up after the open: the room of its tables is the writer's.
  if (result.reader != nullptr) opened_file.close_lookups();
  return result;
}

OpenResult Reader::open(std::unique_ptr<ObjectSource> source) {
  std::unique_ptr<Reader> reader;
  const Status opened = status_of([&] {
    // new is used because the constructor is private.
    reader.reset(new Reader(std::move(source)));
    reader->security_ = test_encryption(*reader->source_);
    // A protected input is handed out without its structure: it is never
    // decrypted, so nothing of it can be read.
    if (!reader->is_protected()) reader->load_structure();
  });
  if (!opened.ok()) return OpenResult{nullptr, opened};
  return OpenResult{std::move(reader), Status::success()};
}

void Reader::load_structure() {
  Dictionary* trailer = source_->trailer();
  Object* root_entry = trailer != nullptr ? trailer->get("Root") : nullptr;
  if (!is(root_entry, Kind::reference)) throw Error("Invalid Root (trailer: " + text_form(trailer) + ")");
  auto* catalog_object = as<IndirectObject>(context_.follow(root_entry));
  if (catalog_object == nullptr) throw Error("Missing catalog");
  catalog_ = as<Dictionary>(catalog_object->body);
  if (catalog_ == nullptr) throw Error("Invalid catalog");

  Object* pages_entry = catalog_->get("Pages");
  if (!is(pages_entry, Kind::reference)) throw Error("Pages in catalog should be a reference");
  page_tree_root_ = as<IndirectObject>(context_.follow(pages_entry));
  if (page_tree_root_ == nullptr || !is(page_tree_root_->body, Kind::dictionary)) throw Error("Pages object invalid");
  // The root's Count is checked but not trusted: the count is that of the leaves.
  if (!is(static_cast<Dictionary*>(page_tree_root_->body)->get("Count"), Kind::integer))
    throw Error("Pages count invalid");

  // The page tree, outline and form share walk_, so anything one of them walked keeps its mark and
  // is not walked again by the next.
  read_page_tree(context_, walk_, page_tree_root_, pages_);
  outline_ = read_outline(context_, walk_, *catalog_);
  form_ = read_form(context_, walk_, *catalog_);
}

PageCount Reader::page_count() const {
  if (is_protected()) return PageCount{0, Status::failure("File need to be decrypted first")};
  // The count is released plus remaining. With 3 pages and 2 released, it is 2 + 1 = 3.
  return PageCount{static_cast<std::int64_t>(released_pages_ + pages_.size()), Status::success()};
}

PageFetch Reader::page(std::int64_t number) {
  if (is_protected()) return PageFetch{nullptr, Status::failure("File needs to be decrypted first")};
  if (number < 1) return PageFetch{nullptr, Status::failure("Invalid page number (pages are numbered from 1)")};
  // number has already been checked to be at least 1, so the unsigned cast cannot wrap.
  if (static_cast<std::uint64_t>(number) > released_pages_ + pages_.size())
    return PageFetch{nullptr, Status::failure("Invalid page number (page count too short)")};
  const auto index = static_cast<std::size_t>(number - 1);
  if (index < released_pages_) return PageFetch{nullptr, Status::failure("Page record already released")};
  // With 2 released and number 3, index is 2 and the handle is pages_[0].
  return PageFetch{&pages_[index - released_pages_], Status::success()};
}

void Reader::release_pages_through(std::int64_t number) {
  // The loop stops once the deque is empty, so a number past the count releases only what is left.
  // A number at or below released_pages_ does nothing.
  while (!pages_.empty() && number > 0 && released_pages_ < static_cast<std::uint64_t>(number)) {
    pages_.pop_front();
    ++released_pages_;
  }
}

}  // namespace pdf::reader
