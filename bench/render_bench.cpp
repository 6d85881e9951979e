// Frame cost of the windowed renderer at 1280x720: a river of about forty blocks' worth of
// instanced low-poly meshes with a run's interface, and the game's own Main_Scene in three
// views, against the floor of a frame that only clears and swaps, measured in the same run (these
// machines are noisy; the ratio is what compares). Needs a display: run under `xvfb-run -a -s
// "-screen 0 1280x720x24"`.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include "alloc_counter.h"
#include "app/autopilot.h"
#include "app/game.h"
#include "persist/save_and_load.h"
#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/media.h"
#include "platform/render_components.h"
#include "platform/ui.h"
#include "platform/window.h"

namespace {

using eng::Vec3;

// River blocks in view, in units along +z, as the scroller keeps them.
constexpr int kBlocks = 40;
// Blocks lie end to end: 40 of them at 5 units cover z from 0 to 200, with the last one starting
// at 195.
constexpr float kBlockLength = 5.0f;
constexpr float kLaneSpacing = 1.2f;

// A low-poly prism with `sides` faces around y, split into `parts` stacked parts (a posed
// model's bones); triangles about as many as the game's pieces have.
eng::ModelDesc prism(const std::string& name, int sides, int parts, float radius, float height,
                     glm::vec4 color, bool posed) {
    // Vertices and pivots are both given in the model's own heights, not relative to the part
    // below. With 4 parts and a height of 2, part 1 has its pivot at y 0.5 and its walls run from
    // 0.5 to 1. A side costs three triangles per part, two for the wall and one for the cap.
    eng::ModelDesc d;
    d.name = name;
    for (int p = 0; p < parts; ++p) {
        eng::MeshPart part;
        part.name = name + std::to_string(p);
        // The parts form a chain: the bottom one gets -1, meaning no parent, and each later one
        // hangs from the part just below it. Parents therefore come before their children in the
        // list.
        part.parent = p - 1;
        float y0 = height * static_cast<float>(p) / static_cast<float>(parts);
        float y1 = height * static_cast<float>(p + 1) / static_cast<float>(parts);
        part.pivot = Vec3(0, y0, 0);
        // Even parts are darkened to 0.8 of the colour and odd ones keep it in full, so stacked
        // parts can be told apart. The multiplication scales alpha too, which is why it is put
        // back to 1 afterwards.
        glm::vec4 c = color * (0.8f + 0.2f * static_cast<float>(p % 2));
        c.w = 1.0f;
        for (int s = 0; s < sides; ++s) {
            float a0 = 6.2831853f * static_cast<float>(s) / static_cast<float>(sides);
            float a1 = 6.2831853f * static_cast<float>(s + 1) / static_cast<float>(sides);
            Vec3 p0(std::cos(a0) * radius, y0, std::sin(a0) * radius),
                p1(std::cos(a1) * radius, y0, std::sin(a1) * radius);
            Vec3 q0 = p0 + Vec3(0, y1 - y0, 0), q1 = p1 + Vec3(0, y1 - y0, 0);
            // The normal points out at the angle midway between the two edges and is shared by the
            // whole wall face, so the sides are shaded flat. Neighbouring faces can't share
            // vertices for that reason.
            Vec3 n =
                glm::normalize(Vec3(std::cos((a0 + a1) * 0.5f), 0, std::sin((a0 + a1) * 0.5f)));
            // Wall and cap triangles wind the same way round when seen from outside, so a change
            // of order in one has to be made in the other as well.
            for (Vec3 v : {p0, p1, q1, p0, q1, q0}) part.vertices.push_back({v, n, c});
            // The cap is a fan around the centre of the part's upper end. It is built for inner
            // parts as well, where the next part covers it at rest, and the underside stays open.
            Vec3 top(0, y1, 0);
            for (Vec3 v : {q0, q1, top}) part.vertices.push_back({v, Vec3(0, 1, 0), c});
        }
        d.parts.push_back(std::move(part));
    }
    if (posed) {
        // The pose ignores the state's name and depends on time alone. Since t is multiplied by a
        // full turn, t = 0 and t = 1 give the same pose and a loop of length 1 closes without a
        // jump.
        d.pose = [](std::string_view, float t, std::span<eng::Mat4> local) {
            // Part 0 keeps the matrix it came with, so the model stays rooted while the rest
            // sways. Each part swings up to 0.2 radians, about 11 degrees, one radian of phase
            // after the part below.
            for (std::size_t i = 1; i < local.size(); ++i) {
                local[i] = glm::rotate(eng::Mat4(1.0f),
                                       0.2f * std::sin(t * 6.2831853f + static_cast<float>(i)),
                                       Vec3(1, 0, 0));
            }
        };
    }
    return d;
}

// What the render benchmarks share: one engine, one window and the assets the scene points to. The
// scene builder keeps a reference to this object and the volume a pointer to its profile, so it
// has to stay at one address while scenes are in use.
struct River {
    eng::Engine engine;
    eng::Window window;
    std::shared_ptr<eng::AnimatorController> loop;
    eng::PostProfile profile;
    bool ok = false;
};

// Built on the first call and kept until the program exits, so a run without a display, where no
// benchmark is registered, creates neither engine nor window.
River& river() {
    static River r;
    return r;
}

// Opens the window and registers models and scenes once, then answers true straight away on later
// calls. Without that early return each benchmark would add the models again. If the window fails
// to open, ok stays false and the next caller tries anew.
bool openWindow() {
    River& r = river();
    if (r.ok)
        return true;
    // The last argument, 0, leaves a driver already set in the environment alone. It has to come
    // before the window opens, because SDL reads the variable when its audio starts.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    eng::setLogLevel(eng::LogLevel::Warning);
    eng::WindowOptions opts;
    opts.width = 1280;
    opts.height = 720;
    // A frame limit would add waiting to the wall-clock figures and push the river and the empty
    // frame towards the same number.
    opts.limitFrameRate = false;
    opts.title = "Lilyhop render benchmark";
    if (!r.window.open(opts))
        return false;
    r.engine.render = [](eng::Scene& s) { river().window.render(s); };

    auto& reg = eng::modelRegistry();
    // The ids returned here are what the renderers' model fields refer to. By sides times parts
    // times three, a pad has 30 triangles, a croc 144, a frog 192, a plant 45, a bank 144, a gem
    // 18 and a fly 36.
    int pad = reg.add(prism("pad", 10, 1, 0.45f, 0.05f, {0.25f, 0.7f, 0.2f, 1}, false));
    int croc = reg.add(prism("croc", 8, 6, 0.3f, 1.5f, {0.3f, 0.5f, 0.15f, 1}, true));
    int frog = reg.add(prism("frog", 8, 8, 0.2f, 0.4f, {0.4f, 0.85f, 0.2f, 1}, true));
    int plant = reg.add(prism("plant", 5, 3, 0.15f, 0.9f, {0.2f, 0.6f, 0.25f, 1}, false));
    int bank = reg.add(prism("bank", 24, 2, 2.5f, 0.8f, {0.55f, 0.45f, 0.3f, 1}, false));
    int gem = reg.add(prism("gem", 6, 1, 0.15f, 0.3f, {0.3f, 0.6f, 1.0f, 1}, false));
    int fly = reg.add(prism("fly", 6, 2, 0.06f, 0.12f, {0.1f, 0.1f, 0.1f, 1}, true));
    r.loop = std::make_shared<eng::AnimatorController>();
    // One state of length 1, shared by all the animated objects, which matches the period of the
    // pose function in prism().
    r.loop->addState("Idle", 1.0f, true);
    r.profile.fogDensity = 0.012f;
    r.profile.vignette = 0.25f;

    // The builder runs when a scene is loaded, after openWindow() has returned, so the model ids
    // are captured by value. The reference to r stays valid because it names the static object in
    // river().
    r.engine.registerScene("river", [=, &r](eng::Scene& s) {
        auto& cam = s.create("Camera");
        cam.setPosition(Vec3(0, 3.5f, -5.0f));
        cam.setEulerAngles(Vec3(20, 0, 0));
        // The camera stands at z -5 and the last block starts at z 195, so a far plane at 220
        // keeps the whole river in range.
        cam.add<eng::Camera>().farClip = 220.0f;
        cam.add<eng::CameraData>();
        s.create("Volume").add<eng::PostProcessVolume>().profile = &r.profile;
        s.create("Sun").setEulerAngles(Vec3(50, -30, 0));
        s.find("Sun")->add<eng::Light>();
        // The controller goes in before play(), since the state "Idle" is defined there. The
        // helper captures by reference and is used just while the scene is being built.
        auto animated = [&](eng::GameObject& o, int model) {
            o.add<eng::MeshRenderer>().model = model;
            auto& a = o.add<eng::Animator>();
            a.setController(r.loop);
            a.play("Idle");
        };
        // A block has 6 pads, 4 plants, 2 banks and a fly, which makes 520 mesh renderers over 40
        // blocks. With 14 crocs, 20 gems, the frog and the arrow the scene holds 556, the figure
        // to compare the reported instances with.
        for (int b = 0; b < kBlocks; ++b) {
            auto& block = s.create("Block" + std::to_string(b));
            block.setPosition(Vec3(0, 0, static_cast<float>(b) * kBlockLength));
            // Rows sit at 0 and 2.5 within a block of 5, so pads stay evenly spaced across the
            // seams between blocks. Lanes fall at x -1.2, 0 and 1.2.
            for (int row = 0; row < 2; ++row) {
                for (int lane = 0; lane < 3; ++lane) {
                    auto& p = s.create("Pad", &block);
                    p.setLocalPosition(Vec3((static_cast<float>(lane) - 1) * kLaneSpacing, 0.02f,
                                            static_cast<float>(row) * 2.5f));
                    p.add<eng::MeshRenderer>().model = pad;
                }
                for (int side : {-1, 1}) {
                    auto& pl = s.create("Plant", &block);
                    pl.setLocalPosition(
                        Vec3(static_cast<float>(side) * 2.6f, 0, static_cast<float>(row) * 2.5f));
                    pl.add<eng::MeshRenderer>().model = plant;
                }
            }
            // A bank has a radius of 2.5 and is centred halfway along the block, so it spans the
            // block's full length and meets the next one. Its inner edge comes to x 2.5, by the
            // plants at 2.6.
            for (int side : {-1, 1}) {
                auto& bk = s.create("Bank", &block);
                bk.setLocalPosition(Vec3(static_cast<float>(side) * 5.0f, -0.3f, 2.5f));
                bk.add<eng::MeshRenderer>().model = bank;
            }
            if (b % 3 == 0) {
                // A crocodile waits with its dark rim, as the game's do.
                auto& c = s.create("Croc", &block);
                animated(c, croc);
                c.getComponent<eng::MeshRenderer>()->outline = glm::vec4(0.03f, 0.05f, 0.02f, 1);
            }
            if (b % 2 == 0) {
                auto& g = s.create("Gem", &block);
                g.setLocalPosition(Vec3(kLaneSpacing, 0.4f, 1.2f));
                g.add<eng::MeshRenderer>().model = gem;
            }
            auto& f = s.create("Fly", &block);
            f.setLocalPosition(Vec3(-kLaneSpacing, 0.8f, 1.5f));
            animated(f, fly);
            // Blocks 1, 5, 9 and so on up to 37 get a whirlpool, ten in all.
            if (b % 4 == 1) {
                auto& w = s.create("Whirlpool", &block);
                w.setLocalPosition(Vec3(0, 0, 3.75f));
                w.add<eng::WhirlpoolEffect>().radius = 1.5f;
            }
        }
        auto& fr = s.create("Frog");
        // The height is that of a pad's top, 0.02 plus 0.05, and z 2.5 is the second row of block
        // 0, so the frog stands on the middle pad there.
        fr.setPosition(Vec3(0, 0.07f, 2.5f));
        animated(fr, frog);
        // The frog's pale rim and the arrow over it, as the game shows a frog far ahead.
        fr.getComponent<eng::MeshRenderer>()->outline = glm::vec4(1.0f, 0.97f, 0.8f, 1);
        auto& arrow = s.create("Arrow");
        arrow.setPosition(Vec3(0, 0.6f, 2.5f));
        arrow.add<eng::MeshRenderer>().model = gem;
        auto& ps = fr.add<eng::ParticleSystem>();
        ps.rateOverTime = 30.0f;
        ps.play();

        // The run's interface: score, currencies, pause and the three lane buttons.
        auto& canvas = s.create("Canvas");
        canvas.add<eng::Canvas>();
        canvas.add<eng::RectTransform>();
        canvas.add<eng::CanvasScaler>();
        // Gives an interface object its rectangle, with both anchors on the same point. It adds
        // the RectTransform itself, so callers must not add one first.
        auto rect = [&](eng::GameObject& o, eng::Vec2 anchor, eng::Vec2 pos, eng::Vec2 size) {
            auto& rt = o.add<eng::RectTransform>();
            rt.anchorMin = rt.anchorMax = anchor;
            rt.anchoredPosition = pos;
            rt.sizeDelta = size;
        };
        auto& score = s.create("Score", &canvas);
        rect(score, {0.5f, 1.0f}, {0, -120}, {600, 140});
        auto& scoreText = score.add<eng::Text>();
        scoreText.setText("128");
        scoreText.fontSize = 110;
        const char* icons[] = {"icon_gem", "icon_fly", "icon_pause"};
        for (int i = 0; i < 3; ++i) {
            auto& ic = s.create(icons[i], &canvas);
            rect(ic, {0.0f, 1.0f}, {90.0f + 260.0f * static_cast<float>(i), -90}, {90, 90});
            ic.add<eng::Image>().sprite = icons[i];
            auto& t = s.create("Count", &ic);
            rect(t, {1.0f, 0.5f}, {80, 0}, {140, 80});
            t.add<eng::Text>().setText(i == 0 ? "42" : "1337");
        }
        auto& controls = s.create("Controls", &canvas);
        rect(controls, {0.5f, 0.0f}, {0, 160}, {1080, 260});
        for (int i = 0; i < 3; ++i) {
            auto& l = s.create("Lane" + std::to_string(i), &controls);
            // Buttons 320 wide at x -350, 0 and 350 leave gaps of 30 and take up 1020 of the
            // parent's 1080.
            rect(l, {0.5f, 0.5f}, {(static_cast<float>(i) - 1) * 350, 0}, {320, 220});
            auto& img = l.add<eng::Image>();
            img.color = glm::vec4(1, 1, 1, 0.35f);
            img.sprite = "button";
            l.add<eng::Button>();
        }
    });
    // Nothing is created here, not even a camera, so what a frame of this scene costs is the floor
    // the river is set against.
    r.engine.registerScene("empty", [](eng::Scene&) {});
    // Set last, so that a true value means the window, the models and both scenes are ready.
    r.ok = true;
    return true;
}

// runFrames() fills this by position, so the order of the fields must match its return statement.
struct FrameRun {
    double msPerFrame = 0;
    // The process's CPU time per frame, the rasteriser's worker threads included: the work a
    // frame takes, far less disturbed than the wall clock when other jobs share the machine.
    double cpuMsPerFrame = 0;
    double allocationsPerFrame = 0;  // heap allocations of our code (operator new)
    eng::RenderStats stats;
};

// Adds up the time of all the process's threads, so a difference can exceed the wall time that
// passed. A reading of 2 s and 500,000,000 ns gives 2500 ms.
double processCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1.0e6;
}

// Frames of the named scene, timed with the wall clock (rendering runs on other threads in
// llvmpipe, so CPU time would undercount).
FrameRun runFrames(const char* scene, int frames) {
    // The scene is loaded afresh on each call, so the warm-up has to be repeated each time as
    // well. The count of frames must be above zero because the results are divided by it.
    River& r = river();
    r.engine.loadScene(scene);
    for (int i = 0; i < 10; ++i) {  // warm-up: uploads, label rasterisation
        r.window.pumpEvents(r.engine);
        r.engine.frame();
        r.window.present();
    }
    // The readings are nested: the wall clock starts first and stops last, with the allocation
    // count innermost. Loading and the ten warm-up frames stay outside all three.
    auto t0 = std::chrono::steady_clock::now();
    double c0 = processCpuMs();
    const std::uint64_t a0 = bench::allocationCount();
    for (int i = 0; i < frames; ++i) {
        r.window.pumpEvents(r.engine);
        r.engine.frame();
        r.window.present();
    }
    const std::uint64_t a1 = bench::allocationCount();
    double c1 = processCpuMs();
    auto t1 = std::chrono::steady_clock::now();
    // Times and allocations are averages over the measured frames, while the renderer's stats are
    // read once after the loop.
    return {std::chrono::duration<double, std::milli>(t1 - t0).count() / frames, (c1 - c0) / frames,
            static_cast<double>(a1 - a0) / frames, r.window.stats()};
}

void BM_RenderRiverAgainstEmptyFrame(benchmark::State& state) {
    if (!openWindow()) {
        state.SkipWithError("the window does not open");
        return;
    }
    FrameRun riverRun, emptyRun;
    for (auto _ : state) {
        // Interleaved, so both see the same machine load.
        emptyRun = runFrames("empty", 60);
        riverRun = runFrames("river", 60);
        // The benchmark is timed by hand, in seconds, from the 60 measured frames of each run. At
        // 6 ms and 2 ms a frame that is 8 * 60 / 1000 = 0.48 s, with loading and warm-up left out.
        state.SetIterationTime((riverRun.msPerFrame + emptyRun.msPerFrame) * 60.0 / 1000.0);
    }
    // This comes after the measured runs, so it can't disturb their figures. The picture is taken
    // between drawing and present(), as a buffer's contents can't be relied on once it has been
    // swapped.
    if (const char* shot = std::getenv("LILYHOP_BENCH_SCREENSHOT")) {
        River& r = river();
        r.engine.loadScene("river");
        r.window.pumpEvents(r.engine);
        r.engine.frame();
        r.window.screenshot(shot);
        r.window.present();
    }
    // Each iteration overwrites both runs, so the counters and the printed line describe the last
    // one, not an average of the three.
    state.counters["river_ms"] = riverRun.msPerFrame;
    state.counters["empty_ms"] = emptyRun.msPerFrame;
    state.counters["ratio"] =
        emptyRun.msPerFrame > 0 ? riverRun.msPerFrame / emptyRun.msPerFrame : 0;
    state.counters["river_cpu_ms"] = riverRun.cpuMsPerFrame;
    state.counters["empty_cpu_ms"] = emptyRun.cpuMsPerFrame;
    state.counters["cpu_ratio"] =
        emptyRun.cpuMsPerFrame > 0 ? riverRun.cpuMsPerFrame / emptyRun.cpuMsPerFrame : 0;
    state.counters["draw_calls"] = riverRun.stats.drawCalls;
    state.counters["allocs_per_frame"] = riverRun.allocationsPerFrame;
    state.counters["state_changes"] = riverRun.stats.stateChanges;
    state.counters["instances"] = riverRun.stats.meshInstances;
    state.counters["triangles"] = riverRun.stats.triangles;
    std::printf(
        "render at 1280x720: river %.2f ms/frame (%d draw calls, %d state changes, %d meshes, %d "
        "triangles); "
        "empty frame %.2f ms; ratio %.2f; CPU river %.2f ms, empty %.2f ms, ratio %.2f; %.2f "
        "allocations per frame\n",
        riverRun.msPerFrame, riverRun.stats.drawCalls, riverRun.stats.stateChanges,
        riverRun.stats.meshInstances, riverRun.stats.triangles, emptyRun.msPerFrame,
        emptyRun.msPerFrame > 0 ? riverRun.msPerFrame / emptyRun.msPerFrame : 0.0,
        riverRun.cpuMsPerFrame, emptyRun.cpuMsPerFrame,
        emptyRun.cpuMsPerFrame > 0 ? riverRun.cpuMsPerFrame / emptyRun.cpuMsPerFrame : 0.0,
        riverRun.allocationsPerFrame);
}

// The river at each quality level, interleaved with the empty frame so all see the same machine
// load: what the low level saves is the difference against high in the same run, and each
// level's ratio to the empty frame is what a weak device feels.
void BM_RenderRiverByQuality(benchmark::State& state) {
    if (!openWindow()) {
        state.SkipWithError("the window does not open");
        return;
    }
    River& r = river();
    // This order is tied to the names array further down, and runs[i] belongs to the level and the
    // name at the same index.
    const int levels[] = {eng::QualitySettings::kLow, eng::QualitySettings::kMedium,
                          eng::QualitySettings::kHigh};
    FrameRun runs[3];
    FrameRun emptyRun;
    for (auto _ : state) {
        double total = 0;
        emptyRun = runFrames("empty", 60);
        total += emptyRun.msPerFrame * 60.0 / 1000.0;
        for (int i = 0; i < 3; ++i) {
            // The level is set before the scene is loaded, so both the build and the warm-up
            // already happen at it, and the cost of switching stays out of the measured frames.
            r.engine.quality.level = levels[i];
            runs[i] = runFrames("river", 60);
            total += runs[i].msPerFrame * 60.0 / 1000.0;
        }
        state.SetIterationTime(total);
    }
    // The engine is shared, so the level left here carries over to the by-pass benchmark, which
    // measures the river at high quality.
    r.engine.quality.level = eng::QualitySettings::kHigh;
    const char* names[] = {"low", "medium", "high"};
    double ratios[3] = {}, cpuRatios[3] = {};
    for (int i = 0; i < 3; ++i) {
        ratios[i] = emptyRun.msPerFrame > 0 ? runs[i].msPerFrame / emptyRun.msPerFrame : 0.0;
        cpuRatios[i] =
            emptyRun.cpuMsPerFrame > 0 ? runs[i].cpuMsPerFrame / emptyRun.cpuMsPerFrame : 0.0;
        state.counters[std::string(names[i]) + "_cpu_ratio"] = cpuRatios[i];
        state.counters[std::string(names[i]) + "_ms"] = runs[i].msPerFrame;
        state.counters[std::string(names[i]) + "_ratio"] = ratios[i];
        state.counters[std::string(names[i]) + "_meshes"] = runs[i].stats.meshInstances;
    }
    state.counters["empty_ms"] = emptyRun.msPerFrame;
    std::printf(
        "quality at 1280x720 (empty frame %.2f ms): low %.2f ms (ratio %.2f, %d meshes), medium "
        "%.2f ms (ratio %.2f, %d), high %.2f ms (ratio %.2f, %d)\n",
        emptyRun.msPerFrame, runs[0].msPerFrame, ratios[0], runs[0].stats.meshInstances,
        runs[1].msPerFrame, ratios[1], runs[1].stats.meshInstances, runs[2].msPerFrame, ratios[2],
        runs[2].stats.meshInstances);
    std::printf(
        "quality CPU time (empty frame %.2f ms): low %.2f ms (ratio %.2f), medium %.2f ms (ratio "
        "%.2f), high %.2f ms (ratio %.2f)\n",
        emptyRun.cpuMsPerFrame, runs[0].cpuMsPerFrame, cpuRatios[0], runs[1].cpuMsPerFrame,
        cpuRatios[1], runs[2].cpuMsPerFrame, cpuRatios[2]);
}

// What each pass of the high-quality river costs: the whole frame against the frame with that
// one pass turned off, interleaved with the empty frame in the same run.
void BM_RenderRiverByPass(benchmark::State& state) {
    if (!openWindow()) {
        state.SkipWithError("the window does not open");
        return;
    }
    River& r = river();
    // Pairs a label with a pointer to the matching switch in RenderPasses, so one loop can turn
    // off each pass in turn.
    struct Pass {
        const char* name;
        bool eng::RenderPasses::*flag;
    };
    const Pass passes[] = {{"sky", &eng::RenderPasses::sky},
                           {"world", &eng::RenderPasses::world},
                           {"water", &eng::RenderPasses::water},
                           {"particles", &eng::RenderPasses::particles},
                           {"interface", &eng::RenderPasses::interface}};
    // Has to equal the number of entries in passes: it sizes the array of results and bounds the
    // loops over both.
    constexpr int kPasses = 5;
    FrameRun emptyRun, fullRun, without[kPasses];
    for (auto _ : state) {
        double total = 0;
        emptyRun = runFrames("empty", 60);
        fullRun = runFrames("river", 60);
        total += (emptyRun.msPerFrame + fullRun.msPerFrame) * 60.0 / 1000.0;
        for (int i = 0; i < kPasses; ++i) {
            // Starting from the defaults each turn undoes the previous one, so a single pass is
            // off at a time. In the next line .* binds more loosely than the index and the dot, so
            // it picks the flag of passes[i] within the window's own passes.
            r.window.passes = {};
            r.window.passes.*passes[i].flag = false;
            without[i] = runFrames("river", 60);
            total += without[i].msPerFrame * 60.0 / 1000.0;
        }
        // Without this reset the last pass would still be off for the full river of the next
        // iteration.
        r.window.passes = {};
        state.SetIterationTime(total);
    }
    state.counters["empty_ms"] = emptyRun.msPerFrame;
    state.counters["river_ms"] = fullRun.msPerFrame;
    std::printf("passes at 1280x720: empty %.2f ms, river %.2f ms;", emptyRun.msPerFrame,
                fullRun.msPerFrame);
    for (int i = 0; i < kPasses; ++i) {
        // A pass costs what the frame saves without it: 6.0 ms in full and 4.5 ms without the
        // water makes 1.5 ms. As a difference of two measurements it can come out below zero for a
        // cheap pass, and the costs need not add up to the whole frame.
        double cost = fullRun.msPerFrame - without[i].msPerFrame;
        state.counters[std::string(passes[i].name) + "_ms"] = cost;
        std::printf(" %s %.2f ms", passes[i].name, cost);
    }
    std::printf("\npasses in CPU time: empty %.2f ms, river %.2f ms;", emptyRun.cpuMsPerFrame,
                fullRun.cpuMsPerFrame);
    for (int i = 0; i < kPasses; ++i) {
        double cost = fullRun.cpuMsPerFrame - without[i].cpuMsPerFrame;
        state.counters[std::string(passes[i].name) + "_cpu_ms"] = cost;
        std::printf(" %s %.2f ms", passes[i].name, cost);
    }
    std::printf("\n");
}

// ---------------------------------------------------------------- the game's own river

// The game's Main_Scene drawn where a player sees it: at a run's start, far down the river
// after minutes of play, and with the camera under the water on a swim. Each view is its own
// engine, played headless by the seeded autopilot to that moment and then held still (time
// scale 0), so every frame measured draws the same picture.
struct GameView {
    const char* name;
    std::unique_ptr<eng::Engine> engine;
    bool ok = false;
};

eng::Camera* firstCamera(eng::Scene& s) {
    for (const auto& c : s.allComponents()) {
        auto* cam = dynamic_cast<eng::Camera*>(c.get());
        if (cam != nullptr && cam->enabled && cam->gameObject()->activeInHierarchy())
            return cam;
    }
    return nullptr;
}

// Plays the seeded autopilot until `reached` holds (at most `maxFrames`), without drawing.
bool playUntil(eng::Engine& e, lily::app::Autopilot& pilot, int maxFrames,
               const std::function<bool()>& reached) {
    for (int i = 0; i < maxFrames; ++i) {
        if (reached())
            return true;
        pilot.beforeFrame();
        e.frame();
    }
    return reached();
}

std::unique_ptr<eng::Engine> gameAt(int view) {
    auto e = std::make_unique<eng::Engine>(7);
    lily::app::registerScenes(*e);
    if (!lily::app::loadMainScene(*e) || !lily::app::startRun(*e))
        return nullptr;
    // The welcome gift's card stands over every view of a new player until it is taken.
    if (auto* sl = e->scene()->findObjectOfType<lily::SaveAndLoad>(true);
        sl != nullptr && sl->welcomeN_page != nullptr) {
        sl->welcomeN_page->alpha = 0.0f;
        sl->welcomeN_page->gameObject()->setActive(false);
    }
    lily::app::Autopilot pilot(*e, 7);
    bool ok = true;
    if (view == 0) {
        // A second into the run: the first blocks, the frog on its first pads.
        int frames = 0;
        playUntil(*e, pilot, 60, [&] { return ++frames > 60; });
    } else if (view == 1) {
        // Three minutes of play or more: the river far from where it started, at its full
        // pace, with the camera above the water.
        eng::Scene& s = *e->scene();
        int frames = 0;
        ok = playUntil(*e, pilot, 8 * 60 * 60, [&] {
            eng::Camera* cam = firstCamera(s);
            return ++frames > 3 * 60 * 60 && cam != nullptr &&
                   cam->gameObject()->position().y > 0.5f;
        });
    } else {
        eng::Scene& s = *e->scene();
        ok = playUntil(*e, pilot, 10 * 60 * 60, [&] {
            eng::Camera* cam = firstCamera(s);
            return cam != nullptr && cam->gameObject()->position().y < -0.5f;
        });
    }
    if (!ok)
        return nullptr;
    e->time.timeScale = 0.0f;  // held still: every frame measured draws the same picture
    e->render = [](eng::Scene& s) { river().window.render(s); };
    return e;
}

GameView* gameViews() {
    static GameView views[3] = {{"start", nullptr}, {"far", nullptr}, {"underwater", nullptr}};
    static bool made = false;
    if (!made) {
        made = true;
        for (int i = 0; i < 3; ++i) {
            views[i].engine = gameAt(i);
            views[i].ok = views[i].engine != nullptr;
        }
    }
    return views;
}

FrameRun runGameFrames(eng::Engine& e, int frames) {
    River& r = river();
    for (int i = 0; i < 10; ++i) {  // warm-up: uploads, label rasterisation
        r.window.pumpEvents(e);
        e.frame();
        r.window.present();
    }
    auto t0 = std::chrono::steady_clock::now();
    double c0 = processCpuMs();
    const std::uint64_t a0 = bench::allocationCount();
    for (int i = 0; i < frames; ++i) {
        r.window.pumpEvents(e);
        e.frame();
        r.window.present();
    }
    const std::uint64_t a1 = bench::allocationCount();
    double c1 = processCpuMs();
    auto t1 = std::chrono::steady_clock::now();
    return {std::chrono::duration<double, std::milli>(t1 - t0).count() / frames, (c1 - c0) / frames,
            static_cast<double>(a1 - a0) / frames, r.window.stats()};
}

// The game's river in its three views at high and at low quality, interleaved with the empty
// frame, so every ratio is to a floor seen under the same load. LP_NUM_THREADS set before the
// run limits the software rasteriser's threads (a two-core laptop: 2).
void BM_RenderMainScene(benchmark::State& state) {
    if (!openWindow()) {
        state.SkipWithError("the window does not open");
        return;
    }
    GameView* views = gameViews();
    for (int i = 0; i < 3; ++i) {
        if (!views[i].ok) {
            state.SkipWithError("the game did not reach its view");
            return;
        }
    }
    const int levels[] = {eng::QualitySettings::kHigh, eng::QualitySettings::kLow};
    const char* levelNames[] = {"high", "low"};
    FrameRun emptyRun, runs[3][2];
    for (auto _ : state) {
        double total = 0;
        emptyRun = runFrames("empty", 60);
        total += emptyRun.msPerFrame * 60.0 / 1000.0;
        for (int v = 0; v < 3; ++v) {
            for (int q = 0; q < 2; ++q) {
                views[v].engine->quality.level = levels[q];
                runs[v][q] = runGameFrames(*views[v].engine, 60);
                total += runs[v][q].msPerFrame * 60.0 / 1000.0;
            }
        }
        state.SetIterationTime(total);
    }
    if (const char* shots = std::getenv("LILYHOP_BENCH_SCREENSHOTS")) {
        // DIR/main-VIEW-LEVEL.png, for looking at what was measured.
        for (int v = 0; v < 3; ++v) {
            for (int q = 0; q < 2; ++q) {
                eng::Engine& e = *views[v].engine;
                e.quality.level = levels[q];
                river().window.pumpEvents(e);
                e.frame();
                const std::string path =
                    std::string(shots) + "/main-" + views[v].name + "-" + levelNames[q] + ".png";
                river().window.screenshot(path);
                river().window.present();
            }
        }
    }
    const char* lp = std::getenv("LP_NUM_THREADS");
    std::printf("main scene at 1280x720, LP_NUM_THREADS=%s: empty frame %.2f ms (CPU %.2f)",
                lp ? lp : "unset", emptyRun.msPerFrame, emptyRun.cpuMsPerFrame);
    state.counters["empty_ms"] = emptyRun.msPerFrame;
    for (int v = 0; v < 3; ++v) {
        for (int q = 0; q < 2; ++q) {
            const FrameRun& f = runs[v][q];
            const double ratio = emptyRun.msPerFrame > 0 ? f.msPerFrame / emptyRun.msPerFrame : 0;
            const std::string key = std::string(views[v].name) + "_" + levelNames[q];
            state.counters[key + "_ms"] = f.msPerFrame;
            state.counters[key + "_ratio"] = ratio;
            std::printf(
                "; %s %s %.2f ms (ratio %.2f, CPU %.2f, %d meshes, %d triangles, %d draws, %.1f "
                "allocs)",
                views[v].name, levelNames[q], f.msPerFrame, ratio, f.cpuMsPerFrame,
                f.stats.meshInstances, f.stats.triangles, f.stats.drawCalls, f.allocationsPerFrame);
        }
    }
    std::printf("\n");
}

// What each pass of the game's river costs at high, at a run's start and under the water: the
// whole frame against the frame with that one pass turned off, beside the empty frame.
void BM_RenderMainSceneByPass(benchmark::State& state) {
    if (!openWindow()) {
        state.SkipWithError("the window does not open");
        return;
    }
    GameView* views = gameViews();
    River& r = river();
    struct Pass {
        const char* name;
        bool eng::RenderPasses::*flag;
    };
    const Pass passes[] = {{"sky", &eng::RenderPasses::sky},
                           {"world", &eng::RenderPasses::world},
                           {"water", &eng::RenderPasses::water},
                           {"particles", &eng::RenderPasses::particles},
                           {"interface", &eng::RenderPasses::interface}};
    constexpr int kPasses = 5;
    const int shown[] = {0, 2};
    FrameRun emptyRun, full[2], without[2][kPasses];
    for (auto _ : state) {
        double total = 0;
        emptyRun = runFrames("empty", 60);
        total += emptyRun.msPerFrame * 60.0 / 1000.0;
        for (int v = 0; v < 2; ++v) {
            GameView& view = views[shown[v]];
            if (!view.ok) {
                state.SkipWithError("the game did not reach its view");
                return;
            }
            view.engine->quality.level = eng::QualitySettings::kHigh;
            r.window.passes = {};
            full[v] = runGameFrames(*view.engine, 60);
            total += full[v].msPerFrame * 60.0 / 1000.0;
            for (int i = 0; i < kPasses; ++i) {
                r.window.passes = {};
                r.window.passes.*passes[i].flag = false;
                without[v][i] = runGameFrames(*view.engine, 60);
                total += without[v][i].msPerFrame * 60.0 / 1000.0;
            }
            r.window.passes = {};
        }
        state.SetIterationTime(total);
    }
    for (int v = 0; v < 2; ++v) {
        const char* name = views[shown[v]].name;
        std::printf(
            "main scene passes (%s, high): empty %.2f ms (CPU %.2f), frame %.2f ms (CPU %.2f);",
            name, emptyRun.msPerFrame, emptyRun.cpuMsPerFrame, full[v].msPerFrame,
            full[v].cpuMsPerFrame);
        for (int i = 0; i < kPasses; ++i) {
            const double cost = full[v].msPerFrame - without[v][i].msPerFrame;
            const double cpu = full[v].cpuMsPerFrame - without[v][i].cpuMsPerFrame;
            state.counters[std::string(name) + "_" + passes[i].name + "_ms"] = cost;
            std::printf(" %s %.2f ms (CPU %.2f)", passes[i].name, cost, cpu);
        }
        std::printf("\n");
    }
}

// Registered only where a display exists, so a run without one skips these with a message
// instead of failing.
const bool kRegistered = [] {
    if (!eng::Window::displayAvailable()) {
        std::fprintf(stderr, "render benchmarks skipped: no display (run under xvfb-run -a)\n");
        return false;
    }
    benchmark::RegisterBenchmark("BM_RenderRiverAgainstEmptyFrame", BM_RenderRiverAgainstEmptyFrame)
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_RenderRiverByQuality", BM_RenderRiverByQuality)
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_RenderRiverByPass", BM_RenderRiverByPass)
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_RenderMainScene", BM_RenderMainScene)
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_RenderMainSceneByPass", BM_RenderMainSceneByPass)
        ->UseManualTime()
        ->Iterations(2)
        ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
