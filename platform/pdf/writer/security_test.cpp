/*
 * Checks the security handler against fixed answers. The P value is tested bit by bit. O, the file
 * key and the U digest are compared with values from qpdf-encrypted files, and object keys with
 * Python's hashlib. The identifier time text is tested, and so is the whole state built from the
 * fixture clock and counting random source, including both random fills failing.
 */
#include "platform/pdf/writer/security.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/crypto.h"
#include "platform/pdf/object/error.h"
#include "platform/pdf/writer/writer_test_fixtures.h"

namespace pdf::writer {
namespace {

using platform::hex;

// Turns each pair of hex digits into one byte; a trailing odd digit is ignored.
std::string unhex(std::string_view digits) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
    bytes.push_back(static_cast<char>(std::stoi(std::string(digits.substr(i, 2)), nullptr, 16)));
  }
  return bytes;
}

TEST(PermissionValueTest, EachFlagSetsItsBit) {
  // No rights leaves only the fixed bits 0xFFFFF0C0, read as -3904; all eight rights add 3900,
  // giving -4.
  EXPECT_EQ(permission_value(Permissions{}), -3904);
  EXPECT_EQ(permission_value(Permissions{true, true, true, true, true, true, true, true}), -4);
  struct Case {
    Permissions permissions;
    std::uint32_t bit;
  };
  const Case cases[] = {
      {{.print = true}, 4},         {{.modify = true}, 8},
      {{.extract = true}, 16},      {{.annotate = true}, 32},
      {{.fill_forms = true}, 256},  {{.extract_for_accessibility = true}, 512},
      {{.assemble = true}, 1024},   {{.print_high_quality = true}, 2048},
  };
  for (const auto& c : cases) {
    // Each right alone must add exactly its own bit to the fixed ones and no other.
    EXPECT_EQ(static_cast<std::uint32_t>(permission_value(c.permissions)), 0xFFFFF0C0u | c.bit) << c.bit;
  }
}

// Expected entries and keys come from files that qpdf encrypted with the same
// passwords, permissions and identifier (qpdf --static-id, --show-encryption-key).
struct KnownAnswer {
  std::string user_password;
  std::string owner_password;
  Permissions permissions;
  const char* owner_entry;
  const char* file_key;
  const char* user_entry_digest;
};

TEST(SecurityHandlerTest, OwnerEntryFileKeyAndUserEntryMatchQpdf) {
  // The same first identifier is hashed into every case's file key.
  const std::string first_identifier = unhex("31415926535897932384626433832795");
  const Permissions all{true, true, true, true, true, true, true, true};
  const KnownAnswer cases[] = {
      {"", "0123456789ABCDEF0123456789ABCDEFXYZ", Permissions{},
       "e0e838b26c599bbe08ae44b799b297c177de088dd66770f2149138efbf4b97e5", "8af955082941656681ef627b385c9a94",
       "6dd54bbd73f53c8d5b20fa2915b9c8ae"},
      {"user", "owner", all, "0ba3835f88f90388e74e54584125ce142be0de24c6b0d37746e075b891756671",
       "55831911f0f2b9a08ac3cbcc766166db", "763f954d16622015ee88b60b3eb8f759"},
      // An empty owner password stands in for itself through the user password.
      {"", "", Permissions{}, "36451bd39d753b7c1d10922c28e6665aa4f3353fb0348b536893e3b1db5c579b",
       "7dc622db85741d39e92537f93ea2427f", "1338f71cfca24771fd4c6b5398e05fb6"},
  };
  for (const auto& c : cases) {
    // O is checked first and then fed to file_key, so a wrong O also shows up as a wrong key and U
    // digest.
    const std::string owner = owner_entry(c.owner_password, c.user_password);
    EXPECT_EQ(hex(owner), c.owner_entry);
    const std::string key =
        file_key(c.user_password, owner, permission_value(c.permissions), first_identifier);
    EXPECT_EQ(hex(key), c.file_key);
    EXPECT_EQ(hex(user_entry_digest(key, first_identifier)), c.user_entry_digest);
  }
}

TEST(SecurityHandlerTest, OnlyTheFirst32BytesOfAPasswordCount) {
  const std::string owner(64, 'A');
  // A 64-byte password is cut to 32 bytes, so bytes after the 32nd have no effect, while a change
  // within the first 32 does.
  EXPECT_EQ(owner_entry(owner, ""), owner_entry(std::string(32, 'A') + std::string(32, 'B'), ""));
  EXPECT_NE(owner_entry(owner, ""), owner_entry(std::string(31, 'A') + "B", ""));
}

// Expected digests from Python's hashlib over the file key and the number bytes.
TEST(SecurityHandlerTest, ObjectKeyHashesThreeNumberBytesAndTwoGenerationBytes) {
  const std::string key = unhex("8af955082941656681ef627b385c9a94");
  EXPECT_EQ(hex(object_key(key, 5, 0)), "876090368665f9ba631741cc40491de2");
  EXPECT_EQ(hex(object_key(key, 0x123456, 0)), "011fb9a9c684cbb31745e092a477fa6c");
  // The top byte of 0x78123456 is dropped, leaving the same three number bytes as 0x123456.
  EXPECT_EQ(object_key(key, 0x78123456, 0), object_key(key, 0x123456, 0));
}

TEST(SecurityHandlerTest, IdentifierTimeText) {
  EXPECT_EQ(identifier_time_text(fixtures::thursday_morning()), "Thursday, 07-Mar-24 09:05:01 CET");
  platform::ClockReading reading = fixtures::thursday_morning();
  // Year 2009 must give the two digits 09 and weekday 0 must give Sunday; the zone text is copied
  // as given.
  reading.year = 2009;
  reading.month = 12;
  reading.day = 27;
  reading.weekday = 0;
  reading.hour = 23;
  reading.zone_abbreviation = "+0530";
  EXPECT_EQ(identifier_time_text(reading), "Sunday, 27-Dec-09 23:05:01 +0530");
}

TEST(SecurityStateTest, IdentifiersFromClockAndRandomSource) {
  fixtures::FixedClock clock;
  fixtures::CountingRandom random;
  // The 64-byte owner password must give the same O as its first 32 bytes, which is checked below.
  const SecurityState state = compute_security_state("", std::string(64, 'F'), Permissions{}, clock, random);
  // One fill for the 100 identifier bytes and one for the 16 bytes of U.
  EXPECT_EQ(random.fills, 2u);
  EXPECT_EQ(state.permission_value, -3904);
  // MD5 of "Thursday, 07-Mar-24 09:05:01 CET" and of the bytes 0 to 99 (Python's hashlib).
  EXPECT_EQ(hex(state.first_identifier), "47f38ab08f53cd4ec695b11b597c563e");
  // CountingRandom writes 0 to 99 into the noise buffer, so this is the digest of those bytes.
  EXPECT_EQ(hex(state.second_identifier), "7acedd1a84a4cfcb6e7a16003242945e");
  EXPECT_EQ(state.owner_entry, owner_entry(std::string(32, 'F'), ""));
  EXPECT_EQ(state.file_key, file_key("", state.owner_entry, -3904, state.first_identifier));
  ASSERT_EQ(state.user_entry.size(), 32u);
  EXPECT_EQ(state.user_entry.substr(0, 16), user_entry_digest(state.file_key, state.first_identifier));
  // CountingRandom fills from 0 upward, so the second half of U is the bytes 0 to 15.
  EXPECT_EQ(hex(state.user_entry.substr(16)), "000102030405060708090a0b0c0d0e0f");
}

TEST(SecurityStateTest, RandomFailures) {
  fixtures::FixedClock clock;
  // The identifier's bytes failing is not fatal: the digest is of the zero buffer.
  fixtures::CountingRandom identifier_fails(1u << 1);
  // Mask bit 1 fails fill number 1, the 100 noise bytes, while fill 2 still succeeds.
  const SecurityState state = compute_security_state("", "owner", Permissions{}, clock, identifier_fails);
  EXPECT_EQ(state.second_identifier, platform::md5(std::string(100, '\0')));

  // Bit 2 fails the second fill, the padding of U, which must throw.
  fixtures::CountingRandom padding_fails(1u << 2);
  try {
    compute_security_state("", "owner", Permissions{}, clock, padding_fails);
    ADD_FAILURE() << "no error";
  } catch (const Error& error) {
    EXPECT_EQ(error.text(), "Failed to gen rand number");
  }
}

}  // namespace
}  // namespace pdf::writer
