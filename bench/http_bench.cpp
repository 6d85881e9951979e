// The longest Main_Scene frame while a time check of the gem packs waits on a time source that
// accepts the connection and never answers (the target: no frame spends more than 1 ms on the
// network), against the same river's frames with no check in flight, measured in the same run.
#include <arpa/inet.h>   // Required for: htonl, ntohs
#include <netinet/in.h>  // Required for: sockaddr_in
#include <sys/socket.h>  // Required for: the stalled listener
#include <time.h>        // Required for: clock_gettime(CLOCK_THREAD_CPUTIME_ID)
#include <unistd.h>      // Required for: close()

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "app/game.h"
#include "persist/gems_time_script.h"
#include "platform/engine.h"
#include "platform/http_client.h"
#include "platform/log.h"
#include "run/main_control.h"
#include "world/procedural_manager.h"

namespace {

// A loopback listener that never accepts: the kernel completes the connection, the request is
// sent, and no answer ever comes.
struct StalledServer {
    int fd = -1;
    int port = 0;
    StalledServer() {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(fd, 16);
        socklen_t len = sizeof addr;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        port = ntohs(addr.sin_port);
    }
    ~StalledServer() { ::close(fd); }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }
};

using Clock = std::chrono::steady_clock;

double micros(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

// This thread's processor time in microseconds: what the frame itself spent, without the time
// a busy machine took the processor away.
double threadCpuMicros() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) / 1e3;
}

void BM_LongestFrameDuringAStalledTimeCheck(benchmark::State& state) {
    eng::setLogLevel(eng::LogLevel::Error);
    StalledServer server;
    eng::HttpClient http;  // the game's own limits: the check waits up to its total timeout
    lily::GemsTimeScript::timeSource = server.url();
    auto e = std::make_unique<eng::Engine>(7);
    e->services.http = &http;
    lily::app::registerScenes(*e);
    lily::app::loadMainScene(*e);
    lily::app::startRun(*e);
    e->scene()->findObjectOfType<lily::MainControl>(true)->frogCamDist = -1e6f;
    auto* timer = e->scene()->findObjectOfType<lily::GemsTimeScript>(true);
    for (int i = 0; i < 600; ++i) e->frame();  // warm up
    // The floor: the same river with no check in flight.
    while (timer->isRoutineRunning("GetInternetTime")) e->frame();
    double floorLongest = 0.0;
    for (int i = 0; i < 2000; ++i) {
        const auto t0 = Clock::now();
        e->frame();
        floorLongest = std::max(floorLongest, micros(Clock::now() - t0));
    }
    double longestFrame = 0.0;
    double longestPoll = 0.0;
    double longestPollCpu = 0.0;
    std::int64_t framesInFlight = 0;
    for (auto _ : state) {
        if (!timer->isRoutineRunning("GetInternetTime"))
            timer->RunGemTimeScriptStart();
        // The network's share: one extra poll, timed alone, as the frame makes it.
        const auto p0 = Clock::now();
        const double c0 = threadCpuMicros();
        http.poll();
        longestPollCpu = std::max(longestPollCpu, threadCpuMicros() - c0);
        longestPoll = std::max(longestPoll, micros(Clock::now() - p0));
        const auto t0 = Clock::now();
        e->frame();
        longestFrame = std::max(longestFrame, micros(Clock::now() - t0));
        framesInFlight += http.inFlight() > 0 ? 1 : 0;
    }
    state.counters["longest_frame_us"] = longestFrame;
    state.counters["longest_poll_us"] = longestPoll;
    state.counters["longest_poll_cpu_us"] = longestPollCpu;
    state.counters["floor_longest_frame_us"] = floorLongest;
    state.counters["frames_with_check_in_flight"] = static_cast<double>(framesInFlight);
    lily::GemsTimeScript::timeSource = lily::GemsTimeScript::kDefaultTimeSource;
}
BENCHMARK(BM_LongestFrameDuringAStalledTimeCheck)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
