// Hostile inputs through the whole filter: each ends with its outcome, within
// bounded memory, without exhausting the stack.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdio>
#include <string>

#include "tests/support/command.h"
#include "tests/support/filter_run.h"
#include "tests/support/pdf_builder.h"

namespace {

using pdf::testing::CommandResult;
using pdf::testing::filter_path;
using pdf::testing::lock;
using pdf::testing::PdfBuilder;
using pdf::testing::run_command;
using ::testing::HasSubstr;
using ::testing::StartsWith;


// A million in the optimised build; a tenth of it under the sanitizers, whose
// bookkeeping makes each object cost a hundred times more.
#ifdef VAROBEL_SANITIZED
constexpr int a_million = 100000;
#else
constexpr int a_million = 1000000;
#endif

// Memory beyond the input that any of these inputs may cost, with room for the
// sanitizers' own bookkeeping.
constexpr long memory_bound_kib = 1024 * 1024;

// A one-page document whose page refers, under /X, to object 4.
PdfBuilder page_with_extra() {
  PdfBuilder b;
  b.object(1, "<</Type /Catalog /Pages 2 0 R>>");
  b.object(2, "<</Type /Pages /Kids [3 0 R] /Count 1>>");
  b.object(3, "<</Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] /X 4 0 R>>");
  return b;
}

std::string deflated(const std::string& data) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::string out(size, '\0');
  compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
            static_cast<uLong>(data.size()), 9);
  out.resize(size);
  return out;
}

void expect_refused(const CommandResult& run) {
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.standard_output, "");
  EXPECT_THAT(run.standard_error, HasSubstr("WARN: "));
  EXPECT_LT(run.peak_memory_kib, memory_bound_kib);
}

void expect_locked(const CommandResult& run) {
  EXPECT_EQ(run.exit_status, 0) << run.standard_error;
  EXPECT_THAT(run.standard_output, StartsWith("%PDF-1.3\n"));
  EXPECT_TRUE(run.standard_output.ends_with("%%EOF\n"));
}

TEST(HostileInput, ValuesNestedAMillionDeepAreRefused) {
  for (const std::string open : {"[", "<</K "}) {
    std::string nested;
    nested.reserve(open.size() * 1000000);
    for (int i = 0; i < 1000000; ++i) nested += open;
    PdfBuilder b = page_with_extra();
    b.object(4, nested);
    const CommandResult run = lock(b.build_with_xref_table("<</Root 1 0 R /Size %S>>"));
    expect_refused(run);
    EXPECT_THAT(run.standard_error, HasSubstr("nested deeper")) << open;
  }
}

TEST(HostileInput, AMillionObjectChainIsCopiedWhole) {
  PdfBuilder b = page_with_extra();
  constexpr int chain = a_million;
  for (int n = 4; n < 4 + chain; ++n) b.object(n, "<</Next " + std::to_string(n + 1) + " 0 R>>");
  const CommandResult run = lock(b.build_with_xref_table("<</Root 1 0 R /Size %S>>"));
  expect_locked(run);
  EXPECT_EQ(run.standard_error, "");
  // Objects 1 to 4 of the writer, the page and the chain, whose last link
  // names a missing object and is written as null; plus the free entry 0.
  EXPECT_THAT(run.standard_output, HasSubstr("xref\r\n0 " + std::to_string(6 + chain) + "\r\n"));
  EXPECT_THAT(run.standard_output, HasSubstr("<</Next null>>"));
}

TEST(HostileInput, AMillionLevelKidsTreeIsWalkedToItsPage) {
  constexpr int levels = a_million;
  PdfBuilder b;
  b.object(1, "<</Type /Catalog /Pages 2 0 R>>");
  for (int n = 2; n < 2 + levels; ++n) {
    b.object(n, "<</Type /Pages /Kids [" + std::to_string(n + 1) + " 0 R] /Count 1>>");
  }
  b.object(2 + levels, "<</Type /Page /MediaBox [0 0 10 10] /Resources <<>>>>");
  const CommandResult run = lock(b.build_with_xref_table("<</Root 1 0 R /Size %S>>"));
  expect_locked(run);
  EXPECT_EQ(run.standard_error, "");
  EXPECT_THAT(run.standard_output, HasSubstr("/Count 1>>"));
}

TEST(HostileInput, LoopingPrevChainEnds) {
  PdfBuilder b = page_with_extra();
  b.object(4, "(four)");
  // The first section's Prev is filled in below with the second section's
  // offset, zero-padded to the placeholder's width: each names the other.
  const std::string placeholder = "/Prev 0000000000";
  b.table_section("<</Root 1 0 R /Size %S " + placeholder + ">>");
  b.object(4, "(four again)");
  b.table_section("<</Root 1 0 R /Size %S /Prev %P>>");
  std::string input = b.bytes();
  const auto at = input.find(placeholder);
  ASSERT_NE(at, std::string::npos);
  char offset[11];
  std::snprintf(offset, sizeof offset, "%010lld", static_cast<long long>(b.last_section_offset()));
  input.replace(at + 6, 10, offset);
  const CommandResult run = lock(input);
  expect_locked(run);
  EXPECT_EQ(run.standard_error, "");
}

TEST(HostileInput, CrossReferenceStreamClaimingMillionsOfEntriesStaysSmall) {
  PdfBuilder b = page_with_extra();
  b.object(4, "(four)");
  b.xref_stream_section(5, "/Root 1 0 R /Size 8388607 /Index [0 8388607]");
  const CommandResult run = lock(b.bytes());
  EXPECT_LT(run.peak_memory_kib, memory_bound_kib);
  EXPECT_TRUE(run.exit_status == 0 || run.exit_status == 1) << run.exit_status;
}

TEST(HostileInput, OverflowingPredictorParametersAreRefusedWithoutCrashing) {
  PdfBuilder b = page_with_extra();
  b.object(4, "(four)");
  b.xref_stream_section(
      5, "/Root 1 0 R /DecodeParms <</Predictor 12 /Columns 9223372036854775807 /Colors 4>>");
  const CommandResult run = lock(b.bytes());
  EXPECT_LT(run.peak_memory_kib, memory_bound_kib);
  EXPECT_TRUE(run.exit_status == 0 || run.exit_status == 1) << run.exit_status;
  EXPECT_EQ(run.standard_output.empty(), run.exit_status == 1);
}

TEST(HostileInput, ObjectStreamInflatingAThousandfoldIsRead) {
  // 20 MB of blanks after the members, from about 20 KB of deflate data.
  const std::string members = "4 0 ";
  const std::string body = "(four)" + std::string(20'000'000, ' ');
  const std::string data = members + body;
  PdfBuilder b = page_with_extra();
  const std::string stored = deflated(data);
  ASSERT_LT(stored.size() * 500, data.size());
  b.stream(6, "<</Type /ObjStm /N 1 /First " + std::to_string(members.size()) +
                  " /Filter /FlateDecode /Length %L>>",
           stored);
  b.entry_in_object_stream(4, 6, 0);
  b.xref_stream_section(7, "/Root 1 0 R");
  const CommandResult run = lock(b.bytes());
  expect_locked(run);
  EXPECT_EQ(run.standard_error, "");
  EXPECT_LT(run.peak_memory_kib, memory_bound_kib);
}

#ifndef VAROBEL_SANITIZED
// The sanitizers reserve far more address space than any limit here allows.
TEST(HostileInput, RunningOutOfMemoryIsOneWarningAndNoDocument) {
  PdfBuilder b = page_with_extra();
  constexpr int objects = 200000;
  for (int n = 4; n < 4 + objects; ++n) b.object(n, "<</Next " + std::to_string(n + 1) + " 0 R /Pad (padding)>>");
  const std::string input = b.build_with_xref_table("<</Root 1 0 R /Size %S>>");
  const CommandResult run = run_command("ulimit -v 40000; exec '" + filter_path + "'", input);
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.standard_output, "");
  EXPECT_THAT(run.standard_error, HasSubstr("WARN: Out of memory\n"));
}
#endif

}  // namespace
