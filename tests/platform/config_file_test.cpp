// The player's small settings files: what comes back from a file written, and that a damaged,
// newer or foreign file is refused whole with a log line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/config_file.h"
#include "platform/log.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Catches what the engine logs while a test runs. The sink is a static function because setLogSink
// takes a plain function and a user pointer; the pointer handed over in SetUp comes back as `user`
// and is cast to this struct again.
struct Lines {
    std::vector<std::string> warnings;
    static void sink(eng::LogLevel level, const char* line, void* user) {
        if (level == eng::LogLevel::Warning)
            static_cast<Lines*>(user)->warnings.emplace_back(line);
    }
};

class ConfigFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(tmp.path().empty());
        // The "lilyhop" folder is not made here, so the first write of a test has to create it.
        file = tmp.path() / "lilyhop" / "settings.ini";
        eng::setLogSink(&Lines::sink, &log);
    }
    // The sink points at the member `log`, so it is taken off before the fixture is destroyed.
    void TearDown() override { eng::setLogSink(nullptr, nullptr); }
    // Binary mode keeps "\r\n" and the junk bytes exactly as the cases spell them.
    void write(const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    lily::testing::TempDir tmp{"lilyhop-config"};
    fs::path file;
    Lines log;
};

TEST_F(ConfigFileTest, WhatIsWrittenComesBackInItsOrder) {
    eng::ConfigValues v;
    v.set("language", "zh");
    v.set("key.lane0", "Left,A");
    v.set("language", "en");  // replaced, not added
    ASSERT_TRUE(eng::writeConfigFile(file, "test settings", "A test.", 1, v));
    // The folder was made by writeConfigFile itself and must be open to its owner alone (0700),
    // with no bits for group or others.
    EXPECT_EQ(fs::status(file.parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_FALSE(fs::exists(file.string() + ".new"));
    eng::ConfigValues back;
    ASSERT_EQ(eng::readConfigFile(file, "test settings", 1, back), eng::ConfigRead::Read);
    // Three calls of set give two lines: the second "language" changes the value in place and
    // keeps its position at the front.
    ASSERT_EQ(back.lines().size(), 2u);
    EXPECT_EQ(back.lines()[0].first, "language");
    EXPECT_EQ(back.lines()[0].second, "en");
    EXPECT_EQ(*back.get("key.lane0"), "Left,A");
    EXPECT_EQ(back.get("nothing"), nullptr);
    EXPECT_TRUE(log.warnings.empty());
}

TEST_F(ConfigFileTest, ABadFileIsRefusedWholeWithALogLine) {
    struct Case {
        const char* what;
        const char* text;  // nullptr: a folder stands where the file should be
        eng::ConfigRead read;
    };
    // An empty text means that nothing is written, hence Missing. In the row that reads well, the
    // blanks around "=" and the "\r" must be trimmed, or the value would not equal "zh".
    const Case cases[] = {
        {"no file at all", "", eng::ConfigRead::Missing},
        {"comments and blanks", "# hi\n\nversion = 1\n  language = zh \r\n", eng::ConfigRead::Read},
        {"no version", "language=zh\n", eng::ConfigRead::Refused},
        {"a newer version", "version=2\nlanguage=zh\n", eng::ConfigRead::Refused},
        {"a version that is no number", "version=1x\nlanguage=zh\n", eng::ConfigRead::Refused},
        {"a line without =", "version=1\nlanguage\n", eng::ConfigRead::Refused},
        {"a name given twice", "version=1\nlanguage=zh\nlanguage=en\n", eng::ConfigRead::Refused},
        {"a line without a name", "version=1\n=zh\n", eng::ConfigRead::Refused},
        {"binary junk", "\x01\x02\xff\xfe\n=\n", eng::ConfigRead::Refused},
        {"too large to be ours", nullptr, eng::ConfigRead::Refused},
        {"a folder in its place", nullptr, eng::ConfigRead::Refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the last case left. The two rows with a null text are picked out by name
        // first, because the last branch reads c.text[0]. The large file is 20011 bytes of valid
        // version and comment, so its size is the sole ground for refusal.
        fs::remove_all(file.parent_path());
        log.warnings.clear();
        if (std::string(c.what) == "a folder in its place")
            fs::create_directories(file);
        else if (std::string(c.what) == "too large to be ours")
            write("version=1\n" + std::string(20000, '#') + "\n");
        else if (c.text[0] != '\0')
            write(c.text);
        eng::ConfigValues v;
        // Filled beforehand to show that a read empties the values even when it fails or finds no
        // file.
        v.set("stale", "from before");
        EXPECT_EQ(eng::readConfigFile(file, "test settings", 1, v), c.read);
        EXPECT_EQ(v.get("stale"), nullptr) << "nothing of before is kept";
        if (c.read == eng::ConfigRead::Read) {
            EXPECT_EQ(*v.get("language"), "zh");
        } else {
            EXPECT_TRUE(v.lines().empty()) << "a refused file gives nothing half-read";
        }
        // A missing file is normal and stays quiet; a refusal logs exactly one warning.
        EXPECT_EQ(log.warnings.size(), c.read == eng::ConfigRead::Refused ? 1u : 0u);
    }
}

TEST_F(ConfigFileTest, AValueThatWouldBreakTheFileIsNotWritten) {
    ASSERT_TRUE(eng::writeConfigFile(file, "test settings", "A test.", 1, {}));
    const auto before = fs::file_size(file);
    // Written out, "a=b" with "x" could not be told from "a" with "b=x", and "two\nlines" would
    // leave a second line without "=", for which the reader refuses the whole file.
    for (const auto& [name, value] : {std::pair{"a=b", "x"}, std::pair{"ok", "two\nlines"}}) {
        eng::ConfigValues v;
        v.set(name, value);
        EXPECT_FALSE(eng::writeConfigFile(file, "test settings", "A test.", 1, v));
        EXPECT_EQ(fs::file_size(file), before) << "the old file stays as it was";
    }
}

}  // namespace
