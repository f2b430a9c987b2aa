// Inputs encrypted by qpdf (an independent tool) from a plain fixture, read
// through the whole open: cross-reference loading, then the encryption test.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "platform/pdf/reader/reader.h"
#include "tests/support/pdf_builder.h"

namespace pdf::reader {
namespace {

namespace fs = std::filesystem;

std::string two_page_document() {
  testing::PdfBuilder b;
  b.object(1, "<</Type/Catalog/Pages 2 0 R>>");
  b.object(2, "<</Type/Pages/Kids[3 0 R 4 0 R]/Count 2>>");
  b.object(3, "<</Type/Page/Parent 2 0 R/MediaBox[0 0 612 792]/Contents 5 0 R>>");
  b.object(4, "<</Type/Page/Parent 2 0 R/MediaBox[0 0 612 792]>>");
  b.stream(5, "<</Length %L>>", "0 0 m 10 10 l S");
  return b.build_with_xref_table("<</Root 1 0 R/Size %S/ID[<0102><0102>]>>");
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The document encrypted by qpdf with the given options, or nothing when qpdf
// is not installed.
std::optional<std::string> encrypted_by_qpdf(const std::string& pdf, const std::string& options) {
  if (std::system("qpdf --version >/dev/null 2>&1") != 0) return std::nullopt;
  const fs::path dir = fs::temp_directory_path() / ("varobel-encrypt-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path in = dir / "in.pdf";
  const fs::path out = dir / "out.pdf";
  std::ofstream(in, std::ios::binary) << pdf;
  const std::string command =
      "qpdf --allow-weak-crypto --encrypt " + options + " -- " + in.string() + " " + out.string() + " 2>/dev/null";
  const int status = std::system(command.c_str());
  std::string bytes = read_file(out);
  fs::remove_all(dir);
  // 3: success with warnings.
  if (!WIFEXITED(status) || (WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != 3)) {
    ADD_FAILURE() << command;
    return std::string();
  }
  return bytes;
}

TEST(QpdfEncryptedInput, PlainFixtureOpens) {
  const std::string pdf = two_page_document();
  Heap heap;
  OpenResult result = Reader::open(heap, pdf);
  ASSERT_TRUE(result.status.ok()) << result.status.text();
  EXPECT_FALSE(result.reader->is_protected());
  EXPECT_EQ(result.reader->page_count().count, 2);
}

TEST(QpdfEncryptedInput, StandardHandlerRevisionsTwoToFourCountAsProtected) {
  const std::string pdf = two_page_document();
  const char* settings[] = {
      "user owner 40",                          // R2, 40-bit RC4
      "user owner 128 --use-aes=n",             // R3 with a user password
      "'' owner 128 --use-aes=n",               // R3, opens without password
      "'' owner 128 --force-V4 --use-aes=n",    // R4, RC4 crypt filter
      "'' owner 128 --use-aes=y",               // R4, AES crypt filter
      "'' owner 128 --use-aes=y --cleartext-metadata",
  };
  for (const char* options : settings) {
    const auto encrypted = encrypted_by_qpdf(pdf, options);
    if (!encrypted) GTEST_SKIP() << "qpdf is not installed";
    Heap heap;
    OpenResult result = Reader::open(heap, *encrypted);
    ASSERT_TRUE(result.status.ok()) << options << ": " << result.status.text();
    EXPECT_TRUE(result.reader->is_protected()) << options;
    EXPECT_EQ(result.reader->page_count().status.text(), "File need to be decrypted first") << options;
    EXPECT_EQ(result.reader->page(1).status.text(), "File needs to be decrypted first") << options;
    EXPECT_FALSE(result.reader->security()->first_file_identifier.empty()) << options;
  }
}

TEST(QpdfEncryptedInput, AesTwoFiftySixIsRefused) {
  const auto encrypted = encrypted_by_qpdf(two_page_document(), "'' owner 256");
  if (!encrypted) GTEST_SKIP() << "qpdf is not installed";
  Heap heap;
  OpenResult result = Reader::open(heap, *encrypted);
  EXPECT_EQ(result.reader, nullptr);
  EXPECT_EQ(result.status.text(), "Unsupported algorithm");
}

// Only the newest trailer is examined: an update whose trailer drops Encrypt
// makes the input plain again, whatever the older section says.
TEST(QpdfEncryptedInput, OnlyTheNewestTrailerCounts) {
  testing::PdfBuilder b;
  b.object(1, "<</Type/Catalog/Pages 2 0 R>>");
  b.object(2, "<</Type/Pages/Kids[]/Count 0>>");
  b.object(9, "<</Filter/Standard/V 9>>");
  b.table_section("<</Root 1 0 R/Size %S/Encrypt 9 0 R>>");
  b.object(2, "<</Type/Pages/Kids[]/Count 0>>");
  const std::string pdf = b.build_with_xref_table("<</Root 1 0 R/Size %S/Prev %P>>");
  Heap heap;
  OpenResult result = Reader::open(heap, pdf);
  ASSERT_TRUE(result.status.ok()) << result.status.text();
  EXPECT_FALSE(result.reader->is_protected());
}

}  // namespace
}  // namespace pdf::reader
