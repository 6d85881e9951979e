/*
 * Gathers the ghost and run tables in a static array, so the returned span outlives the call.
 */
#include "persist/save_tables.h"

#include "persist/ghost_table.h"
#include "persist/run_history.h"

namespace lily {

std::span<const eng::KeyValueStore::Table> saveTables() {
    // In SaveTable's order.
    static const eng::KeyValueStore::Table kTables[] = {GhostTable::table(), RunHistory::table()};
    return kTables;
}

}  // namespace lily
