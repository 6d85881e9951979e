#include "persist/save_key.h"

#include <map>  // Required for: std::map

#include "persist/encryptor_decryptor.h"
#include "persist/save_entries.h"
#include "platform/key_value_store.h"

namespace lily {

std::optional<FoundKey> findKeyFromEntries(eng::KeyValueStore& store) {
    // For each stored name and each logical name of the same length, the only key that can turn
    // one into the other is their first units XORed; it counts when it scrambles the whole name.
    std::map<std::int32_t, int> votes;
    store.forEach([&](std::u16string_view stored, std::u16string_view) {
        for (const SaveEntry& e : kSaveEntries) {
            const std::u16string_view logical = e.logicalName;
            if (stored.size() != logical.size() || logical.empty())
                continue;
            const auto key = static_cast<std::int32_t>(
                (static_cast<std::uint32_t>(stored[0]) ^ static_cast<std::uint32_t>(logical[0])) &
                0xFFFFu);
            if (EncryptorDecryptor::EncryptDecrypt(key, logical) == stored)
                ++votes[key];
        }
    });
    std::optional<FoundKey> best;
    bool tie = false;
    for (const auto& [key, count] : votes) {
        if (!best || count > best->entries) {
            best = FoundKey{key, count};
            tie = false;
        } else if (count == best->entries) {
            tie = true;
        }
    }
    if (tie)
        return std::nullopt;
    return best;
}

}  // namespace lily
