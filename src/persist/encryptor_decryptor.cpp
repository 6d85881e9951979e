#include "persist/encryptor_decryptor.h"

namespace lily {

std::u16string EncryptorDecryptor::EncryptDecrypt(std::int32_t key,
                                                  std::u16string_view textToEncrypt) {
    // Only the low 16 bits of the key can reach a code unit; the rest of a larger key drops out.
    std::u16string out(textToEncrypt.size(), u'\0');
    for (std::size_t i = 0; i < textToEncrypt.size(); ++i)
        out[i] = EncryptDecryptUnit(key, textToEncrypt[i]);
    return out;
}

}  // namespace lily
