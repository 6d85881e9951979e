// The window's remembered place: what a file gives, what a bad file gives, and a window brought
// back onto the displays that are there.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/log.h"
#include "platform/window_settings.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using eng::WindowSettings;

// SetUp only names the settings file and does not create its folder, so the save test also relies
// on saveWindowSettings making the missing parent.
class WindowSettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // With an empty path, file would be relative and the tests would write and delete under
        // the working directory; a fatal failure here keeps the test body from running.
        ASSERT_FALSE(tmp.path().empty());
        dir = tmp.path();
        file = dir / "lilyhop" / "window.ini";
        eng::setLogLevel(eng::LogLevel::Error);
    }
    // Sets Info outright, not the level that held before SetUp.
    void TearDown() override { eng::setLogLevel(eng::LogLevel::Info); }
    void write(const std::string& text) {
        fs::create_directories(file.parent_path());
        // The temporary stream closes at the end of this statement, so the text is written out
        // before a test loads it.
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
    // Negative on purpose: a window may start left of the origin, and the sign has to survive the
    // file.
    s.x = -20;
    s.y = 35;
    s.fullscreen = true;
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

TEST_F(WindowSettingsTest, ABadFileGivesTheDefaults) {
    struct Case {
        const char* what;
        // An empty string means no file is written, so a file of zero length is not among the
        // cases.
        const char* text;  // nullptr: a folder stands where the file should be
        bool ok;
    };
    // In the huge size row the width of 900 is valid and comes before the bad height, yet the
    // default width is expected: one bad line discards the values read before it.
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
        // Rows share one path. Without this, the folder made for the unreadable row would still
        // stand there, and the next row's text could not be written.
        fs::remove_all(dir / "lilyhop");
        if (c.text == nullptr) {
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
            // Compared with a default-constructed object, so changing the default size does not
            // break the test.
            EXPECT_EQ(s.width, WindowSettings{}.width);
            EXPECT_EQ(s.height, WindowSettings{}.height);
            EXPECT_FALSE(s.hasPosition);
            EXPECT_FALSE(s.fullscreen);
        }
    }
}

TEST(WindowPlacement, AWindowOffEveryScreenComesBack) {
    // The displays stand side by side with different heights: x 0 to 1919 is 1080 high, x 1920 to
    // 3199 only 1024.
    const eng::ScreenRect two[] = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    struct Case {
        const char* what;
        int x, y, w, h;
        // False means hasPosition is cleared while the size stays; x and y are not compared
        // afterwards.
        bool keepsPosition;
        int wAfter, hAfter;
    };
    // Overlap has to be judged per display: a window at 2000, 1050 lies inside the box around
    // both, which reaches down to 1080, but below the second display's 1024.
    const Case cases[] = {
        {"on the first display", 100, 100, 1280, 720, true, 1280, 720},
        {"on the second display", 2000, 50, 800, 600, true, 800, 600},
        {"across both", 1500, 10, 900, 600, true, 900, 600},
        {"right of everything", 4000, 100, 800, 600, false, 800, 600},
        {"above everything", 100, -900, 800, 600, false, 800, 600},
        {"below the second display's bottom", 2000, 1050, 800, 600, false, 800, 600},
        {"only a sliver showing", 1860, 100, 800, 600, true, 800, 600},
        {"too large for any display", 10, 10, 5000, 3000, true, 1920, 1080},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WindowSettings s;
        s.hasPosition = true;
        s.x = c.x;
        s.y = c.y;
        s.width = c.w;
        s.height = c.h;
        // No fixture resets the level here, so it is put back right after the call.
        eng::setLogLevel(eng::LogLevel::Error);
        eng::keepOnScreen(s, two);
        eng::setLogLevel(eng::LogLevel::Info);
        EXPECT_EQ(s.hasPosition, c.keepsPosition);
        EXPECT_EQ(s.width, c.wAfter);
        EXPECT_EQ(s.height, c.hAfter);
    }
}

}  // namespace
