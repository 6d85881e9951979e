// The scrambler of the save store. It disguises entry names and values so that a glance at the
// save file shows no plain "TotalGemsText" = "1250"; it is not a cipher and protects nothing
// against a determined player.
#pragma once

#include <cstdint>      // Required for: std::int32_t
#include <string>       // Required for: std::u16string
#include <string_view>  // Required for: std::u16string_view

namespace lily {

// Scrambles only the key entry ("SavedKey" and the per-install key's decimal text). Every build
// that shares a save store must use the same value, so it is a setting with this default rather
// than a number written into the code that uses it. 171 keeps every ASCII unit of the key entry
// in 128..255, like the entries scrambled with a per-install key.
inline constexpr std::int32_t kDefaultStandardKey = 171;

// The keys the save store owner works with. `standardKey` may be overridden (for example by a
// test or a build for another store), never changed for stores already written.
struct SaveKeys {
    std::int32_t standardKey = kDefaultStandardKey;
};

class EncryptorDecryptor {
  public:
    // Unit i of the result is the low 16 bits of (unit i of the input XOR key); the same call
    // with the same key undoes it. The empty text stays empty.
    static std::u16string EncryptDecrypt(std::int32_t key, std::u16string_view textToEncrypt);
    // One unit of that: the unit XOR the low 16 bits of the key. Callers that scramble into a
    // kept buffer use it, so the scramble itself is written only here.
    static constexpr char16_t EncryptDecryptUnit(std::int32_t key, char16_t unit) {
        return static_cast<char16_t>(
            static_cast<std::uint16_t>(unit) ^
            static_cast<std::uint16_t>(static_cast<std::uint32_t>(key) & 0xFFFFu));
    }
};

}  // namespace lily
