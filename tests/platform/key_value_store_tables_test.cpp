// Tables of the caller's own in the store's file: created with the store, written in its
// batches, added to a file of an older schema at open, absent from an older file read as it is,
// and a file that has a table the caller does not know is newer than the caller.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/key_value_store.h"
#include "platform/log.h"
#include "support/temp_dir.h"

namespace lily::testing {
namespace {

using eng::KeyValueStore;
using Table = KeyValueStore::Table;

// Two tables, as a caller adds them over two versions: notes (schema 2), then tags (schema 3).
enum { kNotes, kTags };
enum { kAdd, kAll };
constexpr Table::Statement kNoteStatements[] = {
    {"INSERT INTO notes(id, body) VALUES(?1, ?2)", "storing a note"},
    {"SELECT id, body FROM notes ORDER BY id", "listing the notes"},
};
constexpr Table::Statement kTagStatements[] = {
    {"INSERT INTO tags(id) VALUES(?1)", "storing a tag"},
    {"SELECT id FROM tags ORDER BY id", "listing the tags"},
};
constexpr Table kNotesTable{"notes", "CREATE TABLE notes(id INTEGER PRIMARY KEY, body BLOB)", 2,
                            kNoteStatements};
constexpr Table kTagsTable{"tags", "CREATE TABLE tags(id INTEGER PRIMARY KEY)", 3, kTagStatements};
constexpr Table kVersion2[] = {kNotesTable};
constexpr Table kVersion3[] = {kNotesTable, kTagsTable};

std::vector<std::uint8_t> bytesOf(std::string_view s) {
    return std::vector<std::uint8_t>(s.begin(), s.end());
}

std::vector<std::int64_t> ids(KeyValueStore& store, int table) {
    std::vector<std::int64_t> out;
    auto q = store.query(table, kAll);
    while (q.next()) out.push_back(q.integer(0));
    return out;
}

long long userVersion(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* s = nullptr;
    long long v = -1;
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
        v = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    sqlite3_close(db);
    return v;
}

class StoreTables : public ::testing::Test {
  protected:
    void SetUp() override { eng::setLogLevel(eng::LogLevel::Error); }
    void TearDown() override { eng::setLogLevel(eng::LogLevel::Info); }
    std::filesystem::path file() const { return tmp.path() / KeyValueStore::kFileName; }
    TempDir tmp{"lilyhop-tables"};
};

TEST_F(StoreTables, RowsAreWrittenReadAndTakenBackWithTheBatch) {
    KeyValueStore store(tmp.path(), kVersion2);
    ASSERT_TRUE(store.persistent());
    ASSERT_TRUE(store.query(kNotes, kAdd).bind(1).bind(bytesOf("first")).write());
    // An empty blob is stored as an empty blob, not as NULL.
    ASSERT_TRUE(store.query(kNotes, kAdd).bind(2).bind(bytesOf("")).write());
    store.beginBatch();
    store.set(u"name", u"value");
    store.query(kNotes, kAdd).bind(3).bind(bytesOf("third")).write();
    store.rollbackBatch();
    EXPECT_EQ(store.get(u"name"), u"");
    {
        auto q = store.query(kNotes, kAll);
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.integer(0), 1);
        const auto body = q.blob(1);
        EXPECT_EQ(std::string(body.begin(), body.end()), "first");
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.integer(0), 2);
        EXPECT_TRUE(q.blob(1).empty());
        EXPECT_FALSE(q.next());
    }
    // A write that fails (the key is taken) is refused and says so.
    EXPECT_FALSE(store.query(kNotes, kAdd).bind(1).bind(bytesOf("again")).write());
    EXPECT_EQ(userVersion(file()), 2);
}

TEST_F(StoreTables, AnOlderFileGainsTheNewTablesAndANewerOneIsLeftAlone) {
    {
        KeyValueStore store(tmp.path(), kVersion2);
        ASSERT_TRUE(store.query(kNotes, kAdd).bind(7).bind(bytesOf("kept")).write());
    }
    {
        // Read as it is, the older file has its notes and no tags, and stays at its version.
        KeyValueStore look(tmp.path(), kVersion3, KeyValueStore::Access::ReadOnly);
        EXPECT_EQ(look.fileState(), KeyValueStore::FileState::Ours);
        EXPECT_EQ(ids(look, kNotes), std::vector<std::int64_t>{7});
        EXPECT_TRUE(ids(look, kTags).empty());
        EXPECT_FALSE(look.query(kTags, kAdd).bind(1).write());
    }
    EXPECT_EQ(userVersion(file()), 2);
    {
        KeyValueStore store(tmp.path(), kVersion3);
        EXPECT_EQ(store.fileState(), KeyValueStore::FileState::Ours);
        EXPECT_TRUE(store.setAsidePath().empty());
        EXPECT_EQ(ids(store, kNotes), std::vector<std::int64_t>{7});
        EXPECT_TRUE(store.query(kTags, kAdd).bind(4).write());
    }
    EXPECT_EQ(userVersion(file()), 3);
    // An older build, which knows the notes alone, leaves the newer file as it is.
    KeyValueStore older(tmp.path(), kVersion2);
    EXPECT_EQ(older.fileState(), KeyValueStore::FileState::Newer);
    EXPECT_EQ(older.mode(), KeyValueStore::Mode::Memory);
    older.query(kNotes, kAdd).bind(8).bind(bytesOf("x")).write();
    KeyValueStore again(tmp.path(), kVersion3);
    EXPECT_EQ(ids(again, kNotes), std::vector<std::int64_t>{7});
    EXPECT_EQ(ids(again, kTags), std::vector<std::int64_t>{4});
}

}  // namespace
}  // namespace lily::testing
