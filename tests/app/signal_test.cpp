// Ctrl-C and a terminating signal end a headless game the way closing it does: the loop ends,
// the quit path saves, the store is closed (no journal files left), and main returns.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The game started with `args`, its standard output read through a pipe.
class GameProcess {
  public:
    explicit GameProcess(std::vector<std::string> args) {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(fds[1], STDOUT_FILENO);
            int devnull = ::open("/dev/null", O_WRONLY);
            ::dup2(devnull, STDERR_FILENO);
            ::close(fds[0]);
            ::close(fds[1]);
            std::vector<char*> argv;
            static std::string binary = LILYHOP_BINARY;
            argv.push_back(binary.data());
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(LILYHOP_BINARY, argv.data());
            ::_exit(127);
        }
        ::close(fds[1]);
        out_ = fds[0];
    }
    ~GameProcess() {
        if (pid_ > 0 && !reaped_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0)
            ::close(out_);
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    bool started() const { return pid_ > 0 && out_ >= 0; }
    void signal(int sig) { ::kill(pid_, sig); }

    // Reads the output until it holds `what`, for at most `limit`.
    bool waitForOutput(const std::string& what, std::chrono::seconds limit) {
        const auto end = Clock::now() + limit;
        while (output_.find(what) == std::string::npos && Clock::now() < end) {
            if (!readSome(100))
                break;
        }
        return output_.find(what) != std::string::npos;
    }
    // Waits for the exit, reading the rest of the output; the wait status, or -1 on timeout.
    int wait(std::chrono::seconds limit) {
        const auto end = Clock::now() + limit;
        while (Clock::now() < end) {
            readSome(50);
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                reaped_ = true;
                while (readSome(0)) {
                }
                return status;
            }
        }
        return -1;
    }
    const std::string& output() const { return output_; }

  private:
    // False at the end of the output.
    bool readSome(int timeoutMs) {
        pollfd p{out_, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0)
            return true;
        std::array<char, 4096> buf{};
        ssize_t n = ::read(out_, buf.data(), buf.size());
        if (n <= 0)
            return false;
        output_.append(buf.data(), static_cast<std::size_t>(n));
        return true;
    }

    pid_t pid_ = -1;
    int out_ = -1;
    bool reaped_ = false;
    std::string output_;
};

std::string dumpSave(const fs::path& data) {
    std::string out;
    FILE* p = popen(
        (std::string(LILYHOP_BINARY) + " --dump-save --data-dir " + data.string() + " 2>/dev/null")
            .c_str(),
        "r");
    std::array<char, 512> buf{};
    while (p != nullptr && std::fgets(buf.data(), buf.size(), p) != nullptr) out += buf.data();
    if (p != nullptr)
        pclose(p);
    return out;
}

TEST(StopSignal, EndsTheLoopSavesClosesTheStoreAndReturns) {
    enum class Mode { Script, Autoplay, Frames };
    struct Case {
        const char* name;
        int sig;
        Mode mode;
    };
    const Case cases[] = {
        {"Ctrl-C in a script", SIGINT, Mode::Script},
        {"SIGTERM in a script", SIGTERM, Mode::Script},
        {"Ctrl-C in an autoplay", SIGINT, Mode::Autoplay},
        {"SIGTERM in a plain headless run", SIGTERM, Mode::Frames},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lily::testing::TempDir dir("lilyhop-signal");
        ASSERT_FALSE(dir.path().empty());
        const fs::path data = dir.path() / "data";
        std::vector<std::string> args = {"--headless", "--data-dir", data.string()};
        if (c.mode == Mode::Script) {
            // The best score is stored by the full save at quit, so it shows that the save ran.
            std::ofstream(dir.file("long.lhs")) << "frames 2\nset @UI/HUD/HighScore.text 4321\n"
                                                   "get Engine.frameCount\n"
                                                   "frames 100000000\n";
            args.insert(args.end(), {"--script", dir.file("long.lhs")});
        } else if (c.mode == Mode::Autoplay) {
            args.insert(args.end(), {"--autoplay", "--seconds", "1000000"});
        } else {
            args.insert(args.end(), {"--frames", "100000000"});
        }
        GameProcess game(args);
        ASSERT_TRUE(game.started());
        if (c.mode == Mode::Script) {
            // The value is set once the script prints; the loop is under way.
            ASSERT_TRUE(game.waitForOutput("Engine.frameCount = ", std::chrono::seconds(120)))
                << game.output();
        } else {
            // The store is open (its journal exists) before the handlers are set and the scene
            // loads; a signal any time after that is handled.
            const auto end = Clock::now() + std::chrono::seconds(120);
            while (!fs::exists(data / "save.db-wal") && Clock::now() < end)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ASSERT_TRUE(fs::exists(data / "save.db-wal"));
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
        game.signal(c.sig);
        const int status = game.wait(std::chrono::seconds(120));
        ASSERT_NE(status, -1) << "the game did not end";
        ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself, status " << status;
        EXPECT_EQ(WEXITSTATUS(status), 128 + c.sig);
        // The quit path ran to its end: the summary line is printed after the save.
        EXPECT_NE(game.output().find("frames="), std::string::npos) << game.output();
        if (c.mode == Mode::Autoplay) {
            EXPECT_NE(game.output().find("autoplay: runs="), std::string::npos) << game.output();
        }
        EXPECT_TRUE(fs::exists(data / "save.db"));
        EXPECT_FALSE(fs::exists(data / "save.db-wal")) << "the store was not closed";
        EXPECT_FALSE(fs::exists(data / "save.db-shm")) << "the store was not closed";
        const std::string saved = dumpSave(data);
        EXPECT_NE(saved.find("SavedData = saved"), std::string::npos) << saved;
        if (c.mode == Mode::Script) {
            EXPECT_NE(saved.find("HighScore = 4321\n"), std::string::npos) << saved;
        }
    }
}

}  // namespace
