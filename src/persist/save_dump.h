// A readable listing of the save store for people: every entry of the save format, in its
// order, unscrambled and decoded, and whether it is present.
#pragma once

#include <cstdint>  // Required for: std::int32_t
#include <iosfwd>   // Required for: std::ostream

namespace eng {
class KeyValueStore;
}

namespace lily {

// Writes one line per entry: `Name = value` when present, `Name is absent` when not; the
// markers first, then the entries, then a count of entries that belong to no name of the
// current key (left from before a reset). Reads only.
void dumpSave(eng::KeyValueStore& store, std::int32_t standardKey, std::ostream& out);

}  // namespace lily
