// The windowed backend against a real display (CI runs these under xvfb-run): the scene and
// its interface are drawn, input reaches controls, application events reach behaviours.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <array>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/gem_packs_content.h"
#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/media.h"
#include "platform/render_components.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "support/temp_dir.h"

// The GL driver, D-Bus and fontconfig keep small allocations for the life of the process
// (caches, one-time setup) that leak checkers report at exit. They are the system's, not ours;
// the driver modules are pinned so that their frames can be named and matched here.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:_dri.so\nleak:libGLX_mesa\nleak:libLLVM\nleak:libdbus-1\nleak:libfontconfig\nleak:"
           "libX11\n"
           "leak:libEGL_mesa\nleak:libgallium\n";
}

namespace {

using eng::Vec3;

// Unloading the driver when the window closes would leave its leftover allocations without a
// module name; keep the loaded graphics libraries resident instead.
void pinGraphicsModules() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            std::string name = info->dlpi_name != nullptr ? info->dlpi_name : "";
            if (name.find("_dri.so") != std::string::npos ||
                name.find("mesa") != std::string::npos ||
                name.find("libLLVM") != std::string::npos ||
                name.find("gallium") != std::string::npos) {
                dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
}

// A unit box standing on its base, one colour per side so that shading and colour both show.
eng::ModelDesc boxModel(const std::string& name) {
    eng::ModelDesc d;
    d.name = name;
    eng::MeshPart part;
    part.name = "box";
    struct Face {
        Vec3 n, u, v;
        glm::vec4 color;
    };
    const Face faces[] = {
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}, {0.2f, 0.8f, 0.2f, 1}},  // top: green
        {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}, {0.3f, 0.3f, 0.3f, 1}},
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0.9f, 0.4f, 0.1f, 1}},    // right: orange
        {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}, {0.9f, 0.1f, 0.2f, 1}},  // left: red
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}, {0.9f, 0.9f, 0.2f, 1}},
        {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}, {0.2f, 0.3f, 0.9f, 1}},  // front (towards -z): blue
    };
    for (const Face& f : faces) {
        Vec3 c = Vec3(0, 0.5f, 0) + f.n * 0.5f;
        Vec3 a = c - f.u * 0.5f - f.v * 0.5f, b = c + f.u * 0.5f - f.v * 0.5f;
        Vec3 e = c + f.u * 0.5f + f.v * 0.5f, g = c - f.u * 0.5f + f.v * 0.5f;
        for (Vec3 p : {a, b, e, a, e, g}) part.vertices.push_back({p, f.n, f.color});
    }
    d.parts.push_back(std::move(part));
    return d;
}

class Recorder : public eng::Behaviour {
  public:
    const char* typeName() const override { return "Recorder"; }
    void onApplicationPause(bool p) override { pauses.push_back(p); }
    void onApplicationQuit() override { ++quits; }
    std::vector<bool> pauses;
    int quits = 0;
};

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (!eng::Window::displayAvailable()) {
            GTEST_SKIP()
                << "no display here; these tests run under xvfb-run -a (ctest entry window.xvfb)";
        }
        eng::modelRegistry().clear();
        box_ = eng::modelRegistry().add(boxModel("test_box"));
        eng::WindowOptions o;
        o.width = 640;
        o.height = 360;
        o.limitFrameRate = false;
        ASSERT_TRUE(window_.open(o));
        pinGraphicsModules();
        engine_.time.fixedStep = true;
        engine_.render = [this](eng::Scene& s) { window_.render(s); };
    }
    void TearDown() override {
        window_.close();
        eng::modelRegistry().clear();
    }

    // Builds the scene from `build` and runs one frame (which renders).
    void load(std::function<void(eng::Scene&)> build) {
        engine_.registerScene("test" + std::to_string(engine_.sceneCount()), std::move(build));
        engine_.loadScene(engine_.sceneCount() - 1);
        frame();
    }
    void frame() {
        window_.pumpEvents(engine_);
        engine_.frame();
    }
    std::vector<std::uint8_t> pixels() {
        std::vector<std::uint8_t> px;
        EXPECT_TRUE(window_.readPixels(px, w_, h_));
        return px;
    }
    void shot(const char* name) {
        if (const char* dir = std::getenv("LILYHOP_SCREENSHOT_DIR"))
            window_.screenshot(std::string(dir) + "/" + name + ".png");
    }
    static void addCameraAndSun(eng::Scene& s, Vec3 camPos = Vec3(0, 2.0f, -4.0f)) {
        auto& cam = s.create("Camera");
        cam.setPosition(camPos);
        cam.setRotation(eng::lookRotation(Vec3(0, 0.5f, 0) - camPos));
        cam.add<eng::Camera>();
        auto& sun = s.create("Sun");
        sun.setEulerAngles(Vec3(50, -30, 0));
        sun.add<eng::Light>();
    }
    // A canvas whose units are pixels (no scaler), covering the screen.
    static eng::GameObject& addCanvas(eng::Scene& s) {
        auto& c = s.create("Canvas");
        c.add<eng::Canvas>();
        c.add<eng::RectTransform>();
        return c;
    }
    static eng::RectTransform& place(eng::GameObject& o, float x, float y, float w, float h) {
        auto& rt = o.add<eng::RectTransform>();
        rt.anchorMin = rt.anchorMax = eng::Vec2(0.0f);
        rt.pivot = eng::Vec2(0.0f);
        rt.anchoredPosition = eng::Vec2(x, y);
        rt.sizeDelta = eng::Vec2(w, h);
        return rt;
    }
    // A left click at a pixel (origin bottom left), as SDL would deliver it.
    void click(float x, float y) {
        int wy = static_cast<int>(static_cast<float>(window_.drawableHeight()) - y);
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.which = 0;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = static_cast<int>(x);
            e.button.y = wy;
            SDL_PushEvent(&e);
        }
    }
    static void pushWindowEvent(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        SDL_PushEvent(&e);
    }

    eng::Window window_;
    eng::Engine engine_;
    int box_ = -1;
    int w_ = 0, h_ = 0;
};

std::size_t distinctColours(const std::vector<std::uint8_t>& px) {
    std::set<std::uint32_t> seen;
    // Quantised to 4 bits a channel, so dithering and fog gradients do not count as colours.
    for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
        seen.insert(std::uint32_t(px[i] >> 4) << 8 | std::uint32_t(px[i + 1] >> 4) << 4 |
                    std::uint32_t(px[i + 2] >> 4));
    }
    return seen.size();
}

TEST_F(WindowTest, ShowsABoxOverWaterAndSky) {
    load([this](eng::Scene& s) {
        addCameraAndSun(s);
        auto& b = s.create("Box");
        b.setPosition(Vec3(0, 0.2f, 0));
        b.add<eng::MeshRenderer>().model = box_;
    });
    auto px = pixels();
    shot("box");
    EXPECT_GE(distinctColours(px), 6u) << "sky, water and the box's lit and shaded sides";
    // The box is in the middle of the picture: there the colour is neither sky nor water, and
    // the middle differs from the top of the screen (sky).
    auto at = [&](int x, int y) {
        std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w_) +
                         static_cast<std::size_t>(x)) *
                        4;
        return glm::ivec3(px[i], px[i + 1], px[i + 2]);
    };
    glm::ivec3 sky = at(w_ / 2, h_ - 2), middle = at(w_ / 2, h_ / 2), water = at(w_ / 2, 2);
    EXPECT_GT(glm::length(glm::vec3(middle - sky)), 40.0f);
    EXPECT_GT(glm::length(glm::vec3(middle - water)), 40.0f);
    EXPECT_EQ(window_.stats().meshInstances, 1);
}

TEST_F(WindowTest, RepeatedModelsShareOneDrawPerModelAndSkin) {
    struct Case {
        int boxes;
        int skins;
    };
    int baseline = -1;
    for (Case c : {Case{1, 1}, Case{40, 1}, Case{40, 2}}) {
        eng::ModelDesc two = boxModel("test_box");
        two.skinRemaps.push_back(
            {{glm::vec4(0.2f, 0.8f, 0.2f, 1), glm::vec4(0.8f, 0.2f, 0.8f, 1)}});
        box_ = eng::modelRegistry().add(std::move(two));
        load([this, c](eng::Scene& s) {
            addCameraAndSun(s, Vec3(0, 6, -12));
            for (int i = 0; i < c.boxes; ++i) {
                auto& b = s.create("Box" + std::to_string(i));
                b.setPosition(
                    Vec3(static_cast<float>(i % 8) - 3.5f, 0.1f, static_cast<float>(i / 8) * 2.0f));
                auto& mr = b.add<eng::MeshRenderer>();
                mr.model = box_;
                mr.skin = i % c.skins;
            }
        });
        frame();
        EXPECT_EQ(window_.stats().meshInstances, c.boxes);
        if (baseline < 0)
            baseline = window_.stats().drawCalls;
        EXPECT_EQ(window_.stats().drawCalls, baseline + (c.skins - 1))
            << c.boxes << " boxes in " << c.skins << " skins";
    }
    shot("boxes");
}

TEST_F(WindowTest, PosesAModelFromItsAnimator) {
    std::string seenState;
    float seenTime = -1.0f;
    eng::ModelDesc d = boxModel("posed_box");
    d.pose = [&](std::string_view state, float t, std::span<eng::Mat4> local) {
        seenState = std::string(state);
        seenTime = t;
        ASSERT_EQ(local.size(), 1u);
    };
    int posed = eng::modelRegistry().add(std::move(d));
    auto controller = std::make_shared<eng::AnimatorController>();
    controller->addState("Frog_Jump", 2.0f, true);
    load([&](eng::Scene& s) {
        addCameraAndSun(s);
        auto& b = s.create("Box");
        b.add<eng::MeshRenderer>().model = posed;
        auto& a = b.add<eng::Animator>();
        a.setController(controller);
        a.play("Frog_Jump", 0, 0.25f);
    });
    frame();
    EXPECT_EQ(seenState, "Frog_Jump");
    EXPECT_GT(seenTime, 0.25f);  // advanced by the frame before drawing
    EXPECT_LT(seenTime, 0.3f);
}

TEST_F(WindowTest, WhirlpoolIsDrawnAtItsCurrentRadius) {
    eng::WhirlpoolEffect* pool = nullptr;
    load([&](eng::Scene& s) {
        addCameraAndSun(s, Vec3(0, 5, -3));
        pool = &s.create("Whirlpool").add<eng::WhirlpoolEffect>();
        pool->radius = 2.0f;
    });
    auto full = pixels();
    shot("whirlpool");
    pool->radius = 0.0f;
    frame();
    auto none = pixels();
    pool->radius = 1.0f;
    frame();
    auto half = pixels();
    auto changed = [](const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
        std::size_t n = 0;
        for (std::size_t i = 0; i + 3 < a.size(); i += 4) {
            int d = std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) +
                    std::abs(a[i + 2] - b[i + 2]);
            n += d > 30 ? 1 : 0;
        }
        return n;
    };
    std::size_t atFull = changed(full, none), atHalf = changed(half, none);
    EXPECT_GT(atFull, 2000u);
    EXPECT_GT(atHalf, 200u);
    EXPECT_LT(atHalf, atFull) << "a shrinking radius shows as a smaller whirlpool";
}

TEST_F(WindowTest, LabelsInBothLanguagesHaveInkInEveryGlyph) {
    struct Label {
        const char* text;
        float y;
    };
    const Label labels[] = {{"Score 12", 220}, {"开始", 80}};
    constexpr float kFont = 48, kLeft = 40, kHeight = 80;
    load([&](eng::Scene& s) {
        auto& canvas = addCanvas(s);
        for (const Label& l : labels) {
            auto& o = s.create(l.text, &canvas);
            place(o, kLeft, l.y, 560, kHeight);
            auto& t = o.add<eng::Text>();
            t.setText(l.text);
            t.fontSize = kFont;
            t.align = eng::TextAlign::Left;
            t.color = glm::vec4(1.0f);
        }
    });
    auto px = pixels();
    shot("labels");
    for (const Label& l : labels) {
        auto boxes = window_.layoutText(l.text, static_cast<int>(kFont));
        ASSERT_FALSE(boxes.empty()) << l.text;
        for (const eng::GlyphBox& g : boxes) {
            if (g.codepoint == ' ')
                continue;
            int ink = 0;
            // The label starts one pixel in from its rectangle (the atlas border).
            for (int y = static_cast<int>(l.y); y < static_cast<int>(l.y + kHeight); ++y) {
                for (int x = static_cast<int>(kLeft) + 1 + g.x0;
                     x < static_cast<int>(kLeft) + 1 + g.x1; ++x) {
                    std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w_) +
                                     static_cast<std::size_t>(x)) *
                                    4;
                    ink += px[i] > 128 ? 1 : 0;
                }
            }
            EXPECT_GT(ink, 20) << "U+" << std::hex << g.codepoint << " of \"" << l.text
                               << "\" drew nothing";
        }
    }
}

// What share of a rectangle's pixels are bright (drawn white over the dark background).
double inkShare(const std::vector<std::uint8_t>& px, int w, float x0, float y0, float x1,
                float y1) {
    int ink = 0, all = 0;
    for (int y = static_cast<int>(y0); y < static_cast<int>(y1); ++y) {
        for (int x = static_cast<int>(x0); x < static_cast<int>(x1); ++x) {
            std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                             static_cast<std::size_t>(x)) *
                            4;
            ink += px[i + 1] > 128 ? 1 : 0;
            ++all;
        }
    }
    return all > 0 ? static_cast<double>(ink) / all : 0.0;
}

TEST_F(WindowTest, ImagesFillAndIconsStayInsideTheirRectangles) {
    struct Case {
        const char* sprite;
        eng::FillMethod method;
        float fill;
        // Expected share of ink in the left/right halves and the top/bottom halves.
        double minLeft, maxLeft, minRight, maxRight, minTop, maxTop, minBottom, maxBottom;
    };
    const Case cases[] = {
        {"", eng::FillMethod::None, 1, 0.99, 1, 0.99, 1, 0.99, 1, 0.99, 1},
        {"", eng::FillMethod::Horizontal, 0.5f, 0.99, 1, 0, 0.01, 0.45, 0.55, 0.45, 0.55},
        {"", eng::FillMethod::Vertical, 0.25f, 0.2, 0.3, 0.2, 0.3, 0, 0.01, 0.45, 0.55},
        {"", eng::FillMethod::Radial360, 0.25f, 0, 0.01, 0.45, 0.55, 0.45, 0.55, 0, 0.01},
        {"icon_pause", eng::FillMethod::None, 1, 0.1, 0.7, 0.1, 0.7, 0.1, 0.7, 0.1, 0.7},
        {"icon_gem", eng::FillMethod::None, 1, 0.1, 0.8, 0.1, 0.8, 0.1, 0.9, 0.05, 0.7},
        {"icon_fly", eng::FillMethod::None, 1, 0.1, 0.8, 0.1, 0.8, 0.1, 0.9, 0.05, 0.8},
        {"icon_home", eng::FillMethod::None, 1, 0.1, 0.8, 0.1, 0.8, 0.05, 0.8, 0.1, 0.9},
        {"icon_restart", eng::FillMethod::None, 1, 0.05, 0.7, 0.05, 0.7, 0.05, 0.7, 0.05, 0.7},
        {"icon_video", eng::FillMethod::None, 1, 0.1, 0.9, 0.05, 0.8, 0.05, 0.8, 0.05, 0.8},
        // A skill: a disc (inked) with the skill drawn dark on it, so less ink than the disc.
        {"ability_jetpack", eng::FillMethod::None, 1, 0.3, 0.66, 0.3, 0.66, 0.3, 0.66, 0.3, 0.66},
        {"ability_camouflage", eng::FillMethod::None, 1, 0.2, 0.66, 0.2, 0.66, 0.2, 0.66, 0.2,
         0.66},
        {"ability_slowmo", eng::FillMethod::None, 1, 0.2, 0.66, 0.2, 0.66, 0.2, 0.66, 0.2, 0.66},
        // The cooldown's disc, a quarter of it swept: the top right quarter only.
        {"ability_fill", eng::FillMethod::Radial360, 0.25f, 0, 0.01, 0.28, 0.42, 0.28, 0.42, 0,
         0.01},
    };
    constexpr float kSize = 100, kGap = 120;
    load([&](eng::Scene& s) {
        auto& canvas = addCanvas(s);
        int i = 0;
        for (const Case& c : cases) {
            auto& o = s.create(std::string("img") + std::to_string(i), &canvas);
            place(o, 10 + kGap * static_cast<float>(i % 5), 20 + kGap * static_cast<float>(i / 5),
                  kSize, kSize);
            auto& img = o.add<eng::Image>();
            img.sprite = c.sprite;
            img.fillMethod = c.method;
            img.fillAmount = c.fill;
            ++i;
        }
    });
    auto px = pixels();
    shot("images");
    int i = 0;
    for (const Case& c : cases) {
        float x = 10 + kGap * static_cast<float>(i % 5), y = 20 + kGap * static_cast<float>(i / 5),
              m = kSize / 2;
        double left = inkShare(px, w_, x, y, x + m, y + kSize),
               right = inkShare(px, w_, x + m, y, x + kSize, y + kSize);
        double bottom = inkShare(px, w_, x, y, x + kSize, y + m),
               top = inkShare(px, w_, x, y + m, x + kSize, y + kSize);
        std::string what =
            std::string(*c.sprite == 0 ? "plain" : c.sprite) + " fill " + std::to_string(c.fill);
        EXPECT_GE(left, c.minLeft) << what;
        EXPECT_LE(left, c.maxLeft) << what;
        EXPECT_GE(right, c.minRight) << what;
        EXPECT_LE(right, c.maxRight) << what;
        EXPECT_GE(top, c.minTop) << what;
        EXPECT_LE(top, c.maxTop) << what;
        EXPECT_GE(bottom, c.minBottom) << what;
        EXPECT_LE(bottom, c.maxBottom) << what;
        // Nothing spills out of the rectangle.
        EXPECT_EQ(inkShare(px, w_, x + kSize + 2, y, x + kGap - 2, y + kSize), 0.0) << what;
        ++i;
    }
}

TEST_F(WindowTest, UnchangedLabelsAreNotRasterisedAgain) {
    eng::Text* label = nullptr;
    load([&](eng::Scene& s) {
        auto& canvas = addCanvas(s);
        auto& o = s.create("Score", &canvas);
        place(o, 10, 10, 300, 60);
        label = &o.add<eng::Text>();
        label->setText("Score 12");
    });
    EXPECT_EQ(window_.stats().textRenders, 1);
    frame();
    EXPECT_EQ(window_.stats().textRenders, 0);
    label->color = glm::vec4(1, 0, 0, 1);  // colour is applied when drawing
    frame();
    EXPECT_EQ(window_.stats().textRenders, 0);
    label->setText("Score 13");
    frame();
    EXPECT_EQ(window_.stats().textRenders, 1);
}

// Two controls stacked: `under` at the bottom, `over` in a canvas group on top.
struct StackCase {
    const char* name;
    float groupAlpha;
    bool overInteractable;
    int expectUnder;
    int expectOver;
};

TEST_F(WindowTest, APressGoesToTheTopmostVisibleControlOnly) {
    const StackCase cases[] = {
        {"visible group: the top control takes it", 1.0f, true, 0, 1},
        {"hidden group swallows nothing", 0.0f, true, 1, 0},
        {"visible but disabled control blocks without clicking", 1.0f, false, 0, 0},
    };
    for (const StackCase& c : cases) {
        int under = 0, over = 0;
        load([&](eng::Scene& s) {
            auto& canvas = addCanvas(s);
            auto& u = s.create("Under", &canvas);
            place(u, 100, 100, 200, 100);
            u.add<eng::Image>();
            u.add<eng::Button>().onClick.push_back([&] { ++under; });
            auto& g = s.create("Group", &canvas);
            place(g, 0, 0, 640, 360);
            g.add<eng::CanvasGroup>().alpha = c.groupAlpha;
            auto& o = s.create("Over", &g);
            place(o, 150, 120, 200, 60);
            o.add<eng::Image>().color = glm::vec4(1, 0, 0, 1);
            auto& b = o.add<eng::Button>();
            b.interactable = c.overInteractable;
            b.onClick.push_back([&] { ++over; });
        });
        click(200, 150);  // inside both
        frame();
        frame();
        EXPECT_EQ(under, c.expectUnder) << c.name;
        EXPECT_EQ(over, c.expectOver) << c.name;
    }
}

TEST_F(WindowTest, ClicksReachButtonsAndToggles) {
    int clicks = 0;
    eng::Toggle* toggle = nullptr;
    std::vector<bool> changes;
    load([&](eng::Scene& s) {
        auto& canvas = addCanvas(s);
        // Under a scaler: the reference is half the window, so canvas units are 2 pixels.
        auto& sc = canvas.add<eng::CanvasScaler>();
        sc.referenceResolution = eng::Vec2(320, 180);
        auto& b = s.create("Play", &canvas);
        place(b, 10, 10, 50, 30);  // pixels 20..120 x 20..80
        b.add<eng::Image>().sprite = "icon_restart";
        b.add<eng::Button>().onClick.push_back([&] { ++clicks; });
        auto& t = s.create("Music", &canvas);
        place(t, 100, 10, 40, 40);  // pixels 200..280 x 20..100
        t.add<eng::Image>();
        toggle = &t.add<eng::Toggle>();
        toggle->onValueChanged.push_back([&](bool v) { changes.push_back(v); });
    });
    click(70, 50);
    click(240, 60);
    click(400, 300);  // nothing there
    frame();
    frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(changes, std::vector<bool>{true});
    EXPECT_TRUE(toggle->isOn());
    // The mouse is finger 0 for the game's touch code too.
    bool sawFinger = false;
    click(70, 50);
    window_.pumpEvents(engine_);
    engine_.frame();
    for (int i = 0; i < engine_.input.touchCount(); ++i)
        sawFinger = sawFinger || engine_.input.getTouch(i).fingerId == 0;
    EXPECT_TRUE(sawFinger);
}

TEST_F(WindowTest, AnObjectsScaleShrinksItAndWhatItHoldsAboutItsPivot) {
    struct Case {
        float scale;
        float x, y;  // a click, pixels
        int clicks;
    };
    // A panel at pixels 100..300 x 100..300 with its pivot in the middle, a button filling it.
    const Case cases[] = {
        {1.0f, 120, 120, 1},  // near a corner: inside at full size
        {0.5f, 120, 120, 0},  // the half-size panel spans 150..250
        {0.5f, 160, 160, 1},
        {0.0f, 200, 200, 0},  // scaled to nothing: nothing to press
    };
    for (const Case& c : cases) {
        int clicks = 0;
        load([&](eng::Scene& s) {
            auto& canvas = addCanvas(s);
            auto& panel = s.create("Panel", &canvas);
            place(panel, 100, 100, 200, 200).pivot = eng::Vec2(0.5f);
            panel.getComponent<eng::RectTransform>()->anchoredPosition = eng::Vec2(200, 200);
            panel.setLocalScale(eng::Vec3(c.scale, c.scale, 1.0f));
            auto& b = s.create("Button", &panel);
            auto& r = b.add<eng::RectTransform>();
            r.anchorMin = eng::Vec2(0.0f);
            r.anchorMax = eng::Vec2(1.0f);
            r.sizeDelta = eng::Vec2(0.0f);
            b.add<eng::Image>();
            b.add<eng::Button>().onClick.push_back([&] { ++clicks; });
        });
        click(c.x, c.y);
        frame();
        frame();
        EXPECT_EQ(clicks, c.clicks) << "scale " << c.scale << " at " << c.x;
    }
}

// The scene's binding table says which button a key or controller button presses; the window
// maps SDL's keys and buttons to the table's names. Keys nothing binds press nothing.
TEST_F(WindowTest, BoundKeysAndPadButtonsPressTheirButtonsAndEscapeGoesBack) {
    static constexpr std::array<eng::InputBinding, 4> kBindings{{
        {"Canvas/Controls/Lane0",
         {eng::Key::Left, eng::Key::A},
         {eng::PadButton::DpadLeft, eng::PadButton::X}},
        {"Canvas/Controls/Lane1",
         {eng::Key::Down, eng::Key::S},
         {eng::PadButton::DpadDown, eng::PadButton::A}},
        {"Canvas/Controls/Lane2",
         {eng::Key::Right, eng::Key::D},
         {eng::PadButton::DpadRight, eng::PadButton::B}},
        {"Canvas/Controls/SkillButton",
         {eng::Key::Space, eng::Key::None},
         {eng::PadButton::LeftShoulder, eng::PadButton::RightShoulder}},
    }};
    std::vector<int> pressed;
    int backs = 0;
    window_.onBack = [&] { ++backs; };
    load([&](eng::Scene& s) {
        auto& canvas = addCanvas(s);
        auto& controls = s.create("Controls", &canvas);
        for (int i = 0; i < 3; ++i) {
            auto& l = s.create("Lane" + std::to_string(i), &controls);
            place(l, 20.0f + 200.0f * static_cast<float>(i), 20, 180, 80);
            l.add<eng::Button>().onClick.push_back([&pressed, i] { pressed.push_back(i); });
        }
        // The skill button (as 3 here).
        auto& skill = s.create("SkillButton", &controls);
        place(skill, 20.0f, 120, 80, 80);
        skill.add<eng::Button>().onClick.push_back([&pressed] { pressed.push_back(3); });
        s.setInputBindings(kBindings);
    });
    for (SDL_Keycode k :
         {SDLK_RIGHT, SDLK_a, SDLK_SPACE, SDLK_DOWN, SDLK_d, SDLK_w, SDLK_s, SDLK_ESCAPE}) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k;
        SDL_PushEvent(&e);
    }
    frame();
    EXPECT_EQ(pressed, (std::vector<int>{2, 0, 3, 1, 2, 1}));
    EXPECT_EQ(backs, 1);
    // A controller's back goes back too; its other buttons do not.
    for (auto b :
         {SDL_CONTROLLER_BUTTON_BACK, SDL_CONTROLLER_BUTTON_START, SDL_CONTROLLER_BUTTON_GUIDE}) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERBUTTONDOWN;
        e.cbutton.button = static_cast<Uint8>(b);
        SDL_PushEvent(&e);
    }
    frame();
    EXPECT_EQ(backs, 2) << "Back goes back; Start is a button the table may bind";
    EXPECT_EQ(pressed.size(), 6u) << "back, Start or the guide button pressed a control";
    pressed.clear();
    for (SDL_GameControllerButton b :
         {SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_Y,
          SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_X,
          SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
          SDL_CONTROLLER_BUTTON_DPAD_DOWN}) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERBUTTONDOWN;
        e.cbutton.button = static_cast<Uint8>(b);
        SDL_PushEvent(&e);
    }
    frame();
    EXPECT_EQ(pressed, (std::vector<int>{2, 0, 1, 3, 0, 2, 3, 1}));

    // A rebinding waits: the next key is taken, not pressed; Escape then cancels it without
    // going back, and a pad button is taken the same way.
    pressed.clear();
    auto key = [](SDL_Keycode k) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k;
        SDL_PushEvent(&e);
    };
    engine_.input.capture = {};
    engine_.input.capture.waiting = true;
    key(SDLK_RIGHT);
    key(SDLK_j);
    frame();
    EXPECT_EQ(engine_.input.capture.key, eng::Key::Right);
    EXPECT_EQ(pressed, (std::vector<int>{}));
    EXPECT_FALSE(engine_.input.capture.waiting);
    engine_.input.capture = {};
    engine_.input.capture.waiting = true;
    key(SDLK_ESCAPE);
    frame();
    EXPECT_TRUE(engine_.input.capture.cancelled);
    EXPECT_EQ(backs, 2) << "the cancel of a rebinding is not a step back";
    engine_.input.capture = {};
    engine_.input.capture.waiting = true;
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = SDL_CONTROLLER_BUTTON_START;
    SDL_PushEvent(&e);
    frame();
    EXPECT_EQ(engine_.input.capture.pad, eng::PadButton::Start);
    EXPECT_EQ(backs, 2);
}

// The desktop's keys, pressed as a player would: F11 twice leaves the window as it was, Alt+Enter
// does what F11 does, and F12 saves the next frame into the pictures folder with a notice.
TEST_F(WindowTest, FullScreenKeysAndTheScreenshotKey) {
    auto press = [](SDL_Keycode k, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    };
    // Full screen takes effect when the window system answers; a few frames give it time.
    auto settle = [this] {
        for (int i = 0; i < 10; ++i) {
            frame();
            SDL_Delay(20);
        }
    };
    lily::testing::TempDir tmp("lilyhop-pictures");  // removed however the test ends
    ASSERT_FALSE(tmp.path().empty());
    const std::string pictures = tmp.file("Pictures");
    window_.screenshotFolder = pictures;
    std::vector<std::string> notices;
    window_.onNotice = [&](const std::string& t) { notices.push_back(t); };
    load([&](eng::Scene& s) { addCameraAndSun(s); });
    const eng::WindowSettings before = window_.placement();
    ASSERT_FALSE(before.fullscreen);

    press(SDLK_F11);
    settle();
    EXPECT_TRUE(window_.fullscreen());
    press(SDLK_F11);
    settle();
    EXPECT_FALSE(window_.fullscreen());
    press(SDLK_RETURN, KMOD_LALT);
    settle();
    EXPECT_TRUE(window_.fullscreen());
    press(SDLK_RETURN, KMOD_LALT);
    settle();
    const eng::WindowSettings after = window_.placement();
    EXPECT_FALSE(after.fullscreen);
    EXPECT_EQ(after.width, before.width);
    EXPECT_EQ(after.height, before.height);
    EXPECT_EQ(window_.drawableWidth(), before.width);

    press(SDLK_F12);
    frame();
    window_.present();  // the screenshot is taken from the rendered frame, before it is shown
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(pictures))
        files.push_back(e.path().filename().string());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].rfind("lilyhop-", 0), 0u) << files[0];
    EXPECT_GT(std::filesystem::file_size(pictures + "/" + files[0]), 1000u);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("Screenshot saved"), std::string::npos) << notices[0];

    // A pictures folder that cannot be made: a notice says so, and nothing breaks.
    window_.screenshotFolder = pictures + "/" + files[0] + "/inside-a-file";
    press(SDLK_F12);
    frame();
    window_.present();
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_NE(notices[1].find("not saved"), std::string::npos) << notices[1];
}

// Unplugging the controller the player was using tells the game once; another controller
// going away does not.
TEST_F(WindowTest, UnpluggingTheControllerInUseIsReported) {
    int lost = 0;
    window_.onControllerLost = [&] { ++lost; };
    load([](eng::Scene&) {});
    auto push = [](Uint32 type, SDL_JoystickID which) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_CONTROLLERBUTTONDOWN) {
            e.cbutton.which = which;
            e.cbutton.button = SDL_CONTROLLER_BUTTON_A;
        } else {
            e.cdevice.which = which;
        }
        SDL_PushEvent(&e);
    };
    push(SDL_CONTROLLERBUTTONDOWN, 7);
    push(SDL_CONTROLLERDEVICEREMOVED, 3);  // not the one in use
    frame();
    EXPECT_EQ(lost, 0);
    push(SDL_CONTROLLERDEVICEREMOVED, 7);
    push(SDL_CONTROLLERDEVICEREMOVED, 7);  // reported once
    frame();
    EXPECT_EQ(lost, 1);
}

TEST_F(WindowTest, FocusAndMinimisePauseAndResumeOnce) {
    Recorder* r = nullptr;
    load([&](eng::Scene& s) { r = &s.create("Saver").add<Recorder>(); });
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);  // already paused: no second call
    EXPECT_TRUE(window_.pumpEvents(engine_));
    pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_TRUE(window_.pumpEvents(engine_));
    EXPECT_EQ(r->pauses, (std::vector<bool>{true, false}));
    EXPECT_EQ(r->quits, 0);
}

TEST_F(WindowTest, QuitSignalsAndClosingQuitExactlyOnce) {
    enum class How { Sigterm, Sigint, CloseEvent, QuitEvent, GameAsks };
    for (How how : {How::Sigterm, How::Sigint, How::CloseEvent, How::QuitEvent, How::GameAsks}) {
        // Each case on a freshly opened window: a quit is final for the window it closed.
        window_.close();
        eng::WindowOptions o;
        o.width = 320;
        o.height = 200;
        ASSERT_TRUE(window_.open(o));
        Recorder* r = nullptr;
        load([&](eng::Scene& s) { r = &s.create("Saver").add<Recorder>(); });
        EXPECT_TRUE(window_.pumpEvents(engine_));
        switch (how) {
            case How::Sigterm:
                std::raise(SIGTERM);
                break;
            case How::Sigint:
                std::raise(SIGINT);
                break;
            case How::CloseEvent:
                pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
                break;
            case How::QuitEvent: {
                SDL_Event e{};
                e.type = SDL_QUIT;
                SDL_PushEvent(&e);
                break;
            }
            case How::GameAsks:  // the pause screen's quit
                engine_.services.requestQuit();
                break;
        }
        EXPECT_FALSE(window_.pumpEvents(engine_)) << int(how);
        EXPECT_FALSE(window_.pumpEvents(engine_)) << int(how);
        EXPECT_EQ(r->quits, 1) << int(how);
    }
}

TEST_F(WindowTest, RunsWithoutSoundDeviceErrors) {
    eng::resetLogCounts();
    auto clip = std::make_shared<eng::AudioClip>();
    clip->length = 0.5f;
    clip->samples.assign(11025, 0.25f);
    load([&](eng::Scene& s) {
        addCameraAndSun(s);
        auto& src = s.create("Music").add<eng::AudioSource>();
        src.clip = clip.get();
        src.loop = true;
        src.play();
        src.playOneShot(clip.get(), 0.5f);
    });
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(eng::logCounts().errors, 0u);
    EXPECT_EQ(eng::logCounts().warnings, 0u);
}

// The sky is drawn in two bands, the plain horizon colour below the horizon and the full sky
// above it: whatever the tilt of the view, no row is left out at the seam and the sky above
// keeps its gradient.
TEST_F(WindowTest, TheSkyHasNoSeamAtAnyTiltOfTheView) {
    struct Case {
        Vec3 euler;  // pitch (down), yaw, roll, in degrees; the sun is behind the camera
        bool seesHighSky;
    };
    const Case cases[] = {{{20, 0, 0}, false},  {{0, 0, 0}, true},    {{-30, 0, 0}, true},
                          {{10, 0, 25}, false}, {{5, 10, -35}, true}, {{60, 0, 0}, false}};
    window_.passes.water = false;  // the sky alone, also where the water would cover it
    // Without a vignette the part below the horizon is the clear colour; with one it is drawn.
    eng::PostProfile vignette;
    vignette.vignette = 0.25f;
    for (const Case& c : cases)
        for (const eng::PostProfile* look : {static_cast<eng::PostProfile*>(nullptr), &vignette}) {
            load([&](eng::Scene& s) {
                addCameraAndSun(s);
                s.find("Camera")->setEulerAngles(c.euler);
                if (look != nullptr)
                    s.create("Volume").add<eng::PostProcessVolume>().profile = look;
            });
            auto px = pixels();
            auto at = [&](int x, int y) {
                std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w_) +
                                 static_cast<std::size_t>(x)) *
                                4;
                return glm::ivec3(px[i], px[i + 1], px[i + 2]);
            };
            for (int x : {1, w_ / 2, w_ - 2}) {
                int worst = 0;
                for (int y = 1; y < h_; ++y) {
                    glm::ivec3 d = glm::abs(at(x, y) - at(x, y - 1));
                    worst = std::max(worst, d.x + d.y + d.z);
                }
                EXPECT_LE(worst, 6) << "column " << x << " at pitch " << c.euler.x << " roll "
                                    << c.euler.z << (look != nullptr ? " with a vignette" : "");
            }
            glm::ivec3 bottom = at(w_ / 2, 0), top = at(w_ / 2, h_ - 1);
            glm::ivec3 d = glm::abs(top - bottom);
            if (c.seesHighSky) {
                EXPECT_GT(d.x + d.y + d.z, 20)
                    << "the sky darkens towards the top at pitch " << c.euler.x;
            }
        }
    window_.passes = {};
}

// A lower render scale draws the 3D scene at fewer pixels, but the interface stays sharp: a
// rectangle's edge is one pixel wide at every level, and the box is still seen.
TEST_F(WindowTest, TheInterfaceStaysSharpAtEveryRenderScale) {
    for (int level : {eng::QualitySettings::kLow, eng::QualitySettings::kHigh}) {
        engine_.quality.level = level;
        load([&](eng::Scene& s) {
            addCameraAndSun(s);
            auto& b = s.create("Box");
            b.setPosition(Vec3(0, 0.2f, 0));
            b.add<eng::MeshRenderer>().model = box_;
            auto& canvas = addCanvas(s);
            auto& r = s.create("Bar", &canvas);
            place(r, 101, 51, 37, 21);
            r.add<eng::Image>().color = glm::vec4(1, 0, 1, 1);
        });
        auto px = pixels();
        auto at = [&](int x, int y) {
            std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w_) +
                             static_cast<std::size_t>(x)) *
                            4;
            return glm::ivec3(px[i], px[i + 1], px[i + 2]);
        };
        EXPECT_EQ(at(101, 60), glm::ivec3(255, 0, 255)) << "level " << level;
        EXPECT_EQ(at(137, 60), glm::ivec3(255, 0, 255)) << "level " << level;
        EXPECT_NE(at(100, 60), glm::ivec3(255, 0, 255)) << "level " << level;
        EXPECT_NE(at(138, 60), glm::ivec3(255, 0, 255)) << "level " << level;
        glm::ivec3 sky = at(w_ / 2, h_ - 2), middle = at(w_ / 2, h_ / 2);
        EXPECT_GT(glm::length(glm::vec3(middle - sky)), 40.0f) << "level " << level;
        EXPECT_EQ(window_.stats().meshInstances, 1);
    }
    engine_.quality.level = eng::QualitySettings::kHigh;
}

// F3 shows the frame-time overlay in the top right corner and F3 again hides it.
TEST_F(WindowTest, F3ShowsAndHidesTheFrameTimeOverlay) {
    load([&](eng::Scene& s) { addCameraAndSun(s); });
    auto corner = [&] {
        auto px = pixels();
        std::vector<std::uint8_t> out;
        for (int y = h_ - 40; y < h_; ++y) {
            for (int x = w_ - 200; x < w_; ++x) {
                std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w_) +
                                 static_cast<std::size_t>(x)) *
                                4;
                out.insert(out.end(), px.begin() + static_cast<std::ptrdiff_t>(i),
                           px.begin() + static_cast<std::ptrdiff_t>(i + 3));
            }
        }
        return out;
    };
    auto pressF3 = [] {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDLK_F3;
        SDL_PushEvent(&e);
    };
    auto without = corner();
    EXPECT_FALSE(window_.frameOverlay());
    pressF3();
    frame();
    window_.present();  // the figures are counted at each shown frame
    frame();
    EXPECT_TRUE(window_.frameOverlay());
    auto with = corner();
    std::size_t changed = 0;
    for (std::size_t i = 0; i < with.size(); ++i) changed += with[i] != without[i] ? 1 : 0;
    EXPECT_GT(changed, 500u) << "a dark backdrop with white figures";
    pressF3();
    frame();
    window_.present();
    frame();
    EXPECT_FALSE(window_.frameOverlay());
    EXPECT_EQ(corner(), without);
}

// The overlay keeps out of the interface's way: with the top right corner taken (the totals
// sit there in a run), it goes to the first free corner, the top left.
TEST_F(WindowTest, TheFrameTimeOverlayTakesAFreeCorner) {
    load([&](eng::Scene& s) {
        addCameraAndSun(s);
        eng::GameObject& ui = s.create("UI");
        ui.add<eng::Canvas>();
        auto& scaler = ui.add<eng::CanvasScaler>();
        scaler.referenceResolution = {static_cast<float>(w_), static_cast<float>(h_)};
        auto& r = ui.add<eng::RectTransform>();
        r.anchorMin = {0, 0};
        r.anchorMax = {1, 1};
        r.sizeDelta = {0, 0};
        eng::GameObject& totals = s.create("Totals", &ui);
        auto& tr = totals.add<eng::RectTransform>();
        tr.anchorMin = tr.anchorMax = {1.0f, 1.0f};
        tr.pivot = {1.0f, 1.0f};
        tr.sizeDelta = {300, 120};
        totals.add<eng::Image>().color = {1.0f, 0.0f, 0.0f, 1.0f};
    });
    auto region = [&](int x0) {
        auto px = pixels();
        std::vector<std::uint8_t> out;
        for (int y = h_ - 40; y < h_; ++y) {
            for (int x = x0; x < x0 + 200; ++x) {
                std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w_) +
                                 static_cast<std::size_t>(x)) *
                                4;
                out.insert(out.end(), px.begin() + static_cast<std::ptrdiff_t>(i),
                           px.begin() + static_cast<std::ptrdiff_t>(i + 3));
            }
        }
        return out;
    };
    frame();
    const auto leftBefore = region(0), rightBefore = region(w_ - 200);
    window_.setFrameOverlay(true);
    frame();
    window_.present();
    frame();
    auto differs = [](const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
        std::size_t n = 0;
        for (std::size_t i = 0; i < a.size(); ++i) n += a[i] != b[i] ? 1 : 0;
        return n;
    };
    EXPECT_GT(differs(region(0), leftBefore), 500u) << "the figures are not in the top left";
    EXPECT_EQ(differs(region(w_ - 200), rightBefore), 0u) << "the figures cover the totals";
}

}  // namespace

namespace {

// The rewarded video's house ad covers the screen: a press anywhere but on its close control goes
// nowhere, not to the button under it; once the video is over, that button takes presses again.
TEST_F(WindowTest, TheHouseAdTakesThePressesMeantForWhatIsUnderIt) {
    int under = 0;
    eng::GameObject* bridge = nullptr;
    load([&](eng::Scene& s) {
        auto& canvas = addCanvas(s);
        auto& u = s.create("Under", &canvas);
        place(u, 40, 20, 200, 100);
        u.add<eng::Image>();
        u.add<eng::Button>().onClick.push_back([&] { ++under; });
        bridge = &s.create("Bridge");
        lily::content::buildHouseAd(s, canvas);
    });
    eng::RewardedVideo& video = engine_.services.rewardedVideo;
    video.settings.completes = false;
    ASSERT_TRUE(video.request(bridge));
    for (int i = 0; i < 40 && !video.showing(); ++i) frame();
    frame();
    ASSERT_TRUE(video.showing());
    shot("house_ad_over_button");
    click(100, 60);
    frame();
    frame();
    EXPECT_EQ(under, 0) << "pressed through the video";
    video.close();
    frame();
    frame();
    click(100, 60);
    frame();
    frame();
    EXPECT_EQ(under, 1);
}

// An outline is a rim of its colour round the model's silhouette, as many pixels wide near as
// far, drawn over nothing of the model itself; with no colour (alpha 0) there is none, and a
// model in front hides it.
TEST_F(WindowTest, OutlinesRimTheSilhouetteAtTheirWidthAtAnyDistance) {
    struct Case {
        const char* name;
        float camZ;      // the camera looks at the box from this far along -z
        float alpha;     // of the outline colour
        float pixels;    // its width
        bool coverLeft;  // a plain box in front hides the left half
    };
    const Case cases[] = {
        {"none", -4.0f, 0.0f, 3.0f, false},
        {"near", -4.0f, 1.0f, 3.0f, false},
        {"far", -8.0f, 1.0f, 3.0f, false},
        {"wider", -4.0f, 1.0f, 6.0f, false},
        {"hidden in front", -4.0f, 1.0f, 3.0f, true},
    };
    auto rimLike = [](const std::uint8_t* p) { return p[0] > 200 && p[1] < 70 && p[2] > 200; };
    glm::ivec3 plainMiddle(-1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load([&](eng::Scene& s) {
            addCameraAndSun(s, Vec3(0, 1.0f, c.camZ));
            auto& b = s.create("Box");
            auto& mr = b.add<eng::MeshRenderer>();
            mr.model = box_;
            mr.outline = glm::vec4(1.0f, 0.0f, 1.0f, c.alpha);
            mr.outlinePixels = c.pixels;
            if (c.coverLeft) {
                auto& front = s.create("Front");
                front.setPosition(Vec3(-0.6f, 0.0f, -1.2f));
                front.add<eng::MeshRenderer>().model = box_;
            }
        });
        auto px = pixels();
        auto pixel = [&](int x, int y) {
            return &px[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w_) +
                        static_cast<std::size_t>(x)) *
                       4];
        };
        // Along the middle row: the rim's runs, left and right of the box.
        const int y = h_ / 2;
        int left = 0, right = 0;
        bool inBox = false;
        for (int x = 0; x < w_; ++x) {
            if (rimLike(pixel(x, y))) {
                (inBox ? right : left) += 1;
            } else if (left > 0 || x > w_ / 2) {
                inBox = inBox || x >= w_ / 4;
            }
        }
        const std::uint8_t* m = pixel(w_ / 2, y);
        const glm::ivec3 middle(m[0], m[1], m[2]);
        if (c.alpha == 0.0f) {
            EXPECT_EQ(left + right, 0);
            plainMiddle = middle;
            continue;
        }
        // The box itself is drawn as without an outline (seen from the same place).
        if (c.camZ == cases[0].camZ) {
            EXPECT_EQ(middle, plainMiddle);
        }
        if (c.coverLeft) {
            EXPECT_EQ(left, 0) << "the box in front hides the rim";
            EXPECT_GE(right, static_cast<int>(c.pixels) - 1);
        } else {
            // The width is set at the model's middle; the box's nearest edges, up to a third
            // nearer than its middle, get a rim up to a third wider.
            for (int side : {left, right}) {
                EXPECT_GE(side, static_cast<int>(c.pixels) - 1);
                EXPECT_LE(side, static_cast<int>(c.pixels * 1.34f) + 1);
            }
        }
        shot(c.name);
    }
}

// A lamp brightens what lies within its range and thins the fog there; disabled, out of range
// or on an unlit model it changes nothing.
TEST_F(WindowTest, ALampLightsWhatIsWithinItsRange) {
    struct Case {
        const char* name;
        bool lamp;
        bool enabled;
        Vec3 at;
        bool brighter;
    };
    const Case cases[] = {
        {"no lamp", false, false, Vec3(0.0f), false},
        {"by the box", true, true, Vec3(0.0f, 1.0f, -1.0f), true},
        {"switched off", true, false, Vec3(0.0f, 1.0f, -1.0f), false},
        {"out of range", true, true, Vec3(0.0f, 1.0f, 30.0f), false},
    };
    int dark = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load([&](eng::Scene& s) {
            addCameraAndSun(s);
            s.create("Box").add<eng::MeshRenderer>().model = box_;
            if (c.lamp) {
                auto& l = s.create("Lamp");
                l.setPosition(c.at);
                auto& lamp = l.add<eng::PointLight>();
                lamp.range = 3.0f;
                lamp.intensity = 1.5f;
                lamp.enabled = c.enabled;
            }
        });
        auto px = pixels();
        const std::size_t i = (static_cast<std::size_t>(h_ / 2) * static_cast<std::size_t>(w_) +
                               static_cast<std::size_t>(w_ / 2)) *
                              4;
        const int sum = px[i] + px[i + 1] + px[i + 2];
        if (dark < 0) {
            dark = sum;
            continue;
        }
        if (c.brighter) {
            EXPECT_GT(sum, dark + 30);
        } else {
            EXPECT_EQ(sum, dark);
        }
    }
}

}  // namespace
