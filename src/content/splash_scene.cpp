#include "content/splash_scene.h"

#include <algorithm>  // Required for: std::clamp
#include <cstdint>
#include <string>

#include "content/main_scene.h"
#include "content/menu_looks.h"
#include "content/ui_builders.h"
#include "platform/engine.h"
#include "platform/ui.h"
#include "run/main_control.h"
#include "startup/screen_resolutions.h"
#include "startup/splash_screen.h"
#include "startup/variable_manager.h"

namespace lily::content {

using eng::GameObject;
using eng::Vec2;

namespace {

const Vec2 kMid{0.5f, 0.5f};
// The loading canvas is laid out on the landscape reference the device table's bar positions
// were made for (a 1334 x 750 phone), matched to its height unless a row says width.
const Vec2 kLoadingReference{1334.0f, 750.0f};
constexpr float kMatchHeight = 1.0f;
// Above every other canvas: nothing under it can be pressed while it shows.
constexpr int kOverTheGame = 1000;
// The bar as the scene lays it out where no device row does: at the bottom, in the middle of
// the reference. Its anchor is the canvas's bottom left, from which the device rows place it.
const Vec2 kBarPosition{kLoadingReference.x * 0.5f, 60.0f};
const Vec2 kBarSize{420.0f, 36.0f};
// The bar's range: values from 0 to 105 are written to it.
constexpr float kBarMax = 105.0f;
// The desktop asks for 60 frames a second, in the splash as in the game.
constexpr int kDesktopFrameRate = 60;
const eng::Color kBackdrop{0.05f, 0.22f, 0.3f, 1.0f};
const eng::Color kTrack{0.02f, 0.08f, 0.12f, 0.85f};
const eng::Color kFill{0.45f, 0.85f, 0.35f, 1.0f};

struct LoadingCanvas {
    GameObject* root = nullptr;
    eng::CanvasScaler* scaler = nullptr;
    eng::Image* picture = nullptr;
    eng::RectTransform* bar = nullptr;
    eng::Slider* slider = nullptr;
};

// The picture, the name and the bar; the bar's fill follows its slider.
LoadingCanvas loadingCanvas(eng::Scene& s, GameObject* parent, const char* name,
                            std::int32_t language) {
    LoadingCanvas c;
    GameObject& root = s.create(name, parent);
    c.root = &root;
    root.add<eng::Canvas>().sortingOrder = kOverTheGame;
    c.scaler = &root.add<eng::CanvasScaler>();
    c.scaler->referenceResolution = kLoadingReference;
    c.scaler->matchWidthOrHeight = kMatchHeight;
    ui::rect(root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    GameObject& picture = s.create("Picture", &root);
    ui::rect(picture, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    c.picture = &picture.add<eng::Image>();
    c.picture->sprite = "splash_wide";
    c.picture->color = kBackdrop;
    // The cover takes every press, so nothing under the overlay is pressed through it.
    picture.add<eng::Button>();
    GameObject& logo = s.create("Logo", &root);
    ui::rect(logo, kMid, kMid, {0, 90}, {520, 230});
    logo.add<eng::Image>().sprite = "logo";
    const bool zh = language == ScreenResolutions::kChinese;
    ui::label(s, &root, "Loading", zh ? "加载中…" : "Loading…", {0.5f, 0.0f}, {0, 120}, {500, 50},
              30);
    GameObject& bar = s.create("LoadingBar", &root);
    c.bar = &ui::rect(bar, {0.0f, 0.0f}, {0.0f, 0.0f}, kBarPosition, kBarSize);
    bar.add<eng::Image>().color = kTrack;
    c.slider = &bar.add<eng::Slider>();
    c.slider->minValue = 0.0f;
    c.slider->maxValue = kBarMax;
    c.slider->interactable = false;
    GameObject& fill = s.create("Fill", &bar);
    ui::rect(fill, {0, 0}, {1, 1}, {0, 0}, {-8, -8});
    auto& fillImage = fill.add<eng::Image>();
    fillImage.color = kFill;
    fillImage.fillMethod = eng::FillMethod::Horizontal;
    fillImage.fillAmount = 0.0f;
    eng::Slider* slider = c.slider;
    eng::Image* fillPtr = &fillImage;
    slider->onValueChanged.push_back([slider, fillPtr](float v) {
        const float span = slider->maxValue - slider->minValue;
        fillPtr->fillAmount =
            span > 0.0f ? std::clamp((v - slider->minValue) / span, 0.0f, 1.0f) : 0.0f;
    });
    return c;
}

void adaptTo(ScreenResolutions& sr, const LoadingCanvas& c) {
    sr.cnSclr = c.scaler;
    sr.splashScreenImg = c.picture;
    sr.images = {"splash_wide", "splash_tablet"};
    sr.loadingBar = c.bar;
    sr.targetFrameRate = kDesktopFrameRate;
}

}  // namespace

void buildSplashScene(eng::Scene& s) {
    s.engine().time.targetFrameRate = kDesktopFrameRate;
    const std::int32_t language = ScreenResolutions::startupLanguage();
    LoadingCanvas c = loadingCanvas(s, nullptr, "Splash", language);
    auto& sr = s.create("ScreenResolutions").add<ScreenResolutions>();
    sr.isSplashScreen = true;
    sr.languageDefault = language;
    adaptTo(sr, c);
    auto& splash = s.create("SplashScreen").add<SplashScreen>();
    splash.loadingSlider = c.slider;
}

void buildLoadingOverlay(eng::Scene& s, const SceneHubs& h) {
    ScreenResolutions* sr = h.varManager->screenRes;
    const std::int32_t language =
        sr != nullptr ? sr->languageDefault : ScreenResolutions::startupLanguage();
    LoadingCanvas c = loadingCanvas(s, nullptr, "Loading", language);
    if (sr != nullptr)
        adaptTo(*sr, c);
    auto& splash =
        s.create("SplashScreen", h.mainControl->gameObject()->parent()).add<SplashScreen>();
    splash.saveLoad = h.saveLoad;
    splash.loading_holder = c.root;
    splash.loadingSlider = c.slider;
}

}  // namespace lily::content
