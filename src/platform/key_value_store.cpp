#include "platform/key_value_store.h"

#include <fcntl.h>     // Required for: open(), O_* flags
#include <pwd.h>       // Required for: getpwuid_r()
#include <sqlite3.h>   // Required for: the SQLite C interface
#include <sys/stat.h>  // Required for: mkdir(), lstat(), chmod()
#include <unistd.h>    // Required for: close(), fsync(), getuid()

#include <algorithm>     // Required for: std::max()
#include <cerrno>        // Required for: errno, EEXIST
#include <cmath>         // Required for: std::isfinite()
#include <cstdlib>       // Required for: std::getenv()
#include <cstring>       // Required for: std::strerror()
#include <ctime>         // Required for: std::time()
#include <system_error>  // Required for: std::error_code

#include "platform/log.h"

namespace eng {
namespace {

// Schema of save.db with the store's own tables alone (entries and prefs); each of the caller's
// tables raises it (Table::since). A file from a newer build is left alone.
constexpr int kBaseSchemaVersion = 1;
// Marks the file as ours in its header ("LILY"), for file(1) and for anyone inspecting it.
constexpr int kApplicationId = 0x4C494C59;
// How long a write waits for another process holding the file (a second copy of the game) before
// it gives up, in milliseconds. Short, because the wait happens inside a frame.
constexpr int kBusyTimeoutMs = 100;

constexpr const char* kSql[] = {
    /* Get      */ "SELECT value FROM entries WHERE name = ?1",
    /* Has      */ "SELECT 1 FROM entries WHERE name = ?1",
    /* Set      */
    "INSERT INTO entries(name, value) VALUES(?1, ?2) "
    "ON CONFLICT(name) DO UPDATE SET value = excluded.value",
    /* Remove   */ "DELETE FROM entries WHERE name = ?1",
    /* GetFloat */ "SELECT value FROM prefs WHERE name = ?1",
    /* SetFloat */
    "INSERT INTO prefs(name, value) VALUES(?1, ?2) "
    "ON CONFLICT(name) DO UPDATE SET value = excluded.value",
    /* Begin    */ "BEGIN IMMEDIATE",
    /* Commit   */ "COMMIT",
    /* Rollback */ "ROLLBACK",
    /* List     */ "SELECT name, value FROM entries ORDER BY name",
};
static_assert(std::size(kSql) == 10, "one statement per Statement");

// The store's own two tables, as SQLite keeps their statements in sqlite_master. A file is ours
// only when its tables are exactly these and the caller's (and its header carries our
// application id and schema version).
struct TableSchema {
    const char* name;
    const char* sql;
};
constexpr TableSchema kBaseTables[] = {
    {"entries",
     "CREATE TABLE entries(name BLOB PRIMARY KEY NOT NULL, value BLOB NOT NULL) WITHOUT ROWID"},
    {"prefs",
     "CREATE TABLE prefs(name TEXT PRIMARY KEY NOT NULL, value REAL NOT NULL) WITHOUT ROWID"},
};

bool isDamage(int rc) {
    const int primary = rc & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// What a failure means to the player, in plain words, ahead of the library's own message.
const char* plainWords(int rc) {
    switch (rc & 0xFF) {
        case SQLITE_FULL:
            return "disk full";
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_CANTOPEN:
            return "cannot write";
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "in use by another copy of the game";
        case SQLITE_IOERR:
            return "the disk failed";
        default:
            return isDamage(rc) ? "damaged" : "failed";
    }
}

// The same for a system error; nullptr when it has no plainer name than its own.
const char* plainWordsForErrno(int err) {
    switch (err) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG:  // the file may grow no further: to the player, the disk is full
            return "disk full";
        case EACCES:
        case EPERM:
        case EROFS:
            return "cannot write";
        default:
            return nullptr;
    }
}

const char* plainWordsForErrnoOr(int err, const char* otherwise) {
    const char* words = plainWordsForErrno(err);
    return words != nullptr ? words : otherwise;
}

// Resets and clears the bindings of a statement when the call that used it returns, so no
// statement stays active (and holds a read transaction) between calls.
class StatementUse {
  public:
    explicit StatementUse(sqlite3_stmt* s) : s_(s) {}
    ~StatementUse() {
        if (s_ != nullptr) {
            sqlite3_reset(s_);
            sqlite3_clear_bindings(s_);
        }
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

  private:
    sqlite3_stmt* s_;
};

// Code units as little-endian bytes: the file reads the same on any machine.
void toBlob(std::u16string_view text, std::string& out) {
    out.resize(text.size() * 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto u = static_cast<unsigned>(text[i]);
        out[2 * i] = static_cast<char>(u & 0xFFu);
        out[2 * i + 1] = static_cast<char>(u >> 8);
    }
}

std::u16string fromBlob(const void* data, int bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    std::u16string out(static_cast<std::size_t>(bytes / 2), u'\0');
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = static_cast<char16_t>(p[2 * i] | (p[2 * i + 1] << 8));
    }
    return out;
}

bool bindBlob(sqlite3_stmt* s, int index, const std::string& blob) {
    // data() of a std::string is never null, so an empty text binds an empty blob, not NULL.
    return sqlite3_bind_blob(s, index, blob.data(), static_cast<int>(blob.size()), SQLITE_STATIC) ==
           SQLITE_OK;
}

// Creates every missing folder of `dir` with mode 0700: the save holds the player's progress and
// nobody else on the machine needs to read it.
bool ensureDir(const std::filesystem::path& dir) {
    std::filesystem::path partial;
    for (const auto& part : dir) {
        partial /= part;
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
            const int err = errno;
            // A folder that is there already was not to be made: on a read-only disk mkdir
            // answers "read-only" even for one that exists, and that is for the open to say.
            struct stat there {};
            if (::stat(partial.c_str(), &there) == 0 && S_ISDIR(there.st_mode))
                continue;
            LOG_ERROR("save store: cannot create folder %s: %s (%s)", partial.c_str(),
                      plainWordsForErrnoOr(err, "failed"), std::strerror(err));
            return false;
        }
    }
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        LOG_ERROR("save store: %s is not a folder", dir.c_str());
        return false;
    }
    return true;
}

// Makes a created or renamed file's directory entry durable too.
void syncDir(const std::filesystem::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// Percent-encodes a path for an SQLite URI, so "?", "#" or "%" in a folder name stay part of
// the name instead of becoming URI parameters.
std::string fileUri(const std::filesystem::path& path, const char* params) {
    std::string uri = "file:";
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (unsigned char c : path.string()) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '/' || c == '-' || c == '_' || c == '.' ||
                           c == '~';
        if (plain) {
            uri.push_back(static_cast<char>(c));
        } else {
            uri.push_back('%');
            uri.push_back(kHex[c >> 4]);
            uri.push_back(kHex[c & 0xFu]);
        }
    }
    uri += params;
    return uri;
}

// Runs PRAGMA quick_check. Ok: the answer is the single row "ok". Damaged: SQLite found damage
// (or could not read the file as a database). Failed: another error (locked, unreadable folder).
enum class Check { Ok, Damaged, Failed };
Check quickCheck(sqlite3* db, std::string& why) {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &s, nullptr);
    if (rc != SQLITE_OK) {
        why = sqlite3_errmsg(db);
        sqlite3_finalize(s);
        return isDamage(rc) ? Check::Damaged : Check::Failed;
    }
    bool ok = false;
    int rows = 0;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        const std::string row = text != nullptr ? text : "";
        if (rows++ == 0) {
            ok = row == "ok";
            why = row;
        }
    }
    Check result = Check::Ok;
    if (rc != SQLITE_DONE) {
        why = sqlite3_errmsg(db);
        result = isDamage(rc) ? Check::Damaged : Check::Failed;
    } else if (!ok || rows != 1) {
        result = Check::Damaged;
    }
    sqlite3_finalize(s);
    return result;
}

// One row of a pragma as an integer; -1 on error.
long long pragmaInt(sqlite3* db, const char* sql) {
    sqlite3_stmt* s = nullptr;
    long long value = -1;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW) {
        value = sqlite3_column_int64(s, 0);
    }
    sqlite3_finalize(s);
    return value;
}

}  // namespace

std::filesystem::path defaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The XDG rules say a relative value is to be ignored.
    if (xdg != nullptr && xdg[0] == '/')
        return std::filesystem::path(xdg) / "lilyhop";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / "lilyhop";
    }
    struct passwd pw {};
    struct passwd* found = nullptr;
    char buf[4096];
    if (::getpwuid_r(::getuid(), &pw, buf, sizeof buf, &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && found->pw_dir[0] != '\0') {
        return std::filesystem::path(found->pw_dir) / ".local" / "share" / "lilyhop";
    }
    return {};
}

KeyValueStore::KeyValueStore(const std::filesystem::path& dir, std::span<const Table> tables,
                             Access access)
    : access_(access), tables_(tables), dir_(dir) {
    schemaVersion_ = kBaseSchemaVersion;
    for (const Table& t : tables_) schemaVersion_ = std::max(schemaVersion_, t.since);
    if (!dir_.empty())
        file_ = dir_ / kFileName;
    if (access_ == Access::ReadOnly) {
        // Inspection: the file as it is, or nothing. No memory fallback, no set-aside.
        if (openReadOnly() == OpenResult::Ok) {
            mode_ = Mode::ReadOnly;
        } else {
            closeDb();
            mode_ = Mode::Off;
        }
        return;
    }
    OpenResult result = openDisk();
    bool damagedKept = false;
    if (result == OpenResult::Damaged) {
        closeDb();
        if (setAside()) {
            result = openDisk();
        } else {
            // Never write over a damaged file, and never use it half-read.
            damagedKept = true;
            result = OpenResult::Failed;
        }
    }
    if (result == OpenResult::Ok) {
        mode_ = Mode::Disk;
        LOG_INFO("save store: %s", file_.c_str());
        return;
    }
    closeDb();
    std::error_code ec;
    openMemory(!damagedKept && !file_.empty() && std::filesystem::is_regular_file(file_, ec));
}

KeyValueStore::~KeyValueStore() {
    if (batchDepth_ > 0) {
        LOG_WARN("save store: closed during a batch; the unfinished save is discarded");
        if (db_ != nullptr && sqlite3_get_autocommit(db_) == 0) {
            sqlite3_step(stmts_[Rollback]);
            sqlite3_reset(stmts_[Rollback]);
        }
    }
    closeDb();
}

KeyValueStore::OpenResult KeyValueStore::openDisk() {
    if (dir_.empty()) {
        LOG_ERROR("save store: no data folder is known (neither XDG_DATA_HOME nor HOME is set)");
        return OpenResult::Failed;
    }
    if (!ensureDir(dir_))
        return OpenResult::Failed;

    // SQLite creates its files with 0644 less the umask; create the file first with 0600, and
    // the -wal and -shm files then take the same mode from it.
    struct stat st {};
    const bool existed = ::lstat(file_.c_str(), &st) == 0;
    if (!existed) {
        const int fd = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            const int err = errno;
            LOG_ERROR("save store: cannot create %s: %s (%s)", file_.c_str(),
                      plainWordsForErrnoOr(err, "failed"), std::strerror(err));
            fileState_ = FileState::Unreadable;
            fileProblem_ = std::string("cannot create it: ") + std::strerror(err);
            return OpenResult::Failed;
        }
        ::close(fd);
        syncDir(dir_);
    }

    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
    int rc = sqlite3_open_v2(file_.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        logError("opening the file", rc);
        return OpenResult::Failed;
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);

    // Nothing is written to the file, not even its mode bits, until it is known to be ours.
    const OpenResult identity = identifyFile();
    if (identity != OpenResult::Ok)
        return identity;
    if (existed && S_ISREG(st.st_mode) && (st.st_mode & 077) != 0 && st.st_uid == ::getuid())
        ::chmod(file_.c_str(), 0600);

    // WAL: a commit appends to the log, so a kill mid-save leaves the last commit whole, and the
    // game reading the store never waits for a writer. FULL: the log is synced at every commit,
    // so a set that has returned survives a power cut too.
    sqlite3_stmt* s = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &s, nullptr);
    std::string journal;
    if (rc == SQLITE_OK && (rc = sqlite3_step(s)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        journal = text != nullptr ? text : "";
        rc = SQLITE_OK;
    }
    sqlite3_finalize(s);
    if (rc != SQLITE_OK) {
        logError("switching to the WAL journal", rc);
        return isDamage(rc) ? OpenResult::Damaged : OpenResult::Failed;
    }
    if (journal != "wal") {
        // The rollback journal still keeps every commit whole; only concurrency is lost.
        LOG_WARN("save store: the file system does not allow a WAL journal (journal \"%s\")",
                 journal.c_str());
    }
    rc = sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        logError("setting synchronous=FULL", rc);
        return OpenResult::Failed;
    }
    return prepareSchema();
}

// Reads the file's header and schema, writing nothing, and decides whether it is a store of
// ours: Ok for ours (needsSchema_ set when it is empty or its creation was cut short), Damaged
// for damage or another program's database (both are set aside), Failed when it cannot be read
// or was written by a newer version (left as it is).
KeyValueStore::OpenResult KeyValueStore::identifyFile() {
    needsSchema_ = false;
    needsUpgrade_ = false;
    fileVersion_ = 0;
    std::string why;
    const Check check = quickCheck(db_, why);
    if (check == Check::Damaged) {
        LOG_ERROR("save store: %s is damaged: %s", file_.c_str(), why.c_str());
        fileState_ = FileState::Damaged;
        fileProblem_ = "damaged: " + why;
        return OpenResult::Damaged;
    }
    if (check == Check::Failed) {
        LOG_ERROR("save store: cannot read %s: %s", file_.c_str(), why.c_str());
        fileState_ = FileState::Unreadable;
        fileProblem_ = "cannot read it: " + why;
        return OpenResult::Failed;
    }
    const long long pages = pragmaInt(db_, "PRAGMA page_count");
    const long long appId = pragmaInt(db_, "PRAGMA application_id");
    const long long version = pragmaInt(db_, "PRAGMA user_version");
    if (pages < 0 || appId == -1 || version < 0) {
        fileState_ = FileState::Unreadable;
        fileProblem_ = std::string("cannot read its header: ") + sqlite3_errmsg(db_);
        LOG_ERROR("save store: %s: %s", file_.c_str(), fileProblem_.c_str());
        return OpenResult::Failed;
    }
    if (pages == 0) {
        // A file of no pages: the one we just created, or one whose creation never got further.
        fileState_ = FileState::Created;
        needsSchema_ = true;
        return OpenResult::Ok;
    }

    // Every object in the schema must be one of our tables, with our statement.
    int ourTables = 0;
    int newestTable = kBaseSchemaVersion;  // the highest version that added a table found
    std::string foreign;
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT type, name, sql FROM sqlite_master ORDER BY name", -1,
                                &s, nullptr);
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        if ((rc = sqlite3_step(s)) != SQLITE_ROW)
            break;
        const auto text = [s](int col) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
            return std::string(t != nullptr ? t : "");
        };
        const std::string type = text(0), name = text(1), sql = text(2);
        int since = 0;
        if (type == "table" && knownTable(name, sql, &since)) {
            ++ourTables;
            newestTable = std::max(newestTable, since);
        } else {
            foreign += (foreign.empty() ? "" : ", ") + type + " " + name;
        }
    }
    if (rc != SQLITE_DONE) {
        fileProblem_ = std::string("cannot read its schema: ") + sqlite3_errmsg(db_);
        sqlite3_finalize(s);
        fileState_ = isDamage(rc) ? FileState::Damaged : FileState::Unreadable;
        LOG_ERROR("save store: %s: %s", file_.c_str(), fileProblem_.c_str());
        return isDamage(rc) ? OpenResult::Damaged : OpenResult::Failed;
    }
    sqlite3_finalize(s);

    const bool ourId = appId == kApplicationId;
    if (ourId && version > schemaVersion_) {
        fileState_ = FileState::Newer;
        fileProblem_ =
            "written by a newer version of the game (schema " + std::to_string(version) + ")";
        LOG_ERROR("save store: %s was written by a newer version of the game; it is left as it is",
                  file_.c_str());
        return OpenResult::Failed;
    }
    // Ours, in this schema or an older one: exactly the tables its version had. An older one
    // gains the tables added since at open.
    int tablesOfItsVersion = static_cast<int>(std::size(kBaseTables));
    for (const Table& t : tables_) tablesOfItsVersion += t.since <= version ? 1 : 0;
    if (foreign.empty() && ourId && version >= kBaseSchemaVersion && newestTable <= version &&
        ourTables == tablesOfItsVersion) {
        fileState_ = FileState::Ours;
        fileVersion_ = static_cast<int>(version);
        needsUpgrade_ = version < schemaVersion_;
        return OpenResult::Ok;
    }
    // Our creation writes the tables, then the application id, then the schema version; a kill
    // in between leaves some of them. Nothing foreign in it: finish it.
    if (foreign.empty() && (appId == 0 || ourId) && version == 0) {
        fileState_ = FileState::Created;
        needsSchema_ = true;
        return OpenResult::Ok;
    }
    fileState_ = FileState::NotOurs;
    char idText[16];
    std::snprintf(idText, sizeof idText, "0x%08llX",
                  static_cast<unsigned long long>(appId) & 0xFFFFFFFFull);
    fileProblem_ = std::string("not a save of this game (application id ") + idText +
                   ", schema version " + std::to_string(version) +
                   (foreign.empty() ? std::string() : ", holding " + foreign) + ")";
    LOG_ERROR("save store: %s is %s", file_.c_str(), fileProblem_.c_str());
    return OpenResult::Damaged;
}

// Read-only inspection: opens the file as it is, without creating, changing or renaming anything.
KeyValueStore::OpenResult KeyValueStore::openReadOnly() {
    struct stat st {};
    if (file_.empty() || ::stat(file_.c_str(), &st) != 0) {
        fileState_ = FileState::Missing;
        fileProblem_ = "there is no save store";
        return OpenResult::Failed;
    }
    if (!S_ISREG(st.st_mode)) {
        fileState_ = FileState::Unreadable;
        fileProblem_ = "it is not a file";
        return OpenResult::Failed;
    }
    // Without a log beside it, everything is in the file itself: "immutable" reads it without
    // creating the -wal and -shm files a reader of a WAL store otherwise leaves behind. With a
    // log (the game is running, or was killed), a plain read-only open reads the log too.
    std::error_code ec;
    const bool hasLog = std::filesystem::exists(file_.string() + "-wal", ec);
    const std::string uri = fileUri(file_, hasLog ? "?mode=ro" : "?mode=ro&immutable=1");
    const int rc = sqlite3_open_v2(
        uri.c_str(), &db_,
        SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE,
        nullptr);
    if (rc != SQLITE_OK) {
        fileState_ = FileState::Unreadable;
        fileProblem_ = std::string("cannot open it: ") + sqlite3_errstr(rc);
        logError("opening the file to read", rc);
        return OpenResult::Failed;
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    const OpenResult identity = identifyFile();
    if (identity != OpenResult::Ok)
        return identity;
    if (needsSchema_) {
        // Ours but empty or unfinished: nothing is stored in it yet.
        fileState_ = FileState::Missing;
        fileProblem_ = "the save store holds nothing yet";
        return OpenResult::Failed;
    }
    return prepareStatements();
}

bool KeyValueStore::knownTable(const std::string& name, const std::string& sql, int* since) const {
    for (const TableSchema& t : kBaseTables) {
        if (name == t.name && sql == t.sql) {
            *since = kBaseSchemaVersion;
            return true;
        }
    }
    for (const Table& t : tables_) {
        if (name == t.name && sql == t.sql) {
            *since = t.since;
            return true;
        }
    }
    return false;
}

KeyValueStore::OpenResult KeyValueStore::prepareSchema() {
    if (needsSchema_) {
        // Creating the tables creates every one of the caller's too.
        needsUpgrade_ = false;
        const OpenResult created = createTables();
        if (created != OpenResult::Ok)
            return created;
        needsSchema_ = false;
    }
    if (needsUpgrade_ && access_ == Access::ReadWrite) {
        const OpenResult added = addNewerTables();
        if (added != OpenResult::Ok)
            return added;
        needsUpgrade_ = false;
    }
    return prepareStatements();
}

KeyValueStore::OpenResult KeyValueStore::createTables() {
    // IF NOT EXISTS: an unfinished creation may have made some of them already.
    constexpr std::string_view kCreate = "CREATE TABLE ";
    std::string sql;
    const auto add = [&](const char* create) {
        sql += "CREATE TABLE IF NOT EXISTS ";
        sql += std::string_view(create).substr(kCreate.size());
        sql += ";";
    };
    for (const TableSchema& t : kBaseTables) add(t.sql);
    for (const Table& t : tables_) add(t.sql);
    sql += "PRAGMA application_id=" + std::to_string(kApplicationId) +
           ";PRAGMA user_version=" + std::to_string(schemaVersion_);
    char* err = nullptr;
    const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        // Said in the player's words (a full disk, a folder that cannot be written), then the
        // library's.
        sqlite3_free(err);
        logError("creating the tables", rc);
        return isDamage(rc) ? OpenResult::Damaged : OpenResult::Failed;
    }
    return OpenResult::Ok;
}

KeyValueStore::OpenResult KeyValueStore::addNewerTables() {
    // One transaction: a kill leaves the store of the older schema, upgraded next time.
    std::string sql = "BEGIN IMMEDIATE;";
    std::string names;
    for (const Table& t : tables_) {
        if (t.since <= fileVersion_)
            continue;
        sql += t.sql;
        sql += ";";
        names += (names.empty() ? "" : ", ") + std::string(t.name);
    }
    sql += "PRAGMA user_version=" + std::to_string(schemaVersion_) + ";COMMIT";
    char* err = nullptr;
    const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        LOG_ERROR("save store: cannot add the tables %s: %s (%d)", names.c_str(),
                  err != nullptr ? err : "?", rc);
        sqlite3_free(err);
        if (sqlite3_get_autocommit(db_) == 0)
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return isDamage(rc) ? OpenResult::Damaged : OpenResult::Failed;
    }
    LOG_INFO("save store: added the tables %s to %s", names.c_str(), file_.c_str());
    return OpenResult::Ok;
}

KeyValueStore::OpenResult KeyValueStore::prepareStatements() {
    const auto prepare = [this](const char* sql, sqlite3_stmt** out) {
        const int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr);
        if (rc == SQLITE_OK)
            return OpenResult::Ok;
        logError(sql, rc);
        // Tables that exist with other columns are not ours to use: set the file aside.
        return (isDamage(rc) || (rc & 0xFF) == SQLITE_ERROR) ? OpenResult::Damaged
                                                             : OpenResult::Failed;
    };
    for (int i = 0; i < kStatementCount; ++i) {
        const OpenResult r = prepare(kSql[i], &stmts_[i]);
        if (r != OpenResult::Ok)
            return r;
    }
    std::size_t count = 0;
    for (const Table& t : tables_) count += t.statements.size();
    tableStmts_.assign(count, nullptr);
    std::size_t at = 0;
    for (const Table& t : tables_) {
        // An older store read as it is lacks the newer tables: their statements stay unprepared.
        const bool absent = needsUpgrade_ && access_ == Access::ReadOnly && t.since > fileVersion_;
        for (const Table::Statement& st : t.statements) {
            if (!absent) {
                const OpenResult r = prepare(st.sql, &tableStmts_[at]);
                if (r != OpenResult::Ok)
                    return r;
            }
            ++at;
        }
    }
    return OpenResult::Ok;
}

bool KeyValueStore::setAside() {
    const auto stamp = static_cast<long long>(std::time(nullptr));
    std::filesystem::path target;
    std::error_code ec;
    for (int n = 0; n < 100; ++n) {
        std::string name = file_.string() + ".damaged-" + std::to_string(stamp);
        if (n > 0)
            name += "." + std::to_string(n);
        target = name;
        if (!std::filesystem::exists(target, ec))
            break;
    }
    if (::rename(file_.c_str(), target.c_str()) != 0) {
        LOG_ERROR(
            "save store: cannot move the damaged %s aside: %s; it is left untouched and "
            "this session is not saved",
            file_.c_str(), std::strerror(errno));
        return false;
    }
    // The log and index belong to the damaged file; moved with it, they cannot be replayed
    // into the new one.
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string from = file_.string() + suffix;
        const std::string to = target.string() + suffix;
        if (std::filesystem::exists(from, ec) && ::rename(from.c_str(), to.c_str()) != 0) {
            ::unlink(from.c_str());
        }
    }
    syncDir(dir_);
    setAside_ = target;
    LOG_ERROR("save store: the damaged save was kept as %s; progress starts empty", target.c_str());
    return true;
}

void KeyValueStore::openMemory(bool copyFromDisk) {
    int rc =
        sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        logError("opening a store in memory", rc);
        closeDb();
        mode_ = Mode::Off;
        LOG_ERROR("save store: no store at all; progress is neither kept nor saved");
        return;
    }
    bool copied = false;
    if (copyFromDisk) {
        // The file is intact but cannot be written (read-only folder, locked): show the saved
        // progress anyway. Read-only first, so a log not yet folded in is seen; "immutable" when
        // even that needs a write (the WAL index).
        for (const char* params : {"?mode=ro", "?mode=ro&immutable=1"}) {
            sqlite3* src = nullptr;
            const std::string uri = fileUri(file_, params);
            rc =
                sqlite3_open_v2(uri.c_str(), &src, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
            std::string why;
            if (rc == SQLITE_OK && quickCheck(src, why) == Check::Ok) {
                sqlite3_backup* b = sqlite3_backup_init(db_, "main", src, "main");
                if (b != nullptr) {
                    rc = sqlite3_backup_step(b, -1);
                    sqlite3_backup_finish(b);
                    copied = rc == SQLITE_DONE;
                }
            }
            sqlite3_close_v2(src);
            if (copied)
                break;
        }
    }
    // CREATE ... IF NOT EXISTS leaves a copied schema as it is; a fresh memory store gets ours.
    needsSchema_ = true;
    if (prepareSchema() != OpenResult::Ok && copied) {
        // The copy holds tables we cannot use: start from an empty store instead.
        closeDb();
        copied = false;
        needsSchema_ = true;
        if (sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK ||
            prepareSchema() != OpenResult::Ok) {
            closeDb();
            mode_ = Mode::Off;
            LOG_ERROR("save store: no store at all; progress is neither kept nor saved");
            return;
        }
    }
    if (stmts_[0] == nullptr) {
        closeDb();
        mode_ = Mode::Off;
        LOG_ERROR("save store: no store at all; progress is neither kept nor saved");
        return;
    }
    mode_ = Mode::Memory;
    LOG_ERROR("save store: working in memory only%s; nothing of this session will be saved",
              copied ? " (with a read-only copy of the saved progress)" : "");
}

void KeyValueStore::closeDb() {
    for (auto& s : stmts_) {
        sqlite3_finalize(s);
        s = nullptr;
    }
    for (sqlite3_stmt* s : tableStmts_) sqlite3_finalize(s);
    tableStmts_.clear();
    if (db_ != nullptr)
        sqlite3_close_v2(db_);
    db_ = nullptr;
}

void KeyValueStore::logError(const char* what, int rc) const {
    // An I/O error says more through the system's own error: a full disk, a read-only folder.
    const int err = db_ != nullptr ? sqlite3_system_errno(db_) : 0;
    const char* words = plainWords(rc);
    if ((rc & 0xFF) == SQLITE_IOERR)
        words = plainWordsForErrnoOr(err, words);
    LOG_ERROR("save store: %s failed: %s (%s, %d)", what, words,
              db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc), rc);
}

void KeyValueStore::failedWrite(const char* what, int rc) {
    logError(what, rc);
    if (batchDepth_ > 0 && !batchFailed_) {
        batchFailed_ = true;
        LOG_ERROR("save store: the save in progress is abandoned; the previous one stays");
    }
}

std::u16string KeyValueStore::get(std::u16string_view name) {
    if (db_ == nullptr)
        return {};
    sqlite3_stmt* s = stmts_[Get];
    StatementUse use(s);
    toBlob(name, nameBlob_);
    if (!bindBlob(s, 1, nameBlob_))
        return {};
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
        const int bytes = sqlite3_column_bytes(s, 0);
        const void* data = sqlite3_column_blob(s, 0);
        if (bytes % 2 != 0) {
            LOG_WARN(
                "save store: an entry of %d bytes is not a text of 16-bit units; read as "
                "absent",
                bytes);
            return {};
        }
        return bytes > 0 ? fromBlob(data, bytes) : std::u16string();
    }
    if (rc != SQLITE_DONE)
        logError("reading an entry", rc);
    return {};
}

bool KeyValueStore::has(std::u16string_view name) {
    if (db_ == nullptr)
        return false;
    sqlite3_stmt* s = stmts_[Has];
    StatementUse use(s);
    toBlob(name, nameBlob_);
    if (!bindBlob(s, 1, nameBlob_))
        return false;
    const int rc = sqlite3_step(s);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        logError("looking up an entry", rc);
    return rc == SQLITE_ROW;
}

bool KeyValueStore::write(Statement which, std::u16string_view name,
                          const std::u16string_view* value) {
    if (db_ == nullptr)
        return false;
    if (batchDepth_ > 0 && batchFailed_)
        return false;
    sqlite3_stmt* s = stmts_[which];
    StatementUse use(s);
    toBlob(name, nameBlob_);
    bool bound = bindBlob(s, 1, nameBlob_);
    if (value != nullptr) {
        toBlob(*value, valueBlob_);
        bound = bound && bindBlob(s, 2, valueBlob_);
    }
    const int rc = bound ? sqlite3_step(s) : SQLITE_RANGE;
    if (rc != SQLITE_DONE) {
        failedWrite(which == Set ? "storing an entry" : "deleting an entry", rc);
        return false;
    }
    return mode_ == Mode::Disk;
}

bool KeyValueStore::set(std::u16string_view name, std::u16string_view value) {
    return write(Set, name, &value);
}

bool KeyValueStore::remove(std::u16string_view name) {
    return write(Remove, name, nullptr);
}

float KeyValueStore::getFloat(std::string_view name, float fallback) {
    if (db_ == nullptr)
        return fallback;
    sqlite3_stmt* s = stmts_[GetFloat];
    StatementUse use(s);
    if (sqlite3_bind_text(s, 1, name.data(), static_cast<int>(name.size()), SQLITE_STATIC) !=
        SQLITE_OK) {
        return fallback;
    }
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
        const int type = sqlite3_column_type(s, 0);
        if (type == SQLITE_FLOAT || type == SQLITE_INTEGER) {
            return static_cast<float>(sqlite3_column_double(s, 0));
        }
        return fallback;
    }
    if (rc != SQLITE_DONE)
        logError("reading a preference", rc);
    return fallback;
}

bool KeyValueStore::setFloat(std::string_view name, float value) {
    if (db_ == nullptr)
        return false;
    if (batchDepth_ > 0 && batchFailed_)
        return false;
    if (!std::isfinite(value)) {
        // SQLite keeps NaN as NULL; a preference that cannot be read back is refused here.
        LOG_WARN("save store: preference \"%.*s\" is not a finite number; not stored",
                 static_cast<int>(name.size()), name.data());
        return false;
    }
    sqlite3_stmt* s = stmts_[SetFloat];
    StatementUse use(s);
    int rc = sqlite3_bind_text(s, 1, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
    if (rc == SQLITE_OK)
        rc = sqlite3_bind_double(s, 2, static_cast<double>(value));
    if (rc == SQLITE_OK)
        rc = sqlite3_step(s);
    if (rc != SQLITE_DONE) {
        failedWrite("storing a preference", rc);
        return false;
    }
    return mode_ == Mode::Disk;
}

bool KeyValueStore::beginBatch() {
    if (batchDepth_++ > 0)
        return !batchFailed_;
    batchFailed_ = false;
    if (db_ == nullptr) {
        batchFailed_ = true;
        return false;
    }
    sqlite3_stmt* s = stmts_[Begin];
    StatementUse use(s);
    const int rc = sqlite3_step(s);
    if (rc != SQLITE_DONE) {
        // Without the transaction the writes could land one by one; refuse them instead.
        failedWrite("starting a save", rc);
        return false;
    }
    return true;
}

bool KeyValueStore::commitBatch() {
    if (batchDepth_ == 0) {
        LOG_WARN("save store: commit without a batch");
        return false;
    }
    if (--batchDepth_ > 0)
        return !batchFailed_;
    if (db_ == nullptr)
        return false;
    const bool failed = batchFailed_;
    batchFailed_ = false;
    if (!failed) {
        sqlite3_stmt* s = stmts_[Commit];
        StatementUse use(s);
        const int rc = sqlite3_step(s);
        if (rc == SQLITE_DONE)
            return mode_ == Mode::Disk;
        logError("committing a save", rc);
    }
    if (sqlite3_get_autocommit(db_) == 0) {
        sqlite3_stmt* s = stmts_[Rollback];
        StatementUse use(s);
        const int rc = sqlite3_step(s);
        if (rc != SQLITE_DONE)
            logError("rolling back a save", rc);
    }
    return false;
}

void KeyValueStore::rollbackBatch() {
    if (batchDepth_ == 0)
        return;
    batchFailed_ = true;
    if (--batchDepth_ > 0)
        return;
    batchFailed_ = false;
    if (db_ != nullptr && sqlite3_get_autocommit(db_) == 0) {
        sqlite3_stmt* s = stmts_[Rollback];
        StatementUse use(s);
        const int rc = sqlite3_step(s);
        if (rc != SQLITE_DONE)
            logError("rolling back a save", rc);
    }
}

bool KeyValueStore::stepWrite(sqlite3_stmt* s, const char* what) {
    const int rc = sqlite3_step(s);
    if (rc != SQLITE_DONE) {
        failedWrite(what, rc);
        return false;
    }
    return mode_ == Mode::Disk;
}

KeyValueStore::Query KeyValueStore::query(int table, int statement) {
    std::size_t at = 0;
    for (int t = 0; t < table && t < static_cast<int>(tables_.size()); ++t)
        at += tables_[static_cast<std::size_t>(t)].statements.size();
    if (table < 0 || table >= static_cast<int>(tables_.size()) || statement < 0 ||
        statement >= static_cast<int>(tables_[static_cast<std::size_t>(table)].statements.size())) {
        LOG_ERROR("save store: there is no statement %d of table %d", statement, table);
        return Query(*this, nullptr, "");
    }
    const Table::Statement& st =
        tables_[static_cast<std::size_t>(table)].statements[static_cast<std::size_t>(statement)];
    at += static_cast<std::size_t>(statement);
    sqlite3_stmt* s = db_ != nullptr && at < tableStmts_.size() ? tableStmts_[at] : nullptr;
    return Query(*this, s, st.what);
}

KeyValueStore::Query::Query(KeyValueStore& store, sqlite3_stmt* statement, const char* what)
    : store_(store), s_(statement), what_(what) {}

KeyValueStore::Query::~Query() {
    if (s_ != nullptr) {
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
    }
}

KeyValueStore::Query& KeyValueStore::Query::bind(std::int64_t value) {
    if (s_ != nullptr && bound_)
        bound_ = sqlite3_bind_int64(s_, nextIndex_, value) == SQLITE_OK;
    ++nextIndex_;
    return *this;
}

KeyValueStore::Query& KeyValueStore::Query::bind(std::span<const std::uint8_t> bytes) {
    static const std::uint8_t kNone = 0;  // data() of an empty span may be null, which binds NULL
    if (s_ != nullptr && bound_) {
        bound_ = sqlite3_bind_blob(s_, nextIndex_, bytes.empty() ? &kNone : bytes.data(),
                                   static_cast<int>(bytes.size()), SQLITE_STATIC) == SQLITE_OK;
    }
    ++nextIndex_;
    return *this;
}

bool KeyValueStore::Query::write() {
    if (store_.db_ == nullptr || s_ == nullptr || done_ ||
        (store_.batchDepth_ > 0 && store_.batchFailed_))
        return false;
    done_ = true;
    if (!bound_) {
        store_.failedWrite(what_, SQLITE_RANGE);
        return false;
    }
    return store_.stepWrite(s_, what_);
}

bool KeyValueStore::Query::next() {
    if (store_.db_ == nullptr || s_ == nullptr || done_ || !bound_)
        return false;
    const int rc = sqlite3_step(s_);
    if (rc == SQLITE_ROW)
        return true;
    done_ = true;
    if (rc != SQLITE_DONE)
        store_.logError(what_, rc);
    return false;
}

std::int64_t KeyValueStore::Query::integer(int column) const {
    return s_ != nullptr ? sqlite3_column_int64(s_, column) : 0;
}

std::span<const std::uint8_t> KeyValueStore::Query::blob(int column) const {
    if (s_ == nullptr)
        return {};
    const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(s_, column));
    const int n = sqlite3_column_bytes(s_, column);
    if (data == nullptr || n <= 0)
        return {};
    return {data, static_cast<std::size_t>(n)};
}

bool KeyValueStore::forEach(
    const std::function<void(std::u16string_view name, std::u16string_view value)>& fn) {
    if (db_ == nullptr)
        return false;
    sqlite3_stmt* s = stmts_[List];
    StatementUse use(s);
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        const int nameBytes = sqlite3_column_bytes(s, 0);
        const std::u16string name = fromBlob(sqlite3_column_blob(s, 0), nameBytes);
        const int valueBytes = sqlite3_column_bytes(s, 1);
        const std::u16string value = fromBlob(sqlite3_column_blob(s, 1), valueBytes);
        fn(name, value);
    }
    if (rc != SQLITE_DONE) {
        logError("listing the entries", rc);
        return false;
    }
    return true;
}

std::vector<std::pair<std::u16string, std::u16string>> KeyValueStore::entries() {
    std::vector<std::pair<std::u16string, std::u16string>> out;
    forEach([&](std::u16string_view n, std::u16string_view v) { out.emplace_back(n, v); });
    return out;
}

}  // namespace eng
