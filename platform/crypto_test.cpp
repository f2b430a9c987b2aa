/*
 * Checks the digests and hex against known answers and RC4 against known ciphertexts. Also covers
 * RC4's key-stream continuation, copying and key-length limits. SystemRandomSource is tested
 * against the kernel and against a scripted draw that comes back short, interrupted or failing.
 */
#include "platform/crypto.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

namespace platform {
namespace {

// Reads pairs of hexadecimal digits into bytes; an odd last digit is dropped.
std::string unhex(std::string_view digits) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
    bytes.push_back(static_cast<char>(std::stoi(std::string(digits.substr(i, 2)), nullptr, 16)));
  }
  return bytes;
}

TEST(DigestTest, KnownAnswers) {
  EXPECT_EQ(hex(md5("")), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(hex(md5("abc")), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(hex(sha256("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(hex(sha256("")), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");

  // Feeding "abc" in pieces, one of them empty, must give the same digest as hashing it whole.
  Md5 pieces;
  pieces.update("a");
  pieces.update("");
  pieces.update("bc");
  EXPECT_EQ(hex(pieces.finish()), "900150983cd24fb0d6963f7d28e17f72");
}

struct Rc4Case {
  const char* key;
  const char* plaintext;
  const char* ciphertext_hex;
};

TEST(Rc4Test, KnownAnswers) {
  const Rc4Case cases[] = {
      {"Key", "Plaintext", "bbf316e8d940af0ad3"},
      {"Wiki", "pedia", "1021bf0420"},
      {"Secret", "Attack at dawn", "4543cb48deea40ac797757fb1333"},
  };
  for (const auto& c : cases) {
    Rc4 cipher(c.key);
    ASSERT_TRUE(cipher.keyed());
    EXPECT_EQ(hex(cipher.process(c.plaintext)), c.ciphertext_hex);
  }
}

TEST(Rc4Test, KeyStreamContinuesAcrossCallsAndWorksInPlace) {
  Rc4 whole("Secret");
  const std::string expected = whole.process("Attack at dawn");

  Rc4 in_pieces("Secret");
  std::string text = "Attack at dawn";
  in_pieces.process(text.data(), 6, text.data());
  in_pieces.process(text.data() + 6, text.size() - 6, text.data() + 6);
  EXPECT_EQ(text, expected);

  Rc4 decrypt("Secret");
  EXPECT_EQ(decrypt.process(unhex("4543cb48deea40ac797757fb1333")), "Attack at dawn");

  // A copy goes on from where the original stands, and the two stay apart.
  Rc4 original("Secret");
  original.process("Attack");
  Rc4 copy(original);
  EXPECT_EQ(copy.process(" at dawn"), expected.substr(6));
  EXPECT_EQ(original.process(" at dawn"), expected.substr(6));
  // A copy of an unkeyed cipher is itself unkeyed.
  EXPECT_FALSE(Rc4(Rc4("")).keyed());
}

TEST(Rc4Test, KeysOutsideOneTo256BytesLeaveTheCipherUnkeyed) {
  EXPECT_FALSE(Rc4("").keyed());
  EXPECT_FALSE(Rc4(std::string(257, 'k')).keyed());
  // 256 bytes is the longest key accepted and 257 the shortest refused.
  EXPECT_TRUE(Rc4(std::string(256, 'k')).keyed());
}

TEST(RandomTest, SystemSourceFillsTheWholeBuffer) {
  SystemRandomSource source;
  unsigned char first[64] = {};
  unsigned char second[64] = {};
  ASSERT_TRUE(source.fill(first, sizeof first));
  ASSERT_TRUE(source.fill(second, sizeof second));
  // Two 64-byte fills that coincide, or one that is all zero, are vanishingly unlikely, so either
  // points to a fill that did not happen.
  EXPECT_NE(std::string(first, first + 64), std::string(second, second + 64));
  EXPECT_NE(std::string(first, first + 64), std::string(64, '\0'));
}

// A draw that follows a script: a positive step hands out that many bytes
// (numbered in order), a negative one fails with that errno, zero gives nothing.
std::vector<int> script;
std::size_t script_step = 0;
unsigned char next_byte = 0;

// Draw is a function pointer, so this plain function keeps its state in the globals above, which
// each case resets.
long scripted_draw(void* bytes, std::size_t size, unsigned) {
  if (script_step == script.size()) return 0;
  const int step = script[script_step++];
  if (step < 0) {
    errno = -step;
    return -1;
  }
  // A step larger than the request hands out only what was asked.
  const std::size_t count = std::min(size, static_cast<std::size_t>(step));
  for (std::size_t i = 0; i < count; ++i) static_cast<unsigned char*>(bytes)[i] = ++next_byte;
  return static_cast<long>(count);
}

TEST(RandomTest, SystemSourceGoesOnAfterShortAndInterruptedDraws) {
  struct Case {
    std::vector<int> script;
    bool filled;
  };
  const Case cases[] = {
      {{3, -EINTR, 2, -EINTR, -EINTR, 5}, true},
      {{10}, true},
      {{4, -EIO, 6}, false},
      {{4, 0, 6}, false},  // nothing drawn and no error: never loop on it
  };
  // Each case asks for ten bytes: 3 + 2 + 5 with three interrupts between them; 10 at once; 4 then
  // an I/O error; 4 then a zero return, which must end the fill rather than loop.
  for (const Case& c : cases) {
    script = c.script;
    script_step = 0;
    next_byte = 0;
    unsigned char bytes[10] = {};
    EXPECT_EQ(SystemRandomSource(scripted_draw).fill(bytes, sizeof bytes), c.filled);
    if (c.filled) {
      // Bytes 1 to 10 in order show that each draw wrote just after the bytes already filled.
      for (unsigned char i = 0; i < 10; ++i) EXPECT_EQ(bytes[i], i + 1);
    }
  }
}

}  // namespace
}  // namespace platform
