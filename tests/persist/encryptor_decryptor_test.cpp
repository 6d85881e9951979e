#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "persist/encryptor_decryptor.h"

namespace {

using lily::EncryptorDecryptor;

TEST(EncryptorDecryptor, EmptyTextStaysEmpty) {
    for (std::int32_t key : {0, 128, 255, lily::kDefaultStandardKey, -1}) {
        EXPECT_EQ(EncryptorDecryptor::EncryptDecrypt(key, u""), u"") << key;
    }
}

// Scrambling twice with the same key gives the input back, for every unit value.
TEST(EncryptorDecryptor, TwiceGivesTheInputBack) {
    std::u16string every(0x10000, u'\0');
    for (std::size_t u = 0; u < every.size(); ++u) every[u] = static_cast<char16_t>(u);
    for (std::int32_t key : {0, 1, 128, 200, 255, lily::kDefaultStandardKey, 0x12345, -7}) {
        const std::u16string once = EncryptorDecryptor::EncryptDecrypt(key, every);
        ASSERT_EQ(once.size(), every.size());
        EXPECT_EQ(EncryptorDecryptor::EncryptDecrypt(key, once), every) << key;
    }
}

// Only the low 16 bits of (unit XOR key) are kept.
TEST(EncryptorDecryptor, KeepsTheLow16BitsOfTheXor) {
    const struct {
        std::int32_t key;
        char16_t in;
        char16_t out;
    } cases[] = {
        {128, u'S', char16_t(0x53 ^ 128)},
        {255, u'0', char16_t(0x30 ^ 255)},
        {0x10080, u'A', char16_t(0x41 ^ 0x80)},  // bit 16 of the key drops out
        {-1, u'A', char16_t(0xFFBE)},            // all 16 low bits flip
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncryptorDecryptor::EncryptDecrypt(c.key, std::u16string(1, c.in)),
                  std::u16string(1, c.out))
            << c.key;
    }
}

// With a per-install key in [128, 256) every unit of a scrambled ASCII name lies in [128, 256),
// so no scrambled name can be the plain marker name.
TEST(EncryptorDecryptor, ScrambledAsciiNamesStayInUpperHalfAndNeverEqualTheMarker) {
    const char16_t* names[] = {u"SavedData",       u"SavedKey", u"TotalGemsText", u"HighScore",
                               u"FrogTexEquipped", u"PackFour", u"Accepted"};
    for (std::int32_t key = 128; key < 256; ++key) {
        for (const char16_t* name : names) {
            const std::u16string s = EncryptorDecryptor::EncryptDecrypt(key, name);
            for (char16_t u : s) {
                ASSERT_GE(u, 128) << key;
                ASSERT_LT(u, 256) << key;
            }
            EXPECT_NE(s, u"SavedData") << key;
        }
    }
}

TEST(EncryptorDecryptor, StandardKeyIsASettingWithItsDefault) {
    lily::SaveKeys keys;
    EXPECT_EQ(keys.standardKey, lily::kDefaultStandardKey);
    // The key entry scrambled with the default key is a text of 128..255 too.
    for (char16_t u : EncryptorDecryptor::EncryptDecrypt(keys.standardKey, u"SavedKey")) {
        EXPECT_GE(u, 128);
        EXPECT_LT(u, 256);
    }
}

}  // namespace
