// The window's remembered place: what a file gives, what a bad file gives, and a window brought
// back onto the displays that are there.
#include <gtest/gtest.h>

#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/log.h"
#include "platform/window.h"
#include "platform/window_settings.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using eng::WindowSettings;

// Each test gets its own temporary folder, and file names a path in a subfolder that the fixture
// does not create. A test therefore starts with no settings file and either calls write() or lets
// the save make what it needs.
class WindowSettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running. With an empty path, dir /
        // "lilyhop" would be relative, and the remove_all calls below would act in the working
        // directory.
        ASSERT_FALSE(tmp.path().empty());
        dir = tmp.path();
        file = dir / "lilyhop" / "window.ini";
        // The level outlives the test, so TearDown has to put it back; it sets Info, whatever the
        // level was before.
        eng::setLogLevel(eng::LogLevel::Error);
    }
    void TearDown() override { eng::setLogLevel(eng::LogLevel::Info); }
    void write(const std::string& text) {
        // An ofstream does not create missing folders. The temporary stream on the next line
        // closes at the end of its statement, so the text is on disk before a load reads it.
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    lily::testing::TempDir tmp{"lilyhop-window"};  // removed with the fixture
    fs::path dir, file;
};

TEST_F(WindowSettingsTest, ASavedPlaceComesBack) {
    WindowSettings s;
    s.width = 900;
    s.height = 1400;
    s.hasPosition = true;
    s.x = -20;
    s.y = 35;
    s.fullscreen = true;
    // The parent folder does not exist yet, so success here also requires the save to create it.
    ASSERT_TRUE(eng::saveWindowSettings(file, s));
    WindowSettings back;
    EXPECT_TRUE(eng::loadWindowSettings(file, back));
    EXPECT_EQ(back.width, 900);
    EXPECT_EQ(back.height, 1400);
    EXPECT_TRUE(back.hasPosition);
    EXPECT_EQ(back.x, -20);
    EXPECT_EQ(back.y, 35);
    EXPECT_TRUE(back.fullscreen);
    EXPECT_FALSE(fs::exists(file.string() + ".new"));
}

// The new text is written to a file made for it alone: a "window.ini.new" already there, as a
// link to another file or as a file of its own, is neither followed nor overwritten.
TEST_F(WindowSettingsTest, AFileOrLinkAlreadyBesideItIsNotWrittenThrough) {
    for (bool link : {true, false}) {
        SCOPED_TRACE(link ? "a link" : "a file");
        // The second round needs a clean start, as create_symlink and the stale file use the same
        // name. The target lies outside this folder and is written afresh each round.
        fs::remove_all(dir / "lilyhop");
        fs::create_directories(file.parent_path());
        const fs::path target = dir / "someone-elses.txt";
        std::ofstream(target) << "keep me\n";
        const fs::path planted = file.string() + ".new";
        if (link) {
            fs::create_symlink(target, planted);
        } else {
            std::ofstream(planted) << "a stale write\n";
        }
        WindowSettings s;
        s.width = 1024;
        ASSERT_TRUE(eng::saveWindowSettings(file, s));
        std::ifstream in(target);
        // The extra parentheses keep this from being parsed as a function declaration; {} is the
        // end-of-stream iterator.
        const std::string kept((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(kept, "keep me\n");
        WindowSettings back;
        EXPECT_TRUE(eng::loadWindowSettings(file, back));
        EXPECT_EQ(back.width, 1024);
        // Moving the planted link into place would leave window.ini itself a link, which the width
        // check alone would not show.
        EXPECT_FALSE(fs::is_symlink(file));
    }
}

TEST_F(WindowSettingsTest, ABadFileGivesTheDefaults) {
    struct Case {
        const char* what;
        const char* text;  // nullptr: a folder stands where the file should be
        bool ok;
    };
    // Several cases put good values beside the bad one to catch a partial load: "a huge size" has
    // a valid width=900 before its height, yet the width must come back as the default.
    const Case cases[] = {
        {"no file at all", "", true},
        {"a file without a version", "width=900\nheight=700\n", false},
        {"from a newer version", "version=2\nwidth=900\nheight=700\n", false},
        {"a damaged number", "version=1\nwidth=9x0\nheight=700\n", false},
        {"a line without =", "version=1\nwidth\n", false},
        {"a size no window has", "version=1\nwidth=0\nheight=700\n", false},
        {"a huge size", "version=1\nwidth=900\nheight=99999999\n", false},
        {"fullscreen neither true nor false", "version=1\nfullscreen=yes\n", false},
        {"not readable: a folder", nullptr, false},
        {"binary junk", "\x01\x02\xff\xfe\n=\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir / "lilyhop");
        if (c.text == nullptr) {
            // This makes window.ini itself a folder, so the path exists but cannot be read as
            // text.
            fs::create_directories(file);
        } else if (c.text[0] != '\0') {
            write(c.text);
        }
        WindowSettings s;
        s.width = 123;  // whatever was there before is replaced by the defaults
        EXPECT_EQ(eng::loadWindowSettings(file, s), c.ok);
        if (c.ok) {
            EXPECT_EQ(s.width, 123) << "a missing file changes nothing";
        } else {
            // Comparing with a fresh WindowSettings keeps the test right when the defaults change.
            EXPECT_EQ(s.width, WindowSettings{}.width);
            EXPECT_EQ(s.height, WindowSettings{}.height);
            EXPECT_FALSE(s.hasPosition);
            EXPECT_FALSE(s.fullscreen);
        }
    }
}

// Without HOME the pictures folder is found under the account's home, as the save store finds
// it, and "$HOME/Pictures" in the desktop's user folders never becomes "/Pictures".
TEST(ScreenshotFolder, WithoutHomeItIsTheAccountsHome) {
    lily::testing::TempDir tmp("lilyhop-pictures");
    ASSERT_FALSE(tmp.path().empty());
    std::ofstream(tmp.path() / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n";
    const char* home = std::getenv("HOME");
    // The value is copied because changing the environment may invalidate getenv's pointer; later,
    // home and config are just compared with null.
    const std::string savedHome = home != nullptr ? home : "";
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string savedConfig = config != nullptr ? config : "";
    ::unsetenv("HOME");
    ::setenv("XDG_CONFIG_HOME", tmp.str().c_str(), 1);
    // The environment is restored before the assertions, since a failed ASSERT returns at once and
    // would leave later tests without HOME.
    const fs::path folder = eng::defaultScreenshotFolder();
    if (home != nullptr)
        ::setenv("HOME", savedHome.c_str(), 1);
    if (config != nullptr) {
        ::setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
    } else {
        ::unsetenv("XDG_CONFIG_HOME");
    }
    const passwd* pw = ::getpwuid(::getuid());
    ASSERT_NE(pw, nullptr);
    EXPECT_NE(folder, fs::path("/Pictures"));
    EXPECT_EQ(folder, fs::path(pw->pw_dir) / "Pictures");
}

TEST(WindowPlacement, AWindowOffEveryScreenComesBack) {
    // The displays stand side by side, covering x 0 to 1920 and 1920 to 3200; the second is 56
    // pixels shorter.
    const eng::ScreenRect two[] = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    struct Case {
        const char* what;
        int x, y, w, h;
        bool keepsPosition;
        // The size is judged apart from the position: a window at x 4000 loses its place but keeps
        // 800 by 600.
        int wAfter, hAfter;
    };
    // At 2000, 1050 the window is within the 1080 rows of the first display but right of it, and
    // under the second's 1024, so a test against one box round both displays would wrongly keep
    // it. The sliver at x 1860 shows 60 pixels on the first display and 740 on the second. The
    // smallest x is written as a subtraction because 2147483648 does not fit an int.
    const Case cases[] = {
        {"on the first display", 100, 100, 1280, 720, true, 1280, 720},
        {"on the second display", 2000, 50, 800, 600, true, 800, 600},
        {"across both", 1500, 10, 900, 600, true, 900, 600},
        {"right of everything", 4000, 100, 800, 600, false, 800, 600},
        {"above everything", 100, -900, 800, 600, false, 800, 600},
        {"below the second display's bottom", 2000, 1050, 800, 600, false, 800, 600},
        {"only a sliver showing", 1860, 100, 800, 600, true, 800, 600},
        {"too large for any display", 10, 10, 5000, 3000, true, 1920, 1080},
        // Edges past the 32-bit range: the arithmetic must not overflow.
        {"at the largest x", 2147483647, 100, 16384, 600, false, 1920, 600},
        {"at the largest y", 100, 2147483647, 800, 16384, false, 800, 1080},
        {"at the smallest x", -2147483647 - 1, 100, 16384, 600, false, 1920, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WindowSettings s;
        s.hasPosition = true;
        s.x = c.x;
        s.y = c.y;
        s.width = c.w;
        s.height = c.h;
        eng::setLogLevel(eng::LogLevel::Error);
        eng::keepOnScreen(s, two);
        eng::setLogLevel(eng::LogLevel::Info);
        EXPECT_EQ(s.hasPosition, c.keepsPosition);
        EXPECT_EQ(s.width, c.wAfter);
        EXPECT_EQ(s.height, c.hAfter);
    }
}

}  // namespace
