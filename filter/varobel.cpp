// varobel: reads one PDF document on standard input and writes to standard
// output a copy of its pages locked with the standard security handler
// (revision 3, 128-bit RC4): it opens without a password and grants no rights.
// Each failed step is one warning line on standard error.

#include <csignal>
#include <cstdint>
#include <memory>
#include <string>

#include <openssl/crypto.h>

#include "filter/encryption_request.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/crypto.h"
#include "platform/line_logger.h"
#include "platform/pdf/object/heap.h"
#include "platform/pdf/reader/reader.h"
#include "platform/pdf/writer/add_page.h"
#include "platform/pdf/writer/document.h"

int main() {
  // A reader that closes our standard output early must give a failed write
  // we can report, not a silent death by signal.
  std::signal(SIGPIPE, SIG_IGN);
  const platform::LineLogger logger;
  const auto warn = [&logger](const std::string& text) { logger.log("WARN: " + text); };

  platform::StandardInput input;
  std::string read_failure;
  if (!input.read_all(read_failure)) warn(read_failure);

  // The heap, the reader and the document live until the process ends: their
  // millions of small objects are left to the exit instead of being freed one
  // by one after the last byte is written. Static pointers hold them, so that
  // leak checkers see them as in use to the end.
  static pdf::Heap* const heap_to_exit = new pdf::Heap;
  pdf::Heap& heap = *heap_to_exit;
  const platform::SystemClock clock;
  platform::SystemRandomSource random;
  static pdf::writer::Document* const document_to_exit = new pdf::writer::Document(heap, clock, random);
  pdf::writer::Document& document = *document_to_exit;

  {
    varobel::EncryptionRequest request = varobel::make_encryption_request(clock);
    const pdf::Status set_up =
        document.set_up_encryption(request.user_password, request.owner_password, request.permissions);
    OPENSSL_cleanse(request.owner_password.data(), request.owner_password.size());
    if (!set_up.ok()) warn(set_up.text());
  }

  pdf::reader::OpenResult opened = pdf::reader::Reader::open(heap, input.bytes());
  if (!opened.status.ok()) {
    warn(opened.status.text());
    return 1;
  }
  static pdf::reader::Reader* const reader_to_exit = opened.reader.release();
  pdf::reader::Reader& reader = *reader_to_exit;
  if (reader.is_protected()) logger.log("The PDF is already locked (need to unlock first)");

  const pdf::reader::PageCount pages = reader.page_count();
  if (!pages.status.ok()) warn(pages.status.text());
  for (std::int64_t number = 1; number <= pages.count; ++number) {
    const pdf::reader::PageFetch fetched = reader.page(number);
    if (!fetched.status.ok()) {
      warn(fetched.status.text());
      continue;
    }
    const pdf::Status added = pdf::writer::add_page(document, *fetched.page);
    if (!added.ok()) warn(added.text());
    // The output holds what it needs of the page: its record can go, and
    // the writer's objects for the next pages take its room.
    reader.release_pages_through(number);
  }

  platform::StandardOutputSink output;
  const pdf::Status written = document.write(output);
  if (!written.ok()) {
    warn(written.text());
    return 1;
  }
  return 0;
}
