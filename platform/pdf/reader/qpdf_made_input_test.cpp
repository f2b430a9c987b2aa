// Files that qpdf rewrites from one fixture (object streams, linearized, QDF)
// must give the same object graph as the fixture itself.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/pdf/reader/input_file.h"
#include "tests/support/pdf_builder.h"

namespace pdf::reader {
namespace {

using pdf::testing::PdfBuilder;

// The fixture covers every value kind the graph comparison checks: a name-tree destination, a real
// MediaBox, a Contents array, an escaped name and string, and a stream dictionary holding true,
// false, null, a real and a hex string.
std::string fixture() {
  PdfBuilder b;
  b.object(1, "<</Type /Catalog /Pages 2 0 R /Names <</Dests <</Names [(a) [3 0 R /Fit]]>>>>>>");
  b.object(2, "<</Type /Pages /Kids [3 0 R 4 0 R] /Count 2>>");  // nothing inherited: linearizing moves it
  b.object(3, "<</Type /Page /Parent 2 0 R /MediaBox [0 0 612.5 792] /Contents 5 0 R /Resources <</Font <</F1 6 0 R>>>>>>");
  b.object(4, "<</Type /Page /Parent 2 0 R /Contents [5 0 R 7 0 R] /Rotate 90 /A#20B (x\\(y\\)\\\\z)>>");
  b.stream(5, "<</Length %L>>", "BT /F1 12 Tf 72 712 Td (Hello) Tj ET\n");
  b.object(6, "<</Type /Font /Subtype /Type1 /BaseFont /Helvetica>>");
  b.stream(7, "<</Length %L /Extra [true false null -0.25 <00ff>]>>", "0 0 m 10 10 l S\n");
  return b.build_with_xref_table("<</Size 8 /Root 1 0 R>>");
}

// The process id in the name keeps test processes that run at the same time from sharing files.
std::string temporary_path(const std::string& name) {
  const char* dir = std::getenv("TMPDIR");
  return std::string(dir ? dir : "/tmp") + "/varobel_reader_" + std::to_string(::getpid()) + "_" + name;
}

// Runs qpdf with the options over the fixture; empty when it cannot.
std::string rewrite_with_qpdf(const std::string& pdf, const std::string& options) {
  // Output is read only when qpdf exits with status 0, and both files are removed either way. An
  // empty result therefore means the rewrite failed, which the test asserts against.
  std::string in = temporary_path("in.pdf"), out = temporary_path("out.pdf");
  std::ofstream(in, std::ios::binary) << pdf;
  std::string command = "qpdf " + options + " " + in + " " + out + " >/dev/null 2>&1";
  int status = std::system(command.c_str());
  std::ostringstream bytes;
  if (status == 0) bytes << std::ifstream(out, std::ios::binary).rdbuf();
  std::remove(in.c_str());
  std::remove(out.c_str());
  return bytes.str();
}

// Compares the graphs reachable from two objects, following references
// through each file; reports the first difference.
void expect_same_graph(InputFile& a_file, Object* a_root, InputFile& b_file, Object* b_root) {
  // The comparison works through pairs pending on a stack instead of recursing. The seen set makes
  // loops such as Parent and Kids end.
  std::vector<std::pair<Object*, Object*>> pending{{a_root, b_root}};
  std::set<std::pair<Object*, Object*>> seen;
  // A reference is looked up in its own file, then an indirect object is unwrapped to its body.
  // Direct values pass through unchanged.
  auto follow = [](InputFile& file, Object* value) {
    if (auto* reference = as<Reference>(value)) value = file.lookup(reference->number);
    if (auto* indirect = as<IndirectObject>(value)) value = indirect->body;
    return value;
  };
  while (!pending.empty()) {
    auto [a, b] = pending.back();
    pending.pop_back();
    a = follow(a_file, a);
    b = follow(b_file, b);
    // Pairs are recorded after following, so two bodies reached through different references are
    // compared only once.
    if (!seen.insert({a, b}).second) continue;
    // A lookup that yields null on either side ends the comparison.
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->kind(), b->kind());
    switch (a->kind()) {
      case Kind::boolean: EXPECT_EQ(as<Boolean>(a)->value, as<Boolean>(b)->value); break;
      case Kind::integer: EXPECT_EQ(as<Integer>(a)->value, as<Integer>(b)->value); break;
      // Reals are compared within 1e-9 rather than exactly.
      case Kind::real: EXPECT_NEAR(as<Real>(a)->value, as<Real>(b)->value, 1e-9); break;
      case Kind::string: EXPECT_EQ(as<String>(a)->bytes, as<String>(b)->bytes); break;
      case Kind::name: EXPECT_EQ(as<Name>(a)->bytes, as<Name>(b)->bytes); break;
      case Kind::array:
        ASSERT_EQ(as<Array>(a)->elements.size(), as<Array>(b)->elements.size());
        for (std::size_t i = 0; i < as<Array>(a)->elements.size(); ++i)
          pending.emplace_back(as<Array>(a)->elements[i], as<Array>(b)->elements[i]);
        break;
      case Kind::dictionary:
        // Only a's keys are checked, so keys that b has beyond a do not count as differences.
        for (const auto& entry : *as<Dictionary>(a)) {
          if (entry.key == "Length") continue;  // qpdf may write it as another kind
          Object* other = as<Dictionary>(b)->get(entry.key);
          EXPECT_NE(other, nullptr) << entry.key;
          if (other) pending.emplace_back(entry.value, other);
        }
        break;
      case Kind::stream:
        EXPECT_EQ(as<Stream>(a_file.lookup(as<Stream>(a)->number))->data.size(), as<Stream>(a)->data.size());
        // Stream contents are compared after each file decodes its own, so streams with different
        // filters can still match.
        EXPECT_EQ(b_file.decode(*as<Stream>(b)), a_file.decode(*as<Stream>(a)));
        pending.emplace_back(as<Stream>(a)->dictionary, as<Stream>(b)->dictionary);
        break;
      default: break;
    }
  }
}

TEST(QpdfMadeInput, OpensWithTheSameObjectsAsTheOriginal) {
  // Without qpdf the test is skipped rather than failed.
  if (std::system("qpdf --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "qpdf is not installed";
  const std::string original = fixture();
  Heap heap;
  auto source = InputFile::load(heap, original);
  // Each option set rewrites the original fixture, and the copy's graph from its trailer Root must
  // match the original's.
  for (std::string options : {"--object-streams=generate", "--linearize", "--qdf", "--object-streams=generate --linearize"}) {
    SCOPED_TRACE(options);
    const std::string rewritten = rewrite_with_qpdf(original, options);
    ASSERT_FALSE(rewritten.empty());
    auto copy = InputFile::load(heap, rewritten);
    // For the object-stream options, at least one xref entry must lie in an object stream, so that
    // reading path is exercised.
    if (options.find("generate") != std::string::npos) {
      bool in_object_stream = false;
      for (const auto& [number, entry] : copy->xref_map().entries())
        in_object_stream = in_object_stream || entry.kind == XrefEntry::Kind::in_object_stream;
      EXPECT_TRUE(in_object_stream);
    }
    expect_same_graph(*source, source->trailer()->get("Root"), *copy, copy->trailer()->get("Root"));
  }
}

}  // namespace
}  // namespace pdf::reader
