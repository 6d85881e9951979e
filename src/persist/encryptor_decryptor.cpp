#include "persist/encryptor_decryptor.h"

namespace lily {

std::u16string EncryptorDecryptor::EncryptDecrypt(std::int32_t key,
                                                  std::u16string_view textToEncrypt) {
    // Only the low 16 bits of the key can reach a code unit; the rest of a larger key drops out.
    const auto mask = static_cast<std::uint16_t>(static_cast<std::uint32_t>(key) & 0xFFFFu);
    std::u16string out(textToEncrypt.size(), u'\0');
    for (std::size_t i = 0; i < textToEncrypt.size(); ++i) {
        out[i] = static_cast<char16_t>(static_cast<std::uint16_t>(textToEncrypt[i]) ^ mask);
    }
    return out;
}

}  // namespace lily
