// The device adaptation: the screen tables by exact size (and the width-only rows), the quality
// table by exact model, vertical sync and the frame rate, the diagnostic text; on a small scene
// of its own, and once on the main scene for the wiring.
#include "startup/screen_resolutions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/game.h"
#include "platform/device_info.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/media.h"
#include "platform/ui.h"
#include "support/returning_player.h"
#include "support/temp_dir.h"

namespace lily::testing {
namespace {

// The scene's own layout, which a screen no row lists keeps.
const eng::Vec2 kBarPos{11.0f, 12.0f};
// All four bar numbers differ from one another and occur in no expected row, so a swapped or
// half-applied position or size shows up in the comparison.
const eng::Vec2 kBarSize{13.0f, 14.0f};
constexpr float kFov = 55.0f;
constexpr float kMatch = 0.7f;

// One ScreenResolutions with every reference it adapts, on a scene of its own.
struct Adapted {
    // Owns the scene, and with it every object the raw pointers below point to; they are usable
    // only while this engine lives and keeps the scene loaded. Moving an Adapted moves the
    // pointer, not the engine, so they stay good.
    std::unique_ptr<eng::Engine> engine;
    ScreenResolutions* sr = nullptr;
    eng::CanvasScaler* cn = nullptr;
    eng::CanvasScaler* main = nullptr;
    eng::Image* splash = nullptr;
    eng::RectTransform* bar = nullptr;
    eng::RectTransform* play = nullptr;
    eng::Camera* intro = nullptr;
    eng::Camera* run = nullptr;
};

// Builds the scene, runs one frame and hands back the result. An empty model stands for a machine
// with no name, and a targetFrameRate of 0 leaves the component's constructed value alone.
Adapted adapt(int w, int h, bool splashScene, const std::string& model = "",
              int targetFrameRate = 0) {
    Adapted a;
    a.engine = std::make_unique<eng::Engine>(1);
    // Size and model go in before the scene loads, because the component's start step chooses its
    // rows from them.
    a.engine->services.screenWidth = w;
    a.engine->services.screenHeight = h;
    a.engine->services.deviceModel = model;
    // The builder writes into a through a reference, so the scene has to be built while adapt is
    // still running.
    a.engine->registerScene("Adapt", [&a, splashScene, targetFrameRate](eng::Scene& s) {
        a.cn = &s.create("LoadingCanvas").add<eng::CanvasScaler>();
        // 0.7 is not the 0 that a matching row writes, so an untouched scaler can be told from an
        // adapted one.
        a.cn->matchWidthOrHeight = kMatch;
        a.main = &s.create("UI").add<eng::CanvasScaler>();
        eng::GameObject& pic = s.create("Splash");
        a.splash = &pic.add<eng::Image>();
        // A name that is not in images, so the sprite tells whether a row replaced the picture and
        // with which of the two.
        a.splash->sprite = "scene_picture";
        a.bar = &s.create("Bar").add<eng::RectTransform>();
        a.bar->anchoredPosition = kBarPos;
        a.bar->sizeDelta = kBarSize;
        a.play = &s.create("Play").add<eng::RectTransform>();
        a.intro = &s.create("IntroCam").add<eng::Camera>();
        a.run = &s.create("MainCam").add<eng::Camera>();
        a.intro->fieldOfView = kFov;
        a.run->fieldOfView = kFov;
        a.sr = &s.create("ScreenResolutions").add<ScreenResolutions>();
        a.sr->isSplashScreen = splashScene;
        if (targetFrameRate > 0)
            a.sr->targetFrameRate = targetFrameRate;
        a.sr->cnSclr = a.cn;
        a.sr->mainSclr = a.main;
        a.sr->splashScreenImg = a.splash;
        a.sr->images = {"splash_wide", "splash_tablet"};
        a.sr->loadingBar = a.bar;
        a.sr->playHolder = a.play;
        a.sr->introCam = a.intro;
        a.sr->mainCam = a.run;
    });
    // Turned on before the load, so that a count of 0 afterwards can only come from the
    // adaptation.
    a.engine->quality.vSyncCount = 1;
    a.engine->loadScene(0);
    a.engine->frame();  // the start step runs before the first frame
    return a;
}

// Quiets the log below Error during each test. TearDown sets Info outright rather than the level
// found before, so later tests start from Info.
class ScreenAdaptation : public ::testing::Test {
  protected:
    void SetUp() override { eng::setLogLevel(eng::LogLevel::Error); }
    void TearDown() override { eng::setLogLevel(eng::LogLevel::Info); }
};

TEST_F(ScreenAdaptation, TheTablesTakeExactSizesAndTheWidthOnlyRows) {
    struct Case {
        int w, h;
        // True when the row sets the loading canvas's match to 0; false when the scene's 0.7 must
        // survive.
        bool matchWidth;
        const char* picture;
        eng::Vec2 barPos, barSize;
        float fov;    // 0: the scene's
        float scale;  // 0: the scaler follows the screen, as built
        float playX;
    };
    // 2732x1000 and 3840x1600 expect the same values as 2732x2048 and 3840x2160: those widths
    // match at any height. 1920x1080 and 1920x1200 differ, so there the height counts. 720x1280
    // shows that the sides are not swapped to find a row, and 2731x2048 that one pixel off is no
    // match.
    const Case cases[] = {
        {2732, 2048, true, "splash_tablet", {356.31f, 85.2f}, {531.93f, 53.03f}, 80, 1.4f, 249},
        {2732, 1000, true, "splash_tablet", {356.31f, 85.2f}, {531.93f, 53.03f}, 80, 1.4f, 249},
        {1334, 750, true, "splash_wide", {222.52f, 45.6f}, {368.67f, 35.96f}, 70, 0.63f, 166},
        {1920, 1080, true, "splash_wide", {321.3f, 65.5f}, {533.31f, 51.07001f}, 70, 0.9f, 154},
        // The picture, but the match left as it was.
        {1920, 1200, false, "splash_wide", {319.93f, 73.3f}, {530.46f, 62.87f}, 0, 0.81f, 0},
        // A field of view and the play controls, the scale as it was.
        {2048, 1536, true, "splash_tablet", {266.7f, 63.9f}, {398.71f, 40.12f}, 80, 0, 166},
        {2160, 1620, false, "scene_picture", {339.49f, 79.53f}, {467.29f, 78.04f}, 75, 0.87f, 0},
        {1280, 720, false, "scene_picture", {201.23f, 35.4f}, {281.62f, 37.52f}, 0, 0.54f, 0},
        {3840, 2160, false, "scene_picture", {603.9f, 105.5f}, {834.7f, 98.15f}, 0, 1.5f, 0},
        {3840, 1600, false, "scene_picture", {603.9f, 105.5f}, {834.7f, 98.15f}, 0, 1.5f, 0},
        // Unlisted: the scene's layout stays, whatever the table holds for a near size.
        {1600, 900, false, "scene_picture", kBarPos, kBarSize, 0, 0, 0},
        {720, 1280, false, "scene_picture", kBarPos, kBarSize, 0, 0, 0},
        {2731, 2048, false, "scene_picture", kBarPos, kBarSize, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        // A new engine for each case, so nothing a former row wrote can pass for this one's
        // result.
        Adapted a = adapt(c.w, c.h, false);
        EXPECT_FLOAT_EQ(a.cn->matchWidthOrHeight, c.matchWidth ? 0.0f : kMatch);
        EXPECT_EQ(a.splash->sprite, c.picture);
        EXPECT_EQ(a.bar->anchoredPosition, c.barPos);
        EXPECT_EQ(a.bar->sizeDelta, c.barSize);
        EXPECT_FLOAT_EQ(a.intro->fieldOfView, c.fov > 0 ? c.fov : kFov);
        EXPECT_FLOAT_EQ(a.run->fieldOfView, c.fov > 0 ? c.fov : kFov);
        using Mode = eng::CanvasScaler::ScaleMode;
        // A row with a scale changes two things together: 1334x750 gives ConstantPixelSize with a
        // factor of 0.63. Without one, as for 2048x1536, the mode stays ScaleWithScreenSize and
        // the factor 1.
        EXPECT_EQ(a.main->uiScaleMode,
                  c.scale > 0 ? Mode::ConstantPixelSize : Mode::ScaleWithScreenSize);
        EXPECT_FLOAT_EQ(a.main->scaleFactor, c.scale > 0 ? c.scale : 1.0f);
        // Rows move the play controls sideways only; y stays 0, and x too where playX is 0.
        EXPECT_EQ(a.play->anchoredPosition, (eng::Vec2{c.playX, 0.0f}));

        // The splash scene lays out the loading bar only.
        Adapted splash = adapt(c.w, c.h, true);
        EXPECT_EQ(splash.bar->anchoredPosition, c.barPos);
        // The picture follows the same row in both kinds of scene, while the cameras, the
        // interface scale and the play controls checked below keep the scene's values.
        EXPECT_EQ(splash.splash->sprite, c.picture);
        EXPECT_FLOAT_EQ(splash.run->fieldOfView, kFov);
        EXPECT_EQ(splash.main->uiScaleMode, Mode::ScaleWithScreenSize);
        EXPECT_EQ(splash.play->anchoredPosition, (eng::Vec2{0.0f, 0.0f}));
    }
}

TEST_F(ScreenAdaptation, WeakerModelsGetTheLowestQualityAndOthersKeepTheirs) {
    struct Case {
        const char* model;
        int level;
    };
    const Case cases[] = {
        {"Google Pixel 2", eng::QualitySettings::kLow},
        {"Google Pixel 2 XL", eng::QualitySettings::kLow},
        {"samsung SM-G800F", eng::QualitySettings::kLow},
        {"iPad4,4", eng::QualitySettings::kLow},
        {"iPhone8,1", eng::QualitySettings::kHigh},  // listed, no change
        {"iPad7,11", eng::QualitySettings::kHigh},
        {"google pixel 2", eng::QualitySettings::kHigh},  // exact: case counts
        {"Google Pixel 2 ", eng::QualitySettings::kHigh},
        {"Standard PC (Q35 + ICH9, 2009)", eng::QualitySettings::kHigh},
        {"", eng::QualitySettings::kHigh},  // no model: nothing
    };
    for (const Case& c : cases) {
        // 1600x900 is in no screen row, so the model is the only thing that varies.
        Adapted a = adapt(1600, 900, false, c.model);
        // adapt never sets a level, so kHigh here is the one a new engine starts with, left
        // untouched.
        EXPECT_EQ(a.engine->quality.level, c.level) << '"' << c.model << '"';
    }
}

TEST_F(ScreenAdaptation, VerticalSyncGoesOffAndTheSceneSetsTheFrameRate) {
    Adapted plain = adapt(1280, 720, true);
    EXPECT_EQ(plain.engine->quality.vSyncCount, 0);
    EXPECT_EQ(plain.sr->targetFrameRate, 30);  // as constructed
    EXPECT_EQ(plain.engine->time.targetFrameRate, 30);
    Adapted desktop = adapt(1280, 720, false, "", 60);
    EXPECT_EQ(desktop.engine->quality.vSyncCount, 0);
    EXPECT_EQ(desktop.engine->time.targetFrameRate, 60);
    // The headless clock then steps 1/60 s.
    const double before = desktop.engine->time.time;
    desktop.engine->frame();
    // The expected step is the float 1/60 widened to double. The double 1.0 / 60.0 differs from it
    // by about 1e-9, far more than EXPECT_DOUBLE_EQ lets through.
    EXPECT_DOUBLE_EQ(desktop.engine->time.time - before, static_cast<double>(1.0f / 60.0f));
}

TEST_F(ScreenAdaptation, TheSystemInfoTextHasEveryPieceInOrder) {
    Adapted a = adapt(2732, 2048, false, "iPad8,1");
    // Filled in after the start step has run, so the text has to read these values when it is
    // asked for, not keep them from the start.
    a.engine->services.graphics.deviceName = "llvmpipe";
    a.engine->services.graphics.version = "4.5";
    a.engine->services.graphics.computeShaders = true;
    a.engine->services.screenDpi = 96.5f;
    const std::string info = a.sr->getSystemInfo();
    // Pieces that end at the closing bracket check the label alone, since their values depend on
    // the machine running the test.
    const char* pieces[] = {"<color=red>SYSTEM INFO</color>",
                            "\n[system info]iPad8,1",
                            "\n[type]Desktop",
                            "\n[os version]",
                            "\n[system memory size]",
                            "\n[graphic device name]llvmpipe (version 4.5)",
                            "\n[graphic memory size]",
                            "\n[graphic max texSize]",
                            "\n[graphic shader level]",
                            "\n[support compute shader]True",
                            "\n[processor count]",
                            "\n[processor type]",
                            "\n[support 3d texture]False",
                            "\n[support shadow]False",
                            "\n[platform] Linux",
                            "\n[screen size] 2732 x 2048",
                            "\n[screen pixel density dpi] 96.5"};
    // Each search starts one past the beginning of the piece found before, so a piece that stands
    // too early in the text counts as missing.
    std::size_t at = 0;
    for (const char* p : pieces) {
        const std::size_t found = info.find(p, at);
        // Has to stop the test: npos + 1 wraps to 0, and the next search would start over from the
        // top.
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << p << "\n" << info;
        at = found + 1;
    }
    // The density is the last piece, with nothing after it, not even a line break.
    EXPECT_EQ(info.rfind("96.5"), info.size() - 4);
}

TEST(DeviceModel, OddCharactersAreDroppedAndTheRestKept) {
    // changed reports characters dropped from within or a cut at the length limit. Trimming white
    // space at the ends does not set it, so "Google Pixel 2\n" comes back shorter but unchanged.
    struct Case {
        std::string raw;
        std::string model;
        bool changed;
    };
    // The control-character case gives its length, 13, by hand; only the two bytes \x01 and \x1b
    // go, and the printable "[31m" stays. In the boundary case 130 bytes go in and 127 come out,
    // because the last character would cross the limit.
    const Case cases[] = {
        {"Google Pixel 2\n", "Google Pixel 2", false},
        {"  iPhone8,1  ", "iPhone8,1", false},
        {std::string("Pixel\x01\x1b[31m 2", 13), "Pixel[31m 2", true},
        {"\xe5\x8d\x8e\xe4\xb8\xba Mate", "\xe5\x8d\x8e\xe4\xb8\xba Mate", false},
        {std::string(200, 'x'), std::string(eng::kMaxDeviceModelBytes, 'x'), true},
        // Cut at a character boundary: a three-byte character is not split.
        {std::string(127, 'a') + "\xe5\x8d\x8e", std::string(127, 'a'), true},
        {"\n\t", "", false},
    };
    for (const Case& c : cases) {
        bool changed = false;
        EXPECT_EQ(eng::cleanDeviceModel(c.raw, changed), c.model) << c.raw;
        EXPECT_EQ(changed, c.changed) << c.raw;
    }
    // The system's name, from a DMI folder of our own; a missing one is no model.
    TempDir sys{"lilyhop-dmi"};
    // Must come before the folder is made, as this is the check for a missing one.
    EXPECT_EQ(eng::systemDeviceModel(sys.path()), "");
    std::filesystem::create_directories(sys.path() / "class/dmi/id");
    // The temporary stream closes at the end of this statement, so the name is on disk before the
    // next line reads it.
    std::ofstream(sys.path() / "class/dmi/id/product_name") << "Google Pixel 2\n";
    EXPECT_EQ(eng::systemDeviceModel(sys.path()), "Google Pixel 2");
}

// On the main scene: the desktop's 1920x1080 row widens both cameras
// and gives the interface the row's constant size, which still fits the screen.
TEST_F(ScreenAdaptation, TheMainSceneWiresEveryReference) {
    // The unlisted pass is the control: without it, a scene whose cameras were built at 70 would
    // pass too.
    for (const bool listed : {true, false}) {
        eng::Engine engine(7);
        engine.services.screenWidth = listed ? 1920 : 1600;
        engine.services.screenHeight = listed ? 1080 : 900;
        app::registerScenes(engine);
        ASSERT_TRUE(lily::testing::loadAsReturningPlayer(engine));
        engine.frame();  // the start step runs before the first frame
        auto* sr = engine.scene()->findObjectOfType<ScreenResolutions>(true);
        ASSERT_NE(sr, nullptr);
        ASSERT_NE(sr->mainSclr, nullptr);
        ASSERT_NE(sr->introCam, nullptr);
        ASSERT_NE(sr->mainCam, nullptr);
        // The main scene asks for 60 itself, on both screens; the component's constructed value is
        // 30.
        EXPECT_EQ(engine.time.targetFrameRate, 60);
        EXPECT_EQ(sr->mainCam->fieldOfView == 70.0f, listed);
        EXPECT_EQ(sr->introCam->fieldOfView == 70.0f, listed);
        // Asked for 1920x1080 in both passes, whatever the engine's own screen. The limit is 1080
        // / 1920 = 0.5625, at which 1920 units of height fill exactly 1080 pixels; the row's 0.9
        // taken as it stands would exceed it. The 1e-6 allows for float rounding.
        const float factor = sr->mainSclr->factorFor(1920, 1080);
        EXPECT_LE(factor, 1080.0f / 1920.0f + 1e-6f) << "the interface's height must fit";
    }
}

}  // namespace
}  // namespace lily::testing
