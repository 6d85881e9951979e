// The game's own tables in the save store, beside its entries: the store is opened with this
// list, and a table's index in it is how its statements are addressed (KeyValueStore::query).
// A new table is a new row at the end, with the schema version that adds it.
#pragma once

#include <span>  // Required for: std::span

#include "platform/key_value_store.h"

namespace lily {

enum SaveTable : int {
    kGhostTable = 0,  // the best run of each river (GhostTable)
    kRunTable = 1,    // every finished run (RunHistory)
};

std::span<const eng::KeyValueStore::Table> saveTables();

}  // namespace lily
