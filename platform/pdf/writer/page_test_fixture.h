#pragma once
// A document in the making for add-page tests: input pages opened through the
// reader from object texts, added to a writer without encryption (so the
// pages' objects are listed from position 4 on), and their written form.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/pdf/object/output_form.h"
#include "platform/pdf/reader/reader.h"
#include "platform/pdf/reader/text_object_source_for_tests.h"
#include "platform/pdf/writer/add_page.h"
#include "platform/pdf/writer/document.h"
#include "platform/pdf/writer/writer_test_fixtures.h"

namespace pdf::writer::testing {

class PageOutput : public ::testing::Test {
 protected:
  // Opens the objects (object 1 the catalog) and adds every page in order;
  // gives each add-page's error text, "" for success.
  std::vector<std::string> add_pages(const pdf::testing::Objects& objects) {
    reader::OpenResult opened = pdf::testing::open_objects(heap, objects);
    EXPECT_TRUE(opened.status.ok()) << opened.status.text();
    std::vector<std::string> texts;
    if (!opened.status.ok()) return texts;
    reader = std::move(opened.reader);
    for (std::int64_t n = 1; n <= reader->page_count().count; ++n) {
      Status status = add_page(document, *reader->page(n).page);
      texts.push_back(status.ok() ? "" : status.text());
    }
    return texts;
  }

  model::Page& page(std::int64_t number) { return *reader->page(number).page; }
  // The output form of what an indirect object holds, as the final write
  // would give it for the objects listed so far.
  static std::string written(const Object* object) {
    if (const auto* indirect = as<IndirectObject>(object)) return output_form(indirect->body);
    if (const auto* stream = as<Stream>(object)) return output_form(stream->dictionary);
    return output_form(object);
  }
  std::string written_page(std::int64_t number) { return written(page(number).page_object); }
  // The list position of the input object of that number, 0 when not listed.
  std::size_t position_of(std::int64_t input_number) const {
    const std::vector<Object*>& objects = document.objects();
    for (std::size_t i = 3; i < objects.size(); ++i) {
      const auto* indirect = as<IndirectObject>(objects[i]);
      const auto* stream = as<Stream>(objects[i]);
      if ((indirect != nullptr && indirect->number == input_number) ||
          (stream != nullptr && stream->number == input_number))
        return i + 1;
    }
    return 0;
  }

  Heap heap;
  FixedClock clock;
  CountingRandom random;
  Document document{heap, clock, random};
  std::unique_ptr<reader::Reader> reader;
};

}  // namespace pdf::writer::testing
