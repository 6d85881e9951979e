// Finding the per-install key again when its entry is lost or garbled. Every other entry's name
// is its logical name scrambled with that key, so one stored name of a known entry is enough
// to read the key off it: the progress survives the loss of the one entry that names the key.
#pragma once

#include <cstdint>   // Required for: std::int32_t
#include <optional>  // Required for: std::optional

namespace eng {
class KeyValueStore;
}

namespace lily {

// The key under which the store holds the most entries of the save format, with how many it
// holds; nothing when no stored name is a scrambled entry name, or when two keys hold as many
// (a store that cannot tell which is the player's). Keys that agree in their low 16 bits
// scramble alike, so the key found is the one in [0, 65536).
struct FoundKey {
    std::int32_t key = 0;
    int entries = 0;
};
std::optional<FoundKey> findKeyFromEntries(eng::KeyValueStore& store);

}  // namespace lily
