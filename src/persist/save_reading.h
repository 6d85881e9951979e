// How the game reads each stored entry, as one function the save hub and the save dump share:
// the dump shows what is stored and, where it differs, what the game takes from it, so a
// hand-edited or damaged value reads the same to a person as to the game.
#pragma once

#include <cstdint>      // Required for: std::int32_t
#include <optional>     // Required for: std::optional
#include <string>       // Required for: std::string
#include <string_view>  // Required for: std::u16string_view

#include "persist/save_entries.h"

namespace lily {

struct EntryReading {
    // The game can use the stored text.
    bool readable = true;
    // What the game takes from it, written as the game itself would store it.
    std::string value;
    // When it is not readable: what the game does instead.
    std::string otherwise;
};

// The game's reading of the unscrambled text of entry `which`.
EntryReading readEntry(EntryIndex which, std::u16string_view text);

// "FrogEquipped": a frog number, 0 to 3; nothing for any other text.
std::optional<std::int32_t> readFrogNumber(std::u16string_view text);

}  // namespace lily
