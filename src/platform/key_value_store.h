// The persistent key-value store: texts of 16-bit code units under names of 16-bit code units,
// plus the small store of named preference floats, both in one SQLite file `<dir>/save.db`.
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

    // File name inside the data folder.
    static constexpr const char* kFileName = "save.db";

    // Opens (creating if needed) <dir>/save.db. Never fails: see Mode.
    explicit KeyValueStore(const std::filesystem::path& dir, Access access = Access::ReadWrite);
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

    // ---- ghost recordings: one stored run (opaque bytes) per river seed, in their own table of
    // the same file, so a batch writes a best score and its run together. `daily` marks the
    // day's river; the trim keeps the newest of those apart from the others.
    struct RecordingInfo {
        std::int64_t seed = 0;
        std::int64_t score = 0;
        bool daily = false;
        std::int64_t bytes = 0;
    };
    // Stores (or replaces) the run of `seed`; same answer as set.
    bool setRecording(std::int64_t seed, std::int64_t score, bool daily,
                      std::span<const std::uint8_t> bytes);
    // The stored run of `seed` into `bytes` (cleared first), and its score; false when there is
    // none or it cannot be read.
    bool getRecording(std::int64_t seed, std::vector<std::uint8_t>& bytes, std::int64_t* score);
    bool removeRecording(std::int64_t seed);
    // Keeps the `keepDaily` newest runs of the day's river, the `keepOther` newest of other
    // seeds and the run of `keepSeed`, and deletes the rest; same answer as set.
    bool trimRecordings(int keepDaily, int keepOther, std::int64_t keepSeed);
    bool clearRecordings();
    // Every stored run's seed, score and size, newest first (tools, tests).
    std::vector<RecordingInfo> recordings();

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
        SetRecording,
        GetRecording,
        RemoveRecording,
        TrimRecordings,
        ClearRecordings,
        ListRecordings,
        kStatementCount
    };
    enum class OpenResult { Ok, Damaged, Failed };

    OpenResult openDisk();
    OpenResult openReadOnly();
    OpenResult identifyFile();
    OpenResult prepareSchema();
    OpenResult prepareStatements();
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
    // A store of the first schema, without the ghost table: the table is added at open.
    bool needsUpgrade_ = false;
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
