// The ghost table: one stored run per river seed beside the save's entries, written in the same
// transactions, bounded by the trim, and added to a save of the first schema at open without
// touching what that save holds.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "persist/ghost_table.h"
#include "persist/save_tables.h"
#include "platform/key_value_store.h"
#include "platform/log.h"
#include "support/temp_dir.h"

namespace lily::testing {
namespace {

using eng::KeyValueStore;

// Takes a view, so a std::string argument keeps its zero bytes. A plain literal is measured up to
// its first zero and would be cut there.
std::vector<std::uint8_t> bytesOf(std::string_view s) {
    return std::vector<std::uint8_t>(s.begin(), s.end());
}

// Runs one query over a read-only connection of its own and returns the first column of the first
// row. It gives -1 when the statement can't be prepared or yields no row, a value no schema
// version here has.
long long pragma(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* s = nullptr;
    long long v = -1;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
        v = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    sqlite3_close(db);
    return v;
}

// Binary mode keeps the bytes exactly as stored, which the byte-for-byte comparisons need. A file
// that can't be opened reads as an empty string.
std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Each test gets its own folder. The stores are locals of the test bodies, so they are destroyed
// before the fixture's folder goes.
class StoreGhosts : public ::testing::Test {
  protected:
    void SetUp() override { eng::setLogLevel(eng::LogLevel::Error); }
    void TearDown() override { eng::setLogLevel(eng::LogLevel::Info); }
    TempDir tmp{"lilyhop-ghosts"};
};

TEST_F(StoreGhosts, ARunIsStoredReplacedAndRemovedPerSeed) {
    KeyValueStore store(tmp.path(), saveTables());
    GhostTable ghosts(store);
    ASSERT_TRUE(store.persistent());
    std::vector<std::uint8_t> out;
    std::int64_t score = -1;
    // A seed with no run gives false, not an empty run. The empty run stored below for the largest
    // seed gives true.
    EXPECT_FALSE(ghosts.get(7, out, &score));
    struct Case {
        std::int64_t seed;
        std::int64_t score;
        std::string bytes;
    };
    // Seeds across the whole 64-bit range, an empty run, bytes of every value.
    std::string all;
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
    // The smallest seed is written as a subtraction because 9223372036854775808 alone doesn't fit
    // a signed 64-bit literal.
    const Case cases[] = {{7, 10, "first"},
                          {7, 12, "better"},  // the same river: replaced
                          {-9223372036854775807LL - 1, 3, all},
                          {9223372036854775807LL, 0, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        ASSERT_TRUE(ghosts.set(c.seed, c.score, false, bytesOf(c.bytes)));
        ASSERT_TRUE(ghosts.get(c.seed, out, &score));
        EXPECT_EQ(out, bytesOf(c.bytes));
        EXPECT_EQ(score, c.score);
    }
    // Four saves leave three rows, since seed 7 was saved twice and holds one run.
    EXPECT_EQ(ghosts.list().size(), 3u);
    EXPECT_TRUE(ghosts.remove(7));
    EXPECT_FALSE(ghosts.get(7, out, &score));
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(ghosts.clear());
    EXPECT_TRUE(ghosts.list().empty());
}

TEST_F(StoreGhosts, TheTrimKeepsTheNewestDailyRunAndTheNewestOthers) {
    KeyValueStore store(tmp.path(), saveTables());
    GhostTable ghosts(store);
    // Saved in this order: daily 100, 1, 2, daily 101, 3, 4.
    struct Saved {
        std::int64_t seed;
        bool daily;
    };
    for (const Saved s : {Saved{100, true}, Saved{1, false}, Saved{2, false}, Saved{101, true},
                          Saved{3, false}, Saved{4, false}}) {
        ASSERT_TRUE(ghosts.set(s.seed, 1, s.daily, bytesOf("x")));
    }
    // The arguments are the daily runs to keep, the other runs to keep, and a seed spared on top
    // of both. Here 101 stays as the one daily run, 4 and 3 as the two others, and 1 as the spared
    // seed, while 100 and 2 go.
    ASSERT_TRUE(ghosts.trim(1, 2, 1));  // river 1 was played again last
    std::vector<std::int64_t> kept;
    for (const auto& r : ghosts.list()) kept.push_back(r.seed);
    EXPECT_EQ(kept, (std::vector<std::int64_t>{4, 3, 101, 1}));  // newest first
    // A river saved again counts as new.
    ASSERT_TRUE(ghosts.set(3, 2, false, bytesOf("y")));
    // The order is now 5, 3, 4, 101, 1, newest first. Had the second save of 3 kept its old place,
    // 4 would outlive it in the next trim.
    ASSERT_TRUE(ghosts.set(5, 2, false, bytesOf("z")));
    // No run has seed 0, so nothing is spared this time and river 1 goes along with 4.
    ASSERT_TRUE(ghosts.trim(1, 2, 0));
    kept.clear();
    for (const auto& r : ghosts.list()) kept.push_back(r.seed);
    EXPECT_EQ(kept, (std::vector<std::int64_t>{5, 3, 101}));
}

TEST_F(StoreGhosts, AFailedSaveTakesTheRunBackWithTheEntries) {
    KeyValueStore store(tmp.path(), saveTables());
    GhostTable ghosts(store);
    ASSERT_TRUE(store.set(u"HighScore", u"5"));
    ASSERT_TRUE(ghosts.set(1, 5, false, bytesOf("old")));
    // The entry and the run are written inside one batch, so the rollback must undo both. If only
    // one came back, the high score and the stored run would disagree, 5 against 9.
    store.beginBatch();
    store.set(u"HighScore", u"9");
    ghosts.set(1, 9, false, bytesOf("new"));
    store.rollbackBatch();
    std::vector<std::uint8_t> out;
    std::int64_t score = 0;
    ASSERT_TRUE(ghosts.get(1, out, &score));
    EXPECT_EQ(out, bytesOf("old"));
    EXPECT_EQ(score, 5);
    EXPECT_EQ(store.get(u"HighScore"), u"5");
}

TEST_F(StoreGhosts, AStoreOfTheFirstSchemaGainsTheTableAndKeepsItsEntries) {
    const std::filesystem::path file = tmp.path() / KeyValueStore::kFileName;
    {
        // A save of the first schema, as an earlier build wrote it.
        sqlite3* db = nullptr;
        // The file is made with plain SQLite calls, so it holds only what the statements below put
        // there and has no ghost table.
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        // Names and values are stored as UTF-16 with the low byte first, so x'4100' is "A" and
        // x'3500' is "5". The user_version of 1 marks the schema that the later open has to
        // upgrade.
        const char* sql =
            "CREATE TABLE entries(name BLOB PRIMARY KEY NOT NULL, value BLOB NOT NULL) WITHOUT "
            "ROWID;"
            "CREATE TABLE prefs(name TEXT PRIMARY KEY NOT NULL, value REAL NOT NULL) WITHOUT "
            "ROWID;"
            "INSERT INTO entries VALUES(x'4100', x'3500');"
            "PRAGMA application_id=1279872089; PRAGMA user_version=1;";
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    // Taken after the connection is closed, so it is the whole file to compare with once the
    // read-only store is gone.
    const std::string before = readFile(file);
    {
        // Read as it is, it shows its entries, holds no runs, and stays byte for byte.
        KeyValueStore look(tmp.path(), saveTables(), KeyValueStore::Access::ReadOnly);
        EXPECT_EQ(look.mode(), KeyValueStore::Mode::ReadOnly);
        EXPECT_EQ(look.get(u"A"), u"5");
        // A read-only store can't add the missing table, so the ghost calls must cope without it:
        // the list is empty and a get finds nothing.
        EXPECT_TRUE(GhostTable(look).list().empty());
        std::vector<std::uint8_t> out;
        EXPECT_FALSE(GhostTable(look).get(1, out, nullptr));
    }
    EXPECT_EQ(readFile(file), before);
    {
        // Opening for writing is what adds the table. The file must still count as the game's own
        // and must not be moved aside, or the player would start with an empty save.
        KeyValueStore store(tmp.path(), saveTables());
        GhostTable ghosts(store);
        EXPECT_EQ(store.mode(), KeyValueStore::Mode::Disk);
        EXPECT_EQ(store.fileState(), KeyValueStore::FileState::Ours);
        EXPECT_TRUE(store.setAsidePath().empty());
        EXPECT_EQ(store.get(u"A"), u"5");
        EXPECT_TRUE(ghosts.set(1, 2, false, bytesOf("run")));
    }
    EXPECT_EQ(pragma(file, "PRAGMA user_version"), 3);  // the ghosts' and the history's schema
    // A second open checks that the upgraded file is recognised again and that the run reached the
    // disk.
    KeyValueStore again(tmp.path(), saveTables());
    EXPECT_EQ(again.fileState(), KeyValueStore::FileState::Ours);
    std::vector<std::uint8_t> out;
    ASSERT_TRUE(GhostTable(again).get(1, out, nullptr));
    EXPECT_EQ(out, bytesOf("run"));
}

}  // namespace
}  // namespace lily::testing
