// ScreenResolutions' device tables: the loading bar and splash picture, the main interface's
// scale, field of view and play controls, the quality level of weaker device models, and the
// diagnostic text about the device.
#include <sys/sysinfo.h>  // Required for: sysinfo() (the memory size)
#include <sys/utsname.h>  // Required for: uname() (the operating system)
#include <unistd.h>       // Required for: sysconf() (the processor count)

#include <array>
#include <cstdio>
#include <string_view>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/media.h"
#include "platform/ui.h"
#include "startup/screen_resolutions.h"
#include "startup/variable_manager.h"

namespace lily {

namespace {

// A row that names a width alone matches that width at any height.
constexpr int kAnyHeight = 0;

// Width must match exactly; there is no nearest size. A 2732 row with kAnyHeight takes 2732 x 2048
// as well as any other height, while 1280 x 800 matches neither 1280 row.
bool matches(int rowWidth, int rowHeight, int width, int height) {
    return rowWidth == width && (rowHeight == kAnyHeight || rowHeight == height);
}

// The loading bar's table. `picture`: -1 leaves the splash picture as it is.
struct SplashRow {
    int width;
    int height;
    // False leaves the canvas's matching as it is; it does not switch it to the height.
    bool matchWidth;  // the loading canvas matches the screen's width
    // Otherwise an index into `images`, used only if that many pictures are there.
    int picture;
    eng::Vec2 barPosition;
    eng::Vec2 barSize;
};

// Sizes are width first, in landscape. No two rows match the same screen, so their order doesn't
// matter. Keep it so when adding one: the loop does not stop at a match, and a second matching row
// would overwrite what the first one set. A screen that is in no row keeps the bar and picture it
// has.
constexpr std::array<SplashRow, 25> kSplashRows{{
    {1334, 750, true, 0, {222.52f, 45.6f}, {368.67f, 35.96f}},
    {1136, 640, false, -1, {178.79f, 31.42f}, {250.57f, 33.03f}},
    {1280, 720, false, -1, {201.23f, 35.4f}, {281.62f, 37.52f}},
    {1280, 768, false, -1, {202.36f, 38.0f}, {278.63f, 41.04f}},
    {1520, 720, false, -1, {239.33f, 35.48001f}, {331.43f, 37.57f}},
    {1792, 828, false, -1, {281.2f, 40.5f}, {391.25f, 38.56f}},
    {1920, 1080, true, 0, {321.3f, 65.5f}, {533.31f, 51.07001f}},
    {1920, 1200, false, 0, {319.93f, 73.3f}, {530.46f, 62.87f}},
    {2048, 1536, true, 1, {266.7f, 63.9f}, {398.71f, 40.12f}},
    {2160, 1080, false, -1, {340.23f, 52.92f}, {470.0f, 50.51f}},
    {2160, 1620, false, -1, {339.49f, 79.53f}, {467.29f, 78.04f}},
    {2224, 1668, true, 1, {289.88f, 69.27f}, {433.09f, 44.17f}},
    {2244, 1080, false, -1, {353.17f, 53.22f}, {488.24f, 55.27f}},
    {2280, 1080, false, -1, {357.75f, 53.07f}, {499.55f, 53.4f}},
    {2340, 1080, false, -1, {367.15f, 52.9f}, {511.16f, 50.29f}},
    {2388, 1668, true, 1, {311.21f, 69.27f}, {464.3f, 44.17f}},
    {2436, 1125, false, -1, {382.5f, 55.0f}, {533.301f, 51.07001f}},
    {2560, 1440, false, -1, {403.59f, 70.88995f}, {553.86f, 69.21f}},
    {2688, 1242, false, -1, {422.12f, 60.9f}, {583.54f, 58.94f}},
    {2732, kAnyHeight, true, 1, {356.31f, 85.2f}, {531.93f, 53.03f}},
    {2880, 1440, false, -1, {453.35f, 70.88995f}, {623.57f, 69.21f}},
    {2960, 1440, false, -1, {464.68f, 70.49f}, {644.77f, 71.79f}},
    {3040, 1440, false, -1, {476.99f, 70.4899f}, {661.35f, 71.39f}},
    {3120, 1440, false, -1, {490.71f, 71.0f}, {678.71f, 68.21f}},
    {3840, kAnyHeight, false, -1, {603.9f, 105.5f}, {834.7f, 98.15f}},
}};

// The main interface's table. 0 leaves a field of view or a scale as it is.
struct ScreenRow {
    int width;
    int height;
    float fieldOfView;
    float scale;
    // A flag of its own, since 0 is a possible position for playX and can't also mean "leave it".
    bool movesPlay;
    float playX;
};

// Must also match a screen at most once, for the same reason as the splash table. A size added to
// one table is not picked up by the other, so a new screen usually needs a row in both.
constexpr std::array<ScreenRow, 25> kScreenRows{{
    {1334, 750, 70.0f, 0.63f, true, 166.0f},     {1136, 640, 0.0f, 0.47f, false, 0.0f},
    {1280, 720, 0.0f, 0.54f, false, 0.0f},       {1280, 768, 0.0f, 0.54f, false, 0.0f},
    {1520, 720, 0.0f, 0.63f, false, 0.0f},       {1792, 828, 0.0f, 0.73f, false, 0.0f},
    {1920, 1080, 70.0f, 0.9f, true, 154.0f},     {1920, 1200, 0.0f, 0.81f, false, 0.0f},
    {2048, 1536, 80.0f, 0.0f, true, 166.0f},     {2160, 1080, 0.0f, 0.87f, false, 0.0f},
    {2160, 1620, 75.0f, 0.87f, false, 0.0f},     {2224, 1668, 80.0f, 1.1f, true, 213.0f},
    {2244, 1080, 0.0f, 0.93f, false, 0.0f},      {2280, 1080, 0.0f, 0.94f, false, 0.0f},
    {2340, 1080, 0.0f, 0.94f, false, 0.0f},      {2388, 1668, 80.0f, 1.2f, true, 216.0f},
    {2436, 1125, 0.0f, 1.0f, false, 0.0f},       {2560, 1440, 0.0f, 1.06f, false, 0.0f},
    {2688, 1242, 0.0f, 1.09f, false, 0.0f},      {2732, kAnyHeight, 80.0f, 1.4f, true, 249.0f},
    {2880, 1440, 0.0f, 1.18f, false, 0.0f},      {2960, 1440, 0.0f, 1.2f, false, 0.0f},
    {3040, 1440, 0.0f, 1.27f, false, 0.0f},      {3120, 1440, 0.0f, 1.27f, false, 0.0f},
    {3840, kAnyHeight, 0.0f, 1.5f, false, 0.0f},
}};

// Models that get quality level 0 at once, and models that are known and keep their level.
constexpr std::array<std::string_view, 7> kLowQualityModels{
    "samsung SM-G800F",  "samsung SM-N7505", "samsung SM-G903F", "Google Pixel 2",
    "Google Pixel 2 XL", "iPad4,1",          "iPad4,4"};
constexpr std::array<std::string_view, 9> kKnownModels{"iPad3,4", "iPad5,1",   "iPad6,11",
                                                       "iPad7,3", "iPad7,5",   "iPad7,11",
                                                       "iPad8,1", "iPhone7,2", "iPhone8,1"};

// Takes a list of any length and compares whole names, case included: "iPad4,1" is found, "iPad4"
// is not.
template <std::size_t N>
bool listed(const std::array<std::string_view, N>& models, std::string_view model) {
    for (std::string_view m : models) {
        if (m == model)
            return true;
    }
    return false;
}

}  // namespace

// Each target is checked for null by itself, so a scene that lacks one of them still gets the rest
// of its row.
void ScreenResolutions::SetResSplash() {
    const int width = engine().services.screenWidth;
    const int height = engine().services.screenHeight;
    for (const SplashRow& row : kSplashRows) {
        if (!matches(row.width, row.height, width, height))
            continue;
        if (row.matchWidth && cnSclr != nullptr)
            cnSclr->matchWidthOrHeight = 0.0f;
        // The test for a negative index comes first: cast to std::size_t, -1 would become a huge
        // number.
        if (row.picture >= 0 && splashScreenImg != nullptr &&
            static_cast<std::size_t>(row.picture) < images.size()) {
            splashScreenImg->sprite = images[static_cast<std::size_t>(row.picture)];
        }
        if (loadingBar != nullptr) {
            loadingBar->anchoredPosition = row.barPosition;
            loadingBar->sizeDelta = row.barSize;
        }
    }
}

// Does the splash part first, then the language, then the main interface's row. On 1920 x 1080
// both cameras get a field of view of 70, the scaler a fixed factor of 0.9, and the play controls
// move to x 154. On 2048 x 1536 the scale is 0, so the scaler keeps its mode and factor while the
// cameras and controls still change.
void ScreenResolutions::SetResolutionAndLanguage() {
    SetResSplash();
    // Outside the table's loop, so the language is set on screens that no row lists as well.
    if (varManager != nullptr)
        varManager->SetLangStrings(languageDefault);
    const int width = engine().services.screenWidth;
    const int height = engine().services.screenHeight;
    for (const ScreenRow& row : kScreenRows) {
        if (!matches(row.width, row.height, width, height))
            continue;
        // The intro and the run camera get the same angle, so the view does not change between
        // them on a listed screen.
        if (row.fieldOfView > 0.0f) {
            if (introCam != nullptr)
                introCam->fieldOfView = row.fieldOfView;
            if (mainCam != nullptr)
                mainCam->fieldOfView = row.fieldOfView;
        }
        // A listed scale is a size in pixels, whatever the screen: the scaler stops following
        // the screen's size.
        if (row.scale > 0.0f && mainSclr != nullptr) {
            mainSclr->uiScaleMode = eng::CanvasScaler::ScaleMode::ConstantPixelSize;
            mainSclr->scaleFactor = row.scale;
        }
        // Replaces both coordinates: whatever y the holder had becomes 0.
        if (row.movesPlay && playHolder != nullptr)
            playHolder->anchoredPosition = {row.playX, 0.0f};
    }
}

// Only ever lowers the level. A model that isn't in the low list, or an empty name, leaves the
// quality setting untouched.
void ScreenResolutions::SetQualityByDevice(std::string_view deviceModl) {
    if (deviceModl.empty())
        return;  // no model known: nothing to adapt
    if (listed(kLowQualityModels, deviceModl)) {
        engine().quality.level = eng::QualitySettings::kLow;
        // A string_view need not end in a zero byte, so its length is passed along as the
        // precision, which printf formats take as an int.
        LOG_INFO("device %.*s: quality level 0", static_cast<int>(deviceModl.size()),
                 deviceModl.data());
    }
    // The known models that keep their level, and every other model, change nothing.
    (void)kKnownModels;
}

std::string ScreenResolutions::getSystemInfo() const {
    return systemInfoOf(engine());
}

// Reads from the engine it is handed, not from the global one; getSystemInfo() passes the running
// engine. The text is one label per line under a heading in rich-text colour tags. A system call
// that fails does not stop it: its line shows an empty, zero or negative value instead.
std::string ScreenResolutions::systemInfoOf(const eng::Engine& e) {
    const eng::Services& sv = e.services;
    const eng::GraphicsInfo& g = sv.graphics;
    utsname un{};
    const bool haveUname = ::uname(&un) == 0;
    // The word `struct` is needed here, because the function of the same name hides the type.
    struct sysinfo si {};
    long long memoryMb = 0;
    // totalram counts units of mem_unit bytes: 2097152 units of 4096 bytes give 8192 MB. The cast
    // comes before the multiplication, so the product is worked out in 64 bits even where unsigned
    // long has 32. On failure the size stays 0.
    if (::sysinfo(&si) == 0)
        memoryMb = static_cast<long long>(si.totalram) * si.mem_unit / (1024 * 1024);
    // Counts the processors that are online now, and is -1 if the system can't tell.
    const long processors = ::sysconf(_SC_NPROCESSORS_ONLN);
    auto yesNo = [](bool v) { return v ? "True" : "False"; };
    std::string out = "<color=red>SYSTEM INFO</color>";
    out += "\n[system info]" + sv.deviceModel;
    out += "\n[type]" + sv.deviceType;
    // The parentheses matter: + binds tighter than ?:, so without them the label would become part
    // of the condition.
    out += "\n[os version]" + (haveUname ? std::string(un.sysname) + " " + un.release : "");
    out += "\n[system memory size]" + std::to_string(memoryMb);
    out += "\n[graphic device name]" + g.deviceName + " (version " + g.version + ")";
    out += "\n[graphic memory size]" + std::to_string(g.memoryMb);
    out += "\n[graphic max texSize]" + std::to_string(g.maxTextureSize);
    out += "\n[graphic shader level]" + std::to_string(g.shaderLevel);
    // Two character pointers can't be added, so the label is made a std::string first.
    out += std::string("\n[support compute shader]") + yesNo(g.computeShaders);
    out += "\n[processor count]" + std::to_string(processors);
    out += "\n[processor type]" + sv.processorType;
    out += std::string("\n[support 3d texture]") + yesNo(g.textures3D);
    out += std::string("\n[support shadow]") + yesNo(g.shadows);
    out += "\n[platform] " + sv.platformName;
    out += "\n[screen size] " + std::to_string(sv.screenWidth) + " x " +
           std::to_string(sv.screenHeight);
    char dpi[32];
    // %g drops trailing zeros, so 96 reads "96" where std::to_string would give "96.000000". Its
    // six significant digits fit well within the buffer.
    std::snprintf(dpi, sizeof dpi, "%g", static_cast<double>(sv.screenDpi));
    out += std::string("\n[screen pixel density dpi] ") + dpi;
    return out;
}

}  // namespace lily
