// A small real engine for the engine tests: one scene built by a lambda, headless fixed step at
// 60 frames per second, time driven by hand one frame at a time.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/scene.h"

namespace enginetest {

constexpr int kFrameRate = 60;  // frames per second, as the game's scene sets it

struct Harness {
    eng::Engine engine{7};

    explicit Harness(std::function<void(eng::Scene&)> build) {
        engine.time.targetFrameRate = kFrameRate;
        engine.time.fixedStep = true;
        engine.registerScene("Test", std::move(build));
        engine.loadScene("Test");
    }
    eng::Scene& scene() { return *engine.scene(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame();
    }
};

// Captures log lines while alive and keeps them off the terminal.
class LogCapture {
  public:
    LogCapture() {
        eng::resetLogCounts();
        eng::setLogSink(&LogCapture::sink, this);
        // Above every level: lines reach the sink only, not the terminal.
        eng::setLogLevel(static_cast<eng::LogLevel>(99));
    }
    ~LogCapture() {
        eng::setLogSink(nullptr, nullptr);
        eng::setLogLevel(eng::LogLevel::Info);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::size_t errors() const { return eng::logCounts().errors; }
    std::size_t warnings() const { return eng::logCounts().warnings; }
    bool contains(const std::string& s) const {
        for (const std::string& l : lines_) {
            if (l.find(s) != std::string::npos)
                return true;
        }
        return false;
    }
    const std::vector<std::string>& lines() const { return lines_; }

  private:
    static void sink(eng::LogLevel, const char* line, void* user) {
        static_cast<LogCapture*>(user)->lines_.emplace_back(line);
    }
    std::vector<std::string> lines_;
};

// A behaviour whose callbacks append their names to a shared journal, so a test can read the
// order of what the engine called.
class Recorder : public eng::Behaviour {
  public:
    explicit Recorder(std::vector<std::string>* journal, std::string label = "")
        : journal_(journal), label_(std::move(label)) {}
    const char* typeName() const override { return "Recorder"; }

    void awake() override { note("awake"); }
    void start() override { note("start"); }
    void update() override {
        note("update");
        if (onUpdate)
            onUpdate(*this);
    }
    void onEnable() override { note("onEnable"); }
    void onDisable() override { note("onDisable"); }
    void onTriggerEnter(eng::Collider& other) override {
        note("enter:" + other.gameObject()->name());
    }
    void onTriggerExit(eng::Collider& other) override {
        note("exit:" + other.gameObject()->name());
    }
    void onApplicationPause(bool paused) override { note(paused ? "pause" : "unpause"); }
    void onApplicationQuit() override { note("quit"); }

    void note(const std::string& what) {
        if (journal_ != nullptr)
            journal_->push_back(label_.empty() ? what : label_ + "." + what);
    }

    // Exposed so a test can register what it needs on the spot.
    using eng::Behaviour::registerCall;
    using eng::Behaviour::registerRoutine;

    std::function<void(Recorder&)> onUpdate;

  private:
    std::vector<std::string>* journal_;
    std::string label_;
};

}  // namespace enginetest
