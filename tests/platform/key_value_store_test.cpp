#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/key_value_store.h"
#include "platform/log.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using eng::KeyValueStore;

namespace {

// Reads in binary mode so that comparisons are byte for byte. A file that cannot be opened gives
// an empty string, not an error.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole content; the stream's destructor flushes and closes the file, so the bytes
// are there for the next reader once this returns.
void writeFile(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// quick_check through a connection of its own, not through the store under test.
std::string quickCheck(const fs::path& file) {
    // The result is "ok" for a sound file, otherwise SQLite's own message or the first problem it
    // lists. Opening without SQLITE_OPEN_CREATE makes a missing file count as "open failed"
    // instead of passing as a new empty database. Write access lets SQLite recover a WAL left
    // behind by a killed process.
    sqlite3* db = nullptr;
    std::string result = "open failed";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW) {
            // The text belongs to the statement and dies with sqlite3_finalize, so it is copied
            // into the string first.
            result = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        } else {
            result = sqlite3_errmsg(db);
        }
        sqlite3_finalize(s);
    }
    // Runs after a failed open too: SQLite usually hands out a handle even then, and closing a
    // null one does nothing.
    sqlite3_close(db);
    return result;
}

// Matches the sink's callback signature; the user pointer must be a std::string that outlives the
// registration. The newline keeps messages apart, so a search cannot match across two of them.
void captureLog(eng::LogLevel, const char* line, void* user) {
    static_cast<std::string*>(user)->append(line).append("\n");
}

// A fresh folder per test, and the log captured (and kept off the console) while it runs.
class StoreTest : public ::testing::Test {
  protected:
    // Only the paths are set here. dir_ is not created, so a store opened on it has to make both
    // missing levels itself, and tests that need the folder beforehand create it.
    void SetUp() override {
        ASSERT_FALSE(tmp_.path().empty());
        root_ = tmp_.path();
        dir_ = root_ / "data" / "lilyhop";
        eng::setLogSink(captureLog, &log_);
        eng::setLogLevel(static_cast<eng::LogLevel>(4));  // keep the console quiet; sink sees all
    }
    // The sink holds a pointer to log_, which dies with the fixture, so it must be detached before
    // then.
    void TearDown() override {
        eng::setLogSink(nullptr, nullptr);
        eng::setLogLevel(eng::LogLevel::Info);
    }
    // Counts overlapping matches too, because each search resumes one character after the last
    // hit: "aa" occurs twice in "aaa".
    std::size_t countInLog(const std::string& what) const {
        std::size_t n = 0;
        for (auto p = log_.find(what); p != std::string::npos; p = log_.find(what, p + 1)) ++n;
        return n;
    }
    fs::path file() const { return dir_ / "save.db"; }

    lily::testing::TempDir tmp_{"lilyhop-store"};  // removed with the fixture
    fs::path root_;
    fs::path dir_;
    std::string log_;
};

// Builds strings from raw code units, since a literal cannot spell a lone surrogate such as
// 0xD800.
std::u16string units(std::initializer_list<unsigned> list) {
    std::u16string s;
    for (unsigned u : list) s.push_back(static_cast<char16_t>(u));
    return s;
}

// Names and values come back unit for unit, in the session and after a reopen.
TEST_F(StoreTest, EveryUnitValueRoundTrips) {
    // These 128 units fit in one byte but lie outside ASCII, so a detour through a narrow or UTF-8
    // string that mixes up the two would show here.
    std::u16string upperHalf;
    for (unsigned u = 128; u < 256; ++u) upperHalf.push_back(static_cast<char16_t>(u));
    std::u16string everyUnit;
    // The bound is exclusive, giving 65,536 units from 0 to 0xFFFF, with NUL and the surrogates in
    // numeric order.
    for (unsigned u = 0; u < 0x10000; ++u) everyUnit.push_back(static_cast<char16_t>(u));
    // The names must differ from each other: all the values are written before the first is read,
    // so a repeated name would overwrite an earlier case.
    const struct {
        const char* what;
        std::u16string name;
        std::u16string value;
    } cases[] = {
        {"plain ascii", u"SavedData", u"saved"},
        {"units 128..255 both ways", upperHalf, upperHalf},
        {"lone high surrogate", units({0xD800}), units({0xDBFF, 0x41})},
        {"lone low surrogate", units({0xDC00, 0x80}), units({0xDFFF})},
        {"reversed pair", units({0xDC00, 0xD800}), units({0xDC00, 0xD800})},
        {"NUL inside", units({0x61, 0, 0x62}), units({0, 0, 0})},
        {"U+FFFF and a real pair", units({0xFFFF}), u"\U0001F438"},
        {"every unit once", u"all", everyUnit},
        {"empty value", u"nothing", u""},
        {"empty name", u"", u"under no name"},
    };
    {
        // The inner scope closes this store before the second one opens, so the later checks read
        // from disk and not from a live session.
        KeyValueStore store(dir_);
        ASSERT_EQ(store.mode(), KeyValueStore::Mode::Disk);
        for (const auto& c : cases) EXPECT_TRUE(store.set(c.name, c.value)) << c.what;
        for (const auto& c : cases) EXPECT_EQ(store.get(c.name), c.value) << c.what;
    }
    KeyValueStore reopened(dir_);
    for (const auto& c : cases) {
        // Needed beside get, which also answers an empty string for an absent name; without it a
        // lost "empty value" entry would pass.
        EXPECT_TRUE(reopened.has(c.name)) << c.what;
        EXPECT_EQ(reopened.get(c.name), c.value) << c.what;
    }
    // "a" and "a\0" are different names.
    EXPECT_FALSE(reopened.has(units({0x61, 0})));
    EXPECT_EQ(countInLog("error"), 0u) << log_;
}

// An absent entry and an empty one both read as u"", so has is what tells them apart. The steps
// follow one key from absent to empty, replaced and removed.
TEST_F(StoreTest, AbsentEmptyReplaceAndDelete) {
    KeyValueStore store(dir_);
    EXPECT_EQ(store.get(u"missing"), u"");
    EXPECT_FALSE(store.has(u"missing"));
    EXPECT_TRUE(store.remove(u"missing"));  // deleting an absent entry is harmless

    EXPECT_TRUE(store.set(u"k", u""));
    EXPECT_TRUE(store.has(u"k"));
    EXPECT_EQ(store.get(u"k"), u"");

    EXPECT_TRUE(store.set(u"k", u"first"));
    EXPECT_TRUE(store.set(u"k", u"second"));
    EXPECT_EQ(store.get(u"k"), u"second");
    // The key was set three times, so a count of 1 shows that set replaces the entry and does not
    // add another.
    EXPECT_EQ(store.entries().size(), 1u);

    EXPECT_TRUE(store.remove(u"k"));
    EXPECT_FALSE(store.has(u"k"));
    EXPECT_EQ(store.get(u"k"), u"");
}

TEST_F(StoreTest, PreferenceFloatsLiveBesideTheEntries) {
    {
        // The fallback is tried with two different values while nothing is stored, which shows
        // that it comes from the caller and is not a fixed default.
        KeyValueStore store(dir_);
        EXPECT_EQ(store.getFloat("val", 0.0f), 0.0f);  // never stored: the fallback
        EXPECT_EQ(store.getFloat("val", -1.0f), -1.0f);
        EXPECT_TRUE(store.setFloat("val", 37.5f));
        EXPECT_TRUE(store.setFloat("val", 98.5f));
        EXPECT_FALSE(store.setFloat("bad", std::nanf("")));  // cannot be read back: refused
        // Floats and entries have separate name spaces: this must not disturb the 98.5 stored
        // under the same name, as the reopened store confirms.
        EXPECT_TRUE(store.set(u"val", u"an entry of the same name"));
    }
    KeyValueStore store(dir_);
    EXPECT_EQ(store.getFloat("val", 0.0f), 98.5f);
    // The refused NaN left no trace, so the fallback comes back after reopening.
    EXPECT_EQ(store.getFloat("bad", 2.0f), 2.0f);
    EXPECT_EQ(store.get(u"val"), u"an entry of the same name");
}

TEST_F(StoreTest, ForEachListsEveryEntryInNameOrder) {
    // The entries go in as 0xB0, 0x41, 0x80 and must come out as 0x41, 0x80, 0xB0, so insertion
    // order cannot pass for name order.
    KeyValueStore store(dir_);
    store.set(units({0xB0}), u"3");
    store.set(u"A", u"1");
    store.set(units({0x80}), u"2");
    std::vector<std::u16string> names;
    EXPECT_TRUE(
        store.forEach([&](std::u16string_view n, std::u16string_view) { names.emplace_back(n); }));
    EXPECT_EQ(names, (std::vector<std::u16string>{u"A", units({0x80}), units({0xB0})}));
}

TEST_F(StoreTest, BatchIsOneTransaction) {
    KeyValueStore store(dir_);
    store.set(u"a", u"old");
    store.set(u"b", u"old");

    // Rolled back: nothing of the batch remains.
    EXPECT_TRUE(store.beginBatch());
    // One existing key is changed and one new key added, so the rollback has to restore an old
    // value as well as remove an entry.
    EXPECT_TRUE(store.set(u"a", u"new"));
    EXPECT_TRUE(store.set(u"c", u"new"));
    store.rollbackBatch();
    EXPECT_EQ(store.get(u"a"), u"old");
    EXPECT_FALSE(store.has(u"c"));

    // Nested batches commit with the outermost.
    EXPECT_TRUE(store.beginBatch());
    EXPECT_TRUE(store.set(u"a", u"new"));
    EXPECT_TRUE(store.beginBatch());
    EXPECT_TRUE(store.set(u"b", u"new"));
    EXPECT_TRUE(store.commitBatch());
    // The inner commit only closes its own level; the batch stays open until the second
    // commitBatch.
    EXPECT_TRUE(store.inBatch());
    EXPECT_TRUE(store.commitBatch());
    EXPECT_FALSE(store.inBatch());
    EXPECT_FALSE(store.commitBatch());  // no batch open

    // Opened while the first store is still alive, so these values come through the file and not
    // from the first store's memory.
    KeyValueStore reopened(dir_);
    EXPECT_EQ(reopened.get(u"a"), u"new");
    EXPECT_EQ(reopened.get(u"b"), u"new");
}

// A set outside a batch is on disk when it returns: a child that is killed right after the
// call leaves the value behind; a batch it never committed leaves nothing.
TEST_F(StoreTest, SetIsDurableWhenItReturns) {
    // The fork comes before a store is opened, because an SQLite connection must not be carried
    // into a child process.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        KeyValueStore store(dir_);
        // Both writes have to succeed before the child kills itself. Otherwise it exits with 1,
        // and the parent's WIFSIGNALED check tells a failed write apart from a lost one.
        const bool ok = store.set(u"gems", u"1250") && store.setFloat("val", 42.0f);
        // This batch is still open when SIGKILL arrives. No destructor runs, so nothing can commit
        // it or roll it back in an orderly way.
        store.beginBatch();
        store.set(u"gems", u"uncommitted");
        if (ok)
            ::raise(SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Reached only after waitpid has collected the child, so the file is no longer changing when
    // the parent opens it.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child could not store the entry";
    KeyValueStore store(dir_);
    EXPECT_EQ(store.get(u"gems"), u"1250");
    EXPECT_EQ(store.getFloat("val", 0.0f), 42.0f);
}

TEST_F(StoreTest, FolderIs0700AndFilesAre0600WhateverTheUmask) {
    // With a mask of 0 the system removes no permission bits, so the modes seen below are the ones
    // the store asked for. The mask belongs to the whole process and is put back afterwards.
    const mode_t old = ::umask(0);
    {
        KeyValueStore store(dir_);
        store.set(u"k", u"v");
        struct stat st {};
        ASSERT_EQ(::stat(dir_.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        ASSERT_EQ(::stat(file().c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        // Checked while the store is open, since SQLite normally deletes the WAL when the last
        // connection closes.
        const fs::path wal = file().string() + "-wal";
        ASSERT_EQ(::stat(wal.c_str(), &st), 0) << "the WAL journal is in use";
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
    ::umask(old);
}

TEST(KeyValueStoreDefaults, DataDirFollowsXdgThenHome) {
    const char* savedXdg = std::getenv("XDG_DATA_HOME");
    const char* savedHome = std::getenv("HOME");
    // The values are copied before the loop, because setenv and unsetenv may invalidate what
    // getenv returned. Afterwards the saved pointers serve only to tell an unset variable from an
    // empty one.
    const std::string xdg = savedXdg ? savedXdg : "", home = savedHome ? savedHome : "";
    // An absolute XDG_DATA_HOME wins; a relative, empty or unset one falls back to .local/share
    // under HOME. The last case uses another HOME, so an answer remembered from an earlier case
    // would fail.
    const struct {
        const char* xdg;  // nullptr: unset
        const char* home;
        fs::path expected;
    } cases[] = {
        {"/x/data", "/home/p", "/x/data/lilyhop"},
        {"relative/data", "/home/p", "/home/p/.local/share/lilyhop"},  // must be absolute
        {"", "/home/p", "/home/p/.local/share/lilyhop"},
        {nullptr, "/home/q", "/home/q/.local/share/lilyhop"},
    };
    for (const auto& c : cases) {
        if (c.xdg)
            ::setenv("XDG_DATA_HOME", c.xdg, 1);
        else
            ::unsetenv("XDG_DATA_HOME");
        ::setenv("HOME", c.home, 1);
        EXPECT_EQ(eng::defaultDataDir(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
    if (savedXdg)
        ::setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    if (savedHome)
        ::setenv("HOME", home.c_str(), 1);
    else
        ::unsetenv("HOME");
}

// Ways of damaging a real save file.
struct Damage {
    const char* what;
    // A plain function pointer, so the lambdas below cannot capture. An ASSERT inside one leaves
    // only that lambda, not the test that called it.
    void (*apply)(const fs::path& file);
};

// The read-only folder test picks the garbage case by index 0, so that entry has to stay first.
const Damage kDamages[] = {
    {"garbage over the whole file",
     [](const fs::path& f) {
         std::string bytes = readFile(f);
         // The fixed seed gives the same garbage on every run; the file keeps its length.
         std::mt19937 rng(5);
         for (char& b : bytes) b = static_cast<char>(rng());
         writeFile(f, bytes);
     }},
    {"truncated to half", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2); }},
    {"truncated inside the header", [](const fs::path& f) { fs::resize_file(f, 60); }},
    {"header magic overwritten",
     [](const fs::path& f) {
         std::string bytes = readFile(f);
         // The replacement is 16 characters, exactly the length of the magic string, so the rest
         // of the file does not shift.
         bytes.replace(0, 16, "not a database!!");
         writeFile(f, bytes);
     }},
    {"an inner page overwritten",
     [](const fs::path& f) {
         std::string bytes = readFile(f);
         const std::size_t page = 4096;
         ASSERT_GT(bytes.size(), 3 * page);
         // Fills bytes 8192 to 12287 and leaves the header intact, so the damage does not show
         // from the first page alone. The size check above keeps the index in range.
         for (std::size_t i = 2 * page; i < 3 * page; ++i) bytes[i] = '\x5A';
         writeFile(f, bytes);
     }},
};

// Fills a store with enough entries for several pages and closes it with the WAL folded in.
void fillStore(const fs::path& dir) {
    // Closing this store when the function returns moves the WAL into save.db, which tests that
    // damage or compare the main file depend on.
    KeyValueStore store(dir);
    store.beginBatch();
    for (int i = 0; i < 300; ++i) {
        // The last unit is i itself, which keeps the 300 names distinct even though the unit
        // before it repeats every 128: entries 2 and 130 both have 0x82 there, but end in 2 and
        // 130.
        store.set(u"entry" + std::u16string(1, char16_t(0x80 + i % 128)) + char16_t(i),
                  std::u16string(40, char16_t(0x80 + i % 128)));
    }
    store.set(u"gems", u"1250");
    // A failed ASSERT here returns from this helper only; the calling test goes on with its next
    // line.
    ASSERT_TRUE(store.commitBatch());
}

TEST_F(StoreTest, DamagedFileIsSetAsideAndTheStoreStartsEmpty) {
    for (const auto& damage : kDamages) {
        SCOPED_TRACE(damage.what);
        std::error_code ec;
        // Each case starts with no folder and an empty log, because the counts below expect
        // exactly one message per case.
        fs::remove_all(dir_, ec);
        log_.clear();
        fillStore(dir_);
        // A leftover WAL could still hold good copies of pages, and damaging the main file alone
        // would then prove little.
        ASSERT_FALSE(fs::exists(file().string() + "-wal")) << "closed cleanly";
        damage.apply(file());
        const std::string damagedBytes = readFile(file());
        {
            KeyValueStore store(dir_);
            EXPECT_EQ(store.mode(), KeyValueStore::Mode::Disk);
            EXPECT_FALSE(store.has(u"gems"));
            EXPECT_TRUE(store.entries().empty());
            ASSERT_FALSE(store.setAsidePath().empty());
            EXPECT_EQ(readFile(store.setAsidePath()), damagedBytes) << "kept, not written over";
            EXPECT_EQ(countInLog("the damaged save was kept as"), 1u) << log_;
            // The replacement file must be usable at once, not merely empty; the reopen below
            // reads this value back.
            EXPECT_TRUE(store.set(u"gems", u"20"));
        }
        KeyValueStore again(dir_);
        EXPECT_TRUE(again.setAsidePath().empty()) << "the new file is sound";
        EXPECT_EQ(again.get(u"gems"), u"20");
        // The count stays at 1 after the second open, so a sound replacement does not bring the
        // message up again.
        EXPECT_EQ(countInLog("the damaged save was kept as"), 1u) << "reported once";
        EXPECT_EQ(quickCheck(file()), "ok");
    }
}

// Makes a folder read-only for this process, including for root. Undone at destruction.
class ReadOnlyFolder {
  public:
    // Tries one method after another and records in how_ the first that the probe confirms. If
    // none works, how_ stays empty, so callers must check ok() before relying on the folder being
    // read-only.
    explicit ReadOnlyFolder(const fs::path& dir) : dir_(dir) {
        if (::geteuid() != 0) {
            // Success of chmod is not taken as proof; a real attempt to create a file has to fail
            // as well.
            if (::chmod(dir.c_str(), 0500) == 0 && !writable())
                how_ = "chmod 0500";
            return;
        }
        // Root ignores the mode bits; the immutable attribute (chattr +i) stops root too.
        const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            int set = flags | FS_IMMUTABLE_FL;
            if (::ioctl(fd, FS_IOC_SETFLAGS, &set) == 0) {
                // Set as soon as the attribute is applied and before the probe, so undo clears it
                // even if the folder turns out to be still writable.
                immutable_ = true;
                if (!writable())
                    how_ = "immutable attribute";
            }
        }
        if (fd >= 0)
            ::close(fd);
        if (!how_.empty())
            return;
        // Drops an attribute that had no effect before the next method starts, since it could get
        // in the way of the mount.
        undo();
        // Else a read-only tmpfs holding a copy of the folder.
        const fs::path copy = dir.string() + ".copy";
        std::error_code ec;
        fs::copy(dir, copy, fs::copy_options::recursive, ec);
        if (!ec && ::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=1m,mode=0700") == 0) {
            // Recorded before the copy back, so the destructor detaches the tmpfs even if the copy
            // or the remount fails.
            mounted_ = true;
            fs::copy(copy, dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing,
                     ec);
            // The remount must come after the files are copied in, as nothing can be added once
            // the mount is read-only.
            if (!ec &&
                ::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0 &&
                !writable()) {
                how_ = "read-only tmpfs";
            }
        }
        fs::remove_all(copy, ec);
    }
    ~ReadOnlyFolder() { undo(); }
    // A copy's destructor would make the folder writable again while the original still counts on
    // it.
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool ok() const { return !how_.empty(); }
    const std::string& how() const { return how_; }

    // Can run more than once: the flags are cleared after use. Called by the constructor between
    // methods and by the destructor, which must run before the fixture deletes its temporary
    // folder.
    void undo() {
        if (immutable_) {
            const int fd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY);
            int flags = 0;
            if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
                // The current flags are read again and only the immutable bit is cleared, so other
                // attributes of the folder survive.
                flags &= ~FS_IMMUTABLE_FL;
                ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
            }
            if (fd >= 0)
                ::close(fd);
            immutable_ = false;
        }
        if (mounted_) {
            ::umount2(dir_.c_str(), MNT_DETACH);
            // Once the tmpfs is detached, the folder's original contents are visible again under
            // the same path.
            mounted_ = false;
        }
        if (::geteuid() != 0)
            ::chmod(dir_.c_str(), 0700);
    }

  private:
    // Creates and removes a real file, because mode bits alone say nothing about what root, an
    // attribute or a mount allows.
    bool writable() const {
        const fs::path probe = dir_ / ".probe";
        const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd < 0)
            return false;
        ::close(fd);
        ::unlink(probe.c_str());
        return true;
    }

    fs::path dir_;
    std::string how_;
    bool immutable_ = false;
    bool mounted_ = false;
};

TEST_F(StoreTest, ReadOnlyFolderWithoutASaveWorksInMemory) {
    fs::create_directories(dir_);
    // Declared before the store, so it is destroyed after it: the store closes while the folder is
    // still read-only.
    ReadOnlyFolder ro(dir_);
    if (!ro.ok())
        GTEST_SKIP() << "no way to make a folder read-only here (not chmod, chattr, tmpfs)";
    KeyValueStore store(dir_);
    EXPECT_EQ(store.mode(), KeyValueStore::Mode::Memory) << ro.how();
    EXPECT_FALSE(store.set(u"gems", u"20")) << "not durable, so not reported as stored";
    EXPECT_EQ(store.get(u"gems"), u"20") << "the session still sees its own progress";
    // In memory mode a batch can be opened and written to, but its commit answers false, just as a
    // single set does.
    EXPECT_TRUE(store.beginBatch());
    store.set(u"flies", u"100");
    EXPECT_FALSE(store.commitBatch());
    EXPECT_NE(log_.find("working in memory only"), std::string::npos) << log_;
    EXPECT_NE(log_.find("cannot write"), std::string::npos) << log_;
    EXPECT_FALSE(fs::exists(file()));
}

TEST_F(StoreTest, ReadOnlyFolderWithASaveShowsItAndChangesNothing) {
    fillStore(dir_);
    // Taken after the store has closed and before the folder is locked, as the reference for the
    // check that no byte changed.
    const std::string before = readFile(file());
    {
        ReadOnlyFolder ro(dir_);
        if (!ro.ok())
            GTEST_SKIP() << "no way to make a folder read-only here";
        KeyValueStore store(dir_);
        EXPECT_EQ(store.mode(), KeyValueStore::Mode::Memory) << ro.how();
        EXPECT_EQ(store.get(u"gems"), u"1250") << "a read-only copy of the saved progress";
        EXPECT_FALSE(store.set(u"gems", u"1"));
    }
    EXPECT_EQ(readFile(file()), before);
    // The folder is writable again here, so this is an ordinary open; it shows that the refused
    // set of "1" did not reach the file later.
    KeyValueStore store(dir_);
    EXPECT_EQ(store.get(u"gems"), u"1250");
}

TEST_F(StoreTest, DamagedFileInAReadOnlyFolderIsLeftUntouched) {
    fillStore(dir_);
    kDamages[0].apply(file());
    const std::string damaged = readFile(file());
    {
        ReadOnlyFolder ro(dir_);
        if (!ro.ok())
            GTEST_SKIP() << "no way to make a folder read-only here";
        KeyValueStore store(dir_);
        EXPECT_EQ(store.mode(), KeyValueStore::Mode::Memory);
        EXPECT_TRUE(store.entries().empty()) << "never used half-read";
        // The write goes to memory only; the comparison below would catch it if it reached the
        // damaged file.
        store.set(u"gems", u"1");
    }
    EXPECT_EQ(readFile(file()), damaged);
}

// Places where no file can be opened: the store answers from memory and never throws.
TEST_F(StoreTest, UnusablePlacesFallBackToMemory) {
    const struct {
        const char* what;
        void (*prepare)(const fs::path& dir);
    } cases[] = {
        {"save.db is a folder", [](const fs::path& d) { fs::create_directories(d / "save.db"); }},
        {"the data folder is a file",
         [](const fs::path& d) {
             fs::create_directories(d.parent_path());
             writeFile(d, "x");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ec;
        // Removes the parent of dir_, since one case leaves a folder at that path and the next
        // needs a plain file there.
        fs::remove_all(root_ / "data", ec);
        c.prepare(dir_);
        KeyValueStore store(dir_);
        EXPECT_EQ(store.mode(), KeyValueStore::Mode::Memory);
        EXPECT_FALSE(store.set(u"k", u"v"));
        // The set above answered false, yet the value can be read: false means "not stored on
        // disk", not "ignored".
        EXPECT_EQ(store.get(u"k"), u"v");
        EXPECT_EQ(store.getFloat("val", 3.0f), 3.0f);
    }
    // An empty path means there is no folder to use at all, which must also end in memory mode.
    KeyValueStore noFolder{fs::path{}};
    EXPECT_EQ(noFolder.mode(), KeyValueStore::Mode::Memory);
}

// Another process holding the write lock: writes fail with a logged cause, reads go on, and the
// store recovers once the lock is gone.
TEST_F(StoreTest, LockedFileFailsWritesAndKeepsReading) {
    KeyValueStore store(dir_);
    ASSERT_TRUE(store.set(u"gems", u"5"));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, without waiting for a first write. In WAL mode
    // readers are not blocked by it, so get can still answer 5.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    log_.clear();
    EXPECT_FALSE(store.set(u"gems", u"6"));
    EXPECT_NE(log_.find("storing an entry failed"), std::string::npos) << log_;
    EXPECT_EQ(store.get(u"gems"), u"5");
    // With no batch opened, the set that follows stands alone and the commit has nothing to close,
    // so both answer false.
    EXPECT_FALSE(store.beginBatch());
    EXPECT_FALSE(store.set(u"flies", u"1"));
    EXPECT_FALSE(store.commitBatch());
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(store.set(u"gems", u"6"));
    EXPECT_EQ(store.get(u"gems"), u"6");
    // The write refused under the lock is dropped, not queued for later.
    EXPECT_FALSE(store.has(u"flies"));
}

// A full disk (a file-size limit in a child stands in for it, and works as root): the failing
// writes answer false, a full save that fails midway leaves the previous one whole.
TEST_F(StoreTest, FullDiskLosesNothingStored) {
    {
        // Closed before the fork, so the child does not inherit an open SQLite connection.
        KeyValueStore store(dir_);
        store.beginBatch();
        for (int i = 0; i < 20; ++i) store.set(u"e" + std::u16string(1, char16_t(i)), u"1");
        ASSERT_TRUE(store.commitBatch());
    }
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead
        KeyValueStore store(dir_);
        const std::uintmax_t size = fs::file_size(file());
        // The limit holds for each file the child writes, the WAL included: 64 KB of growth is
        // allowed, while one big value needs 200 KB. It is set in the child so the parent can
        // still write normally.
        const rlimit limit{size + 64 * 1024, size + 64 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // Each failed check sets its own bit and the parent tests them one by one: an exit code of
        // 5 means the single set answered true (1) and an earlier entry was lost (4).
        int code = 0;
        const std::u16string big(100 * 1024, u'x');  // 200 KB: cannot fit
        if (store.set(u"big", big))
            code |= 1;
        store.beginBatch();
        // Overwrites all 20 small entries with values that cannot fit, so a save that was only
        // partly undone would show as a mixture.
        for (int i = 0; i < 20; ++i) store.set(u"e" + std::u16string(1, char16_t(i)), big);
        if (store.commitBatch())
            code |= 2;
        if (store.get(u"e" + std::u16string(1, char16_t(3))) != u"1")
            code |= 4;
        if (log_.find("disk full") == std::string::npos)
            code |= 8;
        ::_exit(code);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Fails if the child died from a signal, in which case there is no exit code to take apart.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status) & 1, 0) << "a set that could not be written answered true";
    EXPECT_EQ(WEXITSTATUS(status) & 2, 0) << "a failed full save answered true";
    EXPECT_EQ(WEXITSTATUS(status) & 4, 0) << "an earlier entry was lost in the session";
    EXPECT_EQ(WEXITSTATUS(status) & 8, 0) << "the log does not say the disk is full";
    EXPECT_EQ(quickCheck(file()), "ok");
    KeyValueStore store(dir_);
    EXPECT_TRUE(store.setAsidePath().empty());
    EXPECT_FALSE(store.has(u"big"));
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(store.get(u"e" + std::u16string(1, char16_t(i))), u"1") << i;
    }
}

// Full saves killed at random moments: every kill leaves a sound file whose save is whole and
// no older than the last save the child reported complete.
TEST_F(StoreTest, KillDuringFullSavesLeavesTheLastCompleteSave) {
    constexpr int kTrials = 100;
    constexpr int kEntries = 40;         // entries per full save, all holding the counter
    constexpr int kMaxDelayUs = 25'000;  // kill within 25 ms of the start or of a first save
    // Gives 40 distinct names ending in 0x80 to 0xA7.
    const auto nameOf = [](int i) { return u"counter" + std::u16string(1, char16_t(0x80 + i)); };
    // "#<counter>" and padding enough for a save to span several pages.
    const auto valueOf = [](long long n) {
        const std::string digits = "#" + std::to_string(n);
        return std::u16string(digits.begin(), digits.end()) + std::u16string(150, char16_t(0xA0));
    };
    // Skips the "#" and stops at the first non-digit, so valueOf(12), which is "#12" and 150
    // padding units, gives 12. An empty string gives 0.
    const auto counterOf = [](const std::u16string& v) -> long long {
        long long n = 0;
        for (std::size_t i = 1; i < v.size() && v[i] >= u'0' && v[i] <= u'9'; ++i) {
            n = n * 10 + (v[i] - u'0');
        }
        return n;
    };
    // The fixed seed repeats the same delays on every run, though where each kill lands still
    // depends on scheduling.
    std::mt19937 rng(20240607);
    // The counter found in the file after the previous trial. The trials share one store, so it is
    // the lower bound for the next one; 0 means no save yet.
    long long stored = 0;
    int trialsWithSaves = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            KeyValueStore store(dir_);
            long long n = 0;
            // The child counts on from the saved value, so the counter keeps rising from trial to
            // trial and an older save can be recognised.
            const std::u16string first = store.get(nameOf(0));
            if (!first.empty())
                n = counterOf(first);
            // The loop has no normal end. An exit means a failed commit (3) or a failed report
            // (4), which the parent tells apart from its own SIGKILL.
            for (;;) {
                ++n;
                store.beginBatch();
                for (int i = 0; i < kEntries; ++i) store.set(nameOf(i), valueOf(n));
                if (!store.commitBatch())
                    ::_exit(3);
                // The report goes out only after the commit has succeeded, so a reported number is
                // already stored. A write this small to a pipe is atomic, so a kill cannot leave
                // half a number.
                if (::write(fds[1], &n, sizeof n) != sizeof n)
                    ::_exit(4);
            }
        }
        ::close(fds[1]);
        // A quarter of the kills land anywhere from the start (the open, the first save); the
        // rest after a save has been reported, so they land among saves however loaded the
        // machine is.
        long long firstReport = 0;
        if (trial % 4 != 0) {
            // Waits at most 10 seconds, so a child that never completes a save cannot hang the
            // test; the kill then goes ahead without a first report.
            pollfd p{fds[0], POLLIN, 0};
            if (::poll(&p, 1, 10'000) == 1 &&
                ::read(fds[0], &firstReport, sizeof firstReport) != sizeof firstReport) {
                firstReport = 0;
            }
        }
        ::usleep(std::uniform_int_distribution<int>(0, kMaxDelayUs)(rng));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself: " << WEXITSTATUS(status);
        // The child is dead and the parent has closed its own write end, so the loop drains the
        // remaining reports and then meets end of file instead of blocking. Reports come in rising
        // order, and the largest is what must have survived.
        long long reported = std::max(stored, firstReport), n = 0;
        while (::read(fds[0], &n, sizeof n) == sizeof n) reported = std::max(reported, n);
        ::close(fds[0]);
        if (reported > stored)
            ++trialsWithSaves;

        ASSERT_EQ(quickCheck(file()), "ok") << "trial " << trial;
        KeyValueStore store(dir_);
        ASSERT_TRUE(store.setAsidePath().empty()) << "trial " << trial;
        const std::u16string value = store.get(nameOf(0));
        for (int i = 1; i < kEntries; ++i) {
            // All 40 entries must carry the same counter; a difference would mean that part of a
            // save got through.
            ASSERT_EQ(store.get(nameOf(i)), value) << "trial " << trial << ", entry " << i;
        }
        const long long now = value.empty() ? 0 : counterOf(value);
        if (!value.empty()) {
            // Rebuilds the full value from its counter, which also catches damaged or shortened
            // padding that the parsing would pass over.
            ASSERT_EQ(value, valueOf(now)) << "trial " << trial;
        }
        ASSERT_GE(now, reported) << "trial " << trial << ": a reported save was lost";
        // The child may die after a commit but before its report. If 14 was the last number
        // reported, the file may hold 14 or 15, but not 13 or 16.
        ASSERT_LE(now, reported + 1) << "trial " << trial;  // at most the save in flight
        stored = now;
    }
    // The kills must have landed among saves, not only during start-up.
    EXPECT_GT(trialsWithSaves, kTrials / 2) << trialsWithSaves << " of " << kTrials;
    std::printf("kill test: %d of %d kills landed after at least one completed save\n",
                trialsWithSaves, kTrials);
}

}  // namespace

namespace {

// Runs SQL on a file through a connection of its own (not the store under test).
void execOn(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
        SQLITE_OK);
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    EXPECT_EQ(rc, SQLITE_OK) << (err != nullptr ? err : "");
    // On success err is still null, and sqlite3_free accepts that.
    sqlite3_free(err);
    sqlite3_close(db);
}

// Sorted because directory iteration has no fixed order, so two listings compare equal exactly
// when the names match. A missing folder gives an empty list instead of throwing.
std::vector<std::string> folderListing(const fs::path& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// The struct starts zeroed, so a path that cannot be examined gives mode 0, which matches none of
// the expected modes.
mode_t modeOf(const fs::path& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    return st.st_mode & 0777;
}

// Databases that are not a store of ours, or not in our schema.
struct Foreign {
    const char* what;
    const char* sql;
};
// The cases come closer and closer to a real store: other tables, the right names and ids with the
// wrong column types, one table too many, and finally the right schema under a different id. The
// first one is also used by index in the read-only test.
const Foreign kForeign[] = {
    {"another program's database",
     "CREATE TABLE notes(id INTEGER PRIMARY KEY, body TEXT);"
     "INSERT INTO notes(body) VALUES('remember the milk');"},
    {"entries with other column types",
     "CREATE TABLE entries(name TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID;"
     "CREATE TABLE prefs(name TEXT PRIMARY KEY NOT NULL, value REAL NOT NULL) WITHOUT ROWID;"
     "INSERT INTO entries VALUES('gems', '12');"
     "PRAGMA application_id=1279871833; PRAGMA user_version=1;"},
    {"our tables and an extra one",
     "CREATE TABLE entries(name BLOB PRIMARY KEY NOT NULL, value BLOB NOT NULL) WITHOUT ROWID;"
     "CREATE TABLE prefs(name TEXT PRIMARY KEY NOT NULL, value REAL NOT NULL) WITHOUT ROWID;"
     "CREATE TABLE notes(body TEXT);"
     "PRAGMA application_id=1279871833; PRAGMA user_version=1;"},
    {"our tables under another application id",
     "CREATE TABLE entries(name BLOB PRIMARY KEY NOT NULL, value BLOB NOT NULL) WITHOUT ROWID;"
     "CREATE TABLE prefs(name TEXT PRIMARY KEY NOT NULL, value REAL NOT NULL) WITHOUT ROWID;"
     "PRAGMA application_id=7; PRAGMA user_version=1;"},
};

}  // namespace

// A file that is not ours is set aside byte for byte, mode and all, before anything is written
// to it, and a fresh store is made in its place.
TEST_F(StoreTest, AFileThatIsNotOursIsSetAsideUntouched) {
    for (const Foreign& f : kForeign) {
        SCOPED_TRACE(f.what);
        std::error_code ec;
        fs::remove_all(dir_, ec);
        fs::create_directories(dir_);
        execOn(file(), f.sql);
        ::chmod(file().c_str(), 0644);
        // Taken after the SQL connection has closed, so it is the finished file that the set-aside
        // copy has to match.
        const std::string bytes = readFile(file());
        log_.clear();
        {
            KeyValueStore store(dir_);
            EXPECT_EQ(store.mode(), KeyValueStore::Mode::Disk);
            ASSERT_FALSE(store.setAsidePath().empty()) << log_;
            EXPECT_EQ(readFile(store.setAsidePath()), bytes) << "kept as it was";
            // 0644 differs from the 0600 the store gives its own files, so this shows that the old
            // file's mode was left alone.
            EXPECT_EQ(modeOf(store.setAsidePath()), 0644u);
            EXPECT_TRUE(store.entries().empty());
            EXPECT_TRUE(store.set(u"gems", u"20"));
            EXPECT_NE(log_.find("not a save of this game"), std::string::npos) << log_;
        }
        KeyValueStore again(dir_);
        EXPECT_EQ(again.fileState(), KeyValueStore::FileState::Ours);
        EXPECT_EQ(again.get(u"gems"), u"20");
    }
}

// Our own creation cut short (tables made, identity not yet written) is finished, not set aside;
// a file of ours from a newer version is left alone.
TEST_F(StoreTest, OurUnfinishedFileIsFinishedAndANewerOneIsLeftAlone) {
    fs::create_directories(dir_);
    // Only one of the two tables exists and no ids are set, as if creation had stopped early. The
    // store must complete this file in place and be able to write to it.
    execOn(file(),
           "CREATE TABLE entries(name BLOB PRIMARY KEY NOT NULL, value BLOB NOT NULL) WITHOUT "
           "ROWID;");
    {
        KeyValueStore store(dir_);
        EXPECT_EQ(store.mode(), KeyValueStore::Mode::Disk);
        EXPECT_TRUE(store.setAsidePath().empty()) << log_;
        EXPECT_TRUE(store.set(u"gems", u"5"));
    }
    {
        KeyValueStore store(dir_);
        EXPECT_EQ(store.fileState(), KeyValueStore::FileState::Ours);
        EXPECT_EQ(store.get(u"gems"), u"5");
    }
    execOn(file(), "PRAGMA user_version=3;");  // a schema past ours
    const std::string bytes = readFile(file());
    {
        KeyValueStore store(dir_);
        EXPECT_EQ(store.fileState(), KeyValueStore::FileState::Newer);
        // A newer file is not set aside like a foreign one; the session runs in memory, and the
        // byte comparison below shows the file was not touched.
        EXPECT_EQ(store.mode(), KeyValueStore::Mode::Memory);
    }
    EXPECT_EQ(readFile(file()), bytes);
}

// Read-only access, as the save dump opens the store: it reads a store of ours and writes no
// byte, changes no mode, creates and renames nothing, whatever it finds.
TEST_F(StoreTest, ReadOnlyAccessChangesNothingWhateverItFinds) {
    using State = KeyValueStore::FileState;
    {
        KeyValueStore none(dir_, {}, KeyValueStore::Access::ReadOnly);
        EXPECT_EQ(none.fileState(), State::Missing);
        EXPECT_EQ(none.mode(), KeyValueStore::Mode::Off);
        EXPECT_FALSE(fs::exists(dir_)) << "no folder is created";
    }
    fillStore(dir_);
    ::chmod(file().c_str(), 0644);
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> prepare;
        State state;
    };
    const Case cases[] = {
        {"a healthy store", [](const fs::path&) {}, State::Ours},
        {"a damaged store", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2); },
         State::Damaged},
        {"not ours",
         [](const fs::path& f) {
             fs::remove(f);
             execOn(f, kForeign[0].sql);
             ::chmod(f.c_str(), 0644);
         },
         State::NotOurs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare(file());
        const std::string bytes = readFile(file());
        const std::vector<std::string> listing = folderListing(dir_);
        {
            KeyValueStore store(dir_, {}, KeyValueStore::Access::ReadOnly);
            EXPECT_EQ(store.fileState(), c.state) << store.fileProblem();
            if (c.state == State::Ours) {
                EXPECT_EQ(store.mode(), KeyValueStore::Mode::ReadOnly);
                EXPECT_EQ(store.get(u"gems"), u"1250");
                EXPECT_FALSE(store.set(u"gems", u"1")) << "writes are refused";
            } else {
                EXPECT_EQ(store.mode(), KeyValueStore::Mode::Off);
                EXPECT_FALSE(store.fileProblem().empty());
            }
        }
        EXPECT_EQ(readFile(file()), bytes);
        EXPECT_EQ(modeOf(file()), 0644u);
        EXPECT_EQ(folderListing(dir_), listing);
    }
}
