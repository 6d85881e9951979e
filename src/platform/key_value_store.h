// The persistent key-value store: texts of 16-bit code units under names of 16-bit code units,
// plus the small store of named preference floats, both in one SQLite file `<dir>/save.db`.
//
// Beside them the caller may keep tables of its own in the same file (Table, Query), so one
// batch writes entries and rows together.
//
// Contract the game relies on: get gives the stored text, or the empty text when the entry is
// absent or cannot be read (never a missing value); set replaces and survives the end of the
// application; removing an absent entry is harmless. Units come back exactly as they were set,
// including 128..255 and lone surrogate halves.
//
// Failures never throw and never reach the frame loop: every SQLite error is logged here with
// its cause and turned into `false` or the fallback. A damaged file is set aside (kept) and the
// store starts empty; when no file can be opened at all the store keeps its entries in memory for
// this session only and says so in the log. See docs/save-format.md.
#pragma once

#include <cstdint>      // Required for: std::int64_t, std::uint8_t
#include <filesystem>   // Required for: std::filesystem::path
#include <functional>   // Required for: std::function
#include <span>         // Required for: std::span
#include <string>       // Required for: std::u16string, std::string
#include <string_view>  // Required for: std::u16string_view, std::string_view
#include <utility>      // Required for: std::pair
#include <vector>       // Required for: std::vector

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

// `$XDG_DATA_HOME/lilyhop` when that variable holds an absolute path, else
// `$HOME/.local/share/lilyhop` (the account's home from the password database when HOME is
// unset). Empty when neither is known; a store opened on an empty path stays in memory.
std::filesystem::path defaultDataDir();

class KeyValueStore {
  public:
    enum class Mode {
        Disk,      // backed by <dir>/save.db
        ReadOnly,  // <dir>/save.db opened for reading only (inspection): every write answers false
        Memory,    // the file could not be opened: entries live for this session only
        Off,       // not even memory could be had: every call answers with its fallback
    };
    // How the store opens its file. ReadOnly is for tools that inspect a save (the dump): it
    // creates nothing, renames nothing, changes no mode bits and writes no byte; a file that is
    // missing, damaged or not ours leaves the store Off, with fileState() saying why.
    enum class Access { ReadWrite, ReadOnly };
    // What the open found at <dir>/save.db.
    enum class FileState {
        Ours,        // a store of this game, in this schema
        Created,     // none was there (or an empty or unfinished one of ours): a fresh store
        Missing,     // none is there (read-only access creates none)
        Damaged,     // SQLite reports damage, or the file is not a database at all
        NotOurs,     // a database, but another program's, or ours in another schema
        Newer,       // ours, written by a newer version of the game
        Unreadable,  // could not be opened or read (permissions, locks, a folder in its place)
    };

    // ---- tables of the caller's own, in the same file, so one batch writes entries and rows
    // together. Each is created with the store, and added in one transaction to a file of an
    // older schema at open; its statements are prepared at open and run through a Query.
    struct Table {
        const char* name = "";
        // Its CREATE TABLE statement, exactly as SQLite keeps it in sqlite_master: a file is ours
        // only when its tables are exactly the store's and these.
        const char* sql = "";
        // The schema version (PRAGMA user_version) that added it; the store's version is the
        // highest of these, and 1 (entries and prefs alone) when there are none.
        int since = 2;
        // The statements over it (over it and older tables), addressed by their index.
        struct Statement {
            const char* sql = "";
            const char* what = "";  // what it does, for the log ("storing a row")
        };
        std::span<const Statement> statements;
    };

    // File name inside the data folder.
    static constexpr const char* kFileName = "save.db";

    // Opens (creating if needed) <dir>/save.db, with the caller's `tables` beside the entries
    // (the span and what it points to must outlive the store). Never fails: see Mode.
    explicit KeyValueStore(const std::filesystem::path& dir, std::span<const Table> tables = {},
                           Access access = Access::ReadWrite);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // The stored text; the empty text when absent or unreadable.
    std::u16string get(std::u16string_view name);
    // Whether an entry exists (get cannot tell an absent entry from an empty one).
    bool has(std::u16string_view name);
    // true when the value is stored durably (outside a batch: on disk when this returns; inside
    // a batch: staged for commitBatch). In Memory mode the value is kept for the session and the
    // call answers false, since nothing will survive the application.
    bool set(std::u16string_view name, std::u16string_view value);
    // Deletes the entry; an absent entry is not an error. Same answer as set.
    bool remove(std::u16string_view name);

    // Preference floats (for example the loading progress "val").
    float getFloat(std::string_view name, float fallback);
    bool setFloat(std::string_view name, float value);

    // A batch makes several writes one transaction, so a full save is whole or not at all: a
    // kill during the batch leaves the previous full save. Batches nest; the outermost commit
    // decides. After any failed write inside a batch the rest of the batch is refused and the
    // commit rolls the whole batch back and answers false.
    bool beginBatch();
    bool commitBatch();
    void rollbackBatch();
    bool inBatch() const { return batchDepth_ > 0; }

    // One statement of a caller's table in use: bind the values in order (?1, ?2, ...), then
    // run it once as a write, or step through its rows. The statement is reset and its values
    // cleared when the Query ends. A statement that could not be prepared (no store, or a file
    // of an older schema read as it is, which lacks the table) binds nothing, writes nothing and
    // has no rows.
    class Query {
      public:
        ~Query();
        Query(const Query&) = delete;
        Query& operator=(const Query&) = delete;

        Query& bind(std::int64_t value);
        // An empty span binds an empty blob, never NULL. The bytes are not copied: they must
        // stay as they are until the write or the last row.
        Query& bind(std::span<const std::uint8_t> bytes);
        // Runs a write: the same answer as set, refused after a failed write in a batch.
        bool write();
        // The next row of a read; false at the end (an error on the way is logged).
        bool next();
        std::int64_t integer(int column) const;
        // Valid until the next call on this Query.
        std::span<const std::uint8_t> blob(int column) const;

      private:
        friend class KeyValueStore;
        Query(KeyValueStore& store, sqlite3_stmt* statement, const char* what);
        KeyValueStore& store_;
        sqlite3_stmt* s_ = nullptr;
        const char* what_ = "";
        int nextIndex_ = 1;
        bool bound_ = true;
        bool done_ = false;
    };

    // Statement `statement` of table `table` (indices into the lists the store was opened with).
    Query query(int table, int statement);

    // Every entry in name order, for tools (a save dump). Answers false on a read error (the
    // callback may have seen some entries by then).
    bool forEach(
        const std::function<void(std::u16string_view name, std::u16string_view value)>& fn);
    std::vector<std::pair<std::u16string, std::u16string>> entries();

    Mode mode() const { return mode_; }
    bool persistent() const { return mode_ == Mode::Disk; }
    const std::filesystem::path& filePath() const { return file_; }
    // Where a damaged file, or one that is not ours, was moved at open; empty when none was.
    const std::filesystem::path& setAsidePath() const { return setAside_; }
    // What the open found, and in words why a file could not be used (empty when it could).
    FileState fileState() const { return fileState_; }
    const std::string& fileProblem() const { return fileProblem_; }

  private:
    enum Statement {
        Get,
        Has,
        Set,
        Remove,
        GetFloat,
        SetFloat,
        Begin,
        Commit,
        Rollback,
        List,
        kStatementCount
    };
    enum class OpenResult { Ok, Damaged, Failed };

    OpenResult openDisk();
    OpenResult openReadOnly();
    OpenResult identifyFile();
    OpenResult prepareSchema();
    OpenResult createTables();
    OpenResult addNewerTables();
    OpenResult prepareStatements();
    bool knownTable(const std::string& name, const std::string& sql, int* since) const;
    bool setAside();
    void openMemory(bool copyFromDisk);
    void closeDb();
    bool write(Statement which, std::u16string_view name, const std::u16string_view* value);
    void failedWrite(const char* what, int rc);
    void logError(const char* what, int rc) const;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmts_[kStatementCount] = {};
    Mode mode_ = Mode::Off;
    Access access_ = Access::ReadWrite;
    FileState fileState_ = FileState::Missing;
    std::string fileProblem_;
    // The schema still has to be created, or its identity written (a fresh or unfinished file).
    bool needsSchema_ = false;
    // A store of an older schema: the tables it lacks are added at open (ReadWrite), or it is
    // read without them (ReadOnly).
    bool needsUpgrade_ = false;
    // The schema version found in the file, and the one the store writes.
    int fileVersion_ = 0;
    int schemaVersion_ = 1;
    std::span<const Table> tables_;
    // The prepared statements of the caller's tables, table after table.
    std::vector<sqlite3_stmt*> tableStmts_;
    bool stepWrite(sqlite3_stmt* s, const char* what);
    std::filesystem::path dir_;
    std::filesystem::path file_;
    std::filesystem::path setAside_;
    int batchDepth_ = 0;
    bool batchFailed_ = false;
    // Scratch buffers for the little-endian blobs, kept so a set in a frame reuses them.
    std::string nameBlob_;
    std::string valueBlob_;
};

}  // namespace eng
