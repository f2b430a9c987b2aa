// Real documents made by other programs (tests/documents, with their recipe)
// open, and count as many pages as qpdf counts.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/pdf/reader/reader.h"

namespace pdf::reader {
namespace {

namespace fs = std::filesystem;

// Found through this source file's own path (__FILE__), so the documents must be present where the
// sources were compiled.
const fs::path kDocuments = fs::path(__FILE__).parent_path() / "../../../tests/documents";

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A missing or unreadable file gives an empty string, which the test treats as a failure.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// qpdf's page count, or -1 when qpdf cannot be run.
std::int64_t qpdf_page_count(const fs::path& path) {
  // Standard error is discarded, so an absent qpdf only shows up as no number on the pipe.
  const std::string command = "qpdf --show-npages '" + path.string() + "' 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return -1;
  long long count = -1;
  // When qpdf prints no integer, fscanf matches nothing and the result falls back to -1.
  if (std::fscanf(pipe, "%lld", &count) != 1) count = -1;
  pclose(pipe);
  return count;
}

// Each document must open, match the page count in this table, match qpdf's count when qpdf runs,
// and load every page from 1 to that count.
TEST(RealDocuments, OpenWithQpdfsPageCount) {
  const std::pair<const char*, std::int64_t> documents[] = {
      {"mutool-annotations.pdf", 3},    {"qpdf-object-streams.pdf", 3},       {"ghostscript.pdf", 4},
      {"cairo.pdf", 3},                 {"pdftex-colour-spaces.pdf", 2},      {"ghostscript-colour-spaces.pdf", 2},
      {"ghostscript-of-pdftex.pdf", 2}};
  for (const auto& [name, pages] : documents) {
    const fs::path path = kDocuments / name;
    const std::string bytes = read_file(path);
    ASSERT_FALSE(bytes.empty()) << path;
    Heap heap;
    OpenResult result = Reader::open(heap, bytes);
    ASSERT_TRUE(result.status.ok()) << name << ": " << result.status.text();
    const PageCount count = result.reader->page_count();
    ASSERT_TRUE(count.status.ok());
    EXPECT_EQ(count.count, pages) << name;
    const std::int64_t by_qpdf = qpdf_page_count(path);
    // qpdf is compared only when it gave a count, so the test still passes where qpdf is not
    // installed.
    if (by_qpdf >= 0) {
      EXPECT_EQ(count.count, by_qpdf) << name;
    }
    for (std::int64_t n = 1; n <= count.count; ++n) EXPECT_TRUE(result.reader->page(n).status.ok()) << name;
  }
}

TEST(RealDocuments, AnnotationsFormAndOutlineAsMuPdfWroteThem) {
  // Both documents must give the same annotations, form and outline.
  for (const char* name : {"mutool-annotations.pdf", "qpdf-object-streams.pdf"}) {
    Heap heap;
    const std::string bytes = read_file(kDocuments / name);
    OpenResult result = Reader::open(heap, bytes);
    ASSERT_TRUE(result.status.ok()) << name << ": " << result.status.text();
    Reader& reader = *result.reader;

    const auto& first = *reader.page(1).page->annotations;
    const model::Annotation* text = nullptr;
    // Keeps the last Text annotation of page 1, or nullptr when there is none.
    for (const model::Annotation* a : first)
      if (a->subtype && a->subtype->subtype == model::AnnotationSubtype::Text) text = a;
    ASSERT_NE(text, nullptr) << name;
    ASSERT_NE(text->subtype->markup->Popup, nullptr) << name;
    EXPECT_EQ(reader.page(2).page->Rotate, 90) << name;

    ASSERT_TRUE(reader.form()) << name;
    ASSERT_EQ(reader.form()->fields->size(), 1u) << name;
    const model::Annotation* widget = (*reader.form()->fields)[0]->widget;
    ASSERT_NE(widget, nullptr) << name;
    bool on_page_two = false;
    // Compares pointers: the widget on page 2 must be the very Annotation that the form field
    // holds, not a copy.
    for (const model::Annotation* a : *reader.page(2).page->annotations) on_page_two |= a == widget;
    EXPECT_TRUE(on_page_two) << "the page's widget is the form's, " << name;
    // read_field pointed the widget's Parent at the field's new container in place of the input's
    // field object.
    EXPECT_EQ(*widget->subtype->own_field("Parent"), (*reader.form()->fields)[0]->container) << name;

    ASSERT_TRUE(reader.outline()) << name;
    EXPECT_EQ(reader.outline()->nodes.size(), 3u) << name;
  }
}

TEST(RealDocuments, GhostscriptOutlineAndLink) {
  Heap heap;
  const std::string bytes = read_file(kDocuments / "ghostscript.pdf");
  OpenResult result = Reader::open(heap, bytes);
  ASSERT_TRUE(result.status.ok()) << result.status.text();
  // The first child of the outline's first node.
  const OutlineNode* part_one = result.reader->outline()->nodes.front().first;
  ASSERT_NE(part_one, nullptr);
  EXPECT_EQ(part_one->title->bytes, "Part one");
  ASSERT_NE(part_one->first, nullptr);
  EXPECT_EQ(part_one->last->title->bytes, "Page three");
  EXPECT_EQ(part_one->next->title->bytes, "Part two");
  const auto& annotations = *result.reader->page(1).page->annotations;
  ASSERT_EQ(annotations.size(), 2u);
  // Annotations keep the order of the page's Annots array.
  EXPECT_EQ(annotations[0]->subtype->subtype, model::AnnotationSubtype::Link);
  EXPECT_EQ(annotations[1]->subtype->subtype, model::AnnotationSubtype::Text);
}

}  // namespace
}  // namespace pdf::reader
