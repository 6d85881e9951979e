// A run is added to the history whole: a game killed (SIGKILL) while it adds runs over and over
// comes back with a history whose every row is whole and in order, up to the last run that
// finished, and a save that still opens as the game's.
#include <gtest/gtest.h>

#include <signal.h>    // Required for: kill(), SIGKILL
#include <stdlib.h>    // Required for: mkdtemp()
#include <sys/wait.h>  // Required for: waitpid()
#include <unistd.h>    // Required for: fork(), pipe(), _exit(), usleep()

#include <filesystem>
#include <string>
#include <vector>

#include "app/game.h"
#include "persist/run_history.h"
#include "persist/save_and_load.h"
#include "persist/save_tables.h"
#include "platform/engine.h"
#include "platform/key_value_store.h"
#include "platform/log.h"
#include "support/returning_player.h"

namespace lily::testing {
namespace {

struct Game {
    explicit Game(const std::string& dir) : store(dir, lily::saveTables()) {
        engine.services.store = &store;
        app::registerScenes(engine);
        ok = lily::testing::loadAsReturningPlayer(engine);
        engine.frame();
        sl = engine.scene()->findObjectOfType<SaveAndLoad>(true);
    }
    eng::KeyValueStore store;
    eng::Engine engine{11};
    bool ok = false;
    SaveAndLoad* sl = nullptr;
};

// Every field of run n says n, so a row put together from two runs shows.
RunRecord runNumber(std::int64_t n) {
    RunRecord r;
    r.ended = n;
    r.seed = n;
    r.score = n;
    r.flies = 3 * n;
    r.gems = 5 * n;
    r.distance = 7 * n;
    r.playedMs = 11 * n;
    r.cause = static_cast<RunEnd>(n % static_cast<std::int64_t>(kRunEndCount));
    return r;
}

TEST(RunHistoryKill, AKillDuringTheWriteOfARunLeavesAWholeHistory) {
    eng::setLogLevel(eng::LogLevel::Error);
    for (int delayUs : {0, 1500, 4000, 9000, 20000}) {
        SCOPED_TRACE(delayUs);
        char tmpl[] = "/tmp/lilyhop-historykill-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        const std::string dir = tmpl;
        {
            Game g(dir);
            ASSERT_TRUE(g.ok);
            ASSERT_TRUE(g.sl->SaveRunHistory(runNumber(1)));
        }
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(ready[0]);
            Game g(dir);
            if (!g.ok)
                ::_exit(1);
            for (std::int64_t n = 2;; ++n) {
                g.sl->SaveRunHistory(runNumber(n));
                if (n == 2 && ::write(ready[1], "x", 1) != 1)
                    ::_exit(1);
            }
        }
        ::close(ready[1]);
        char c = 0;
        ASSERT_EQ(::read(ready[0], &c, 1), 1) << "the child could not add a run";
        ::close(ready[0]);
        if (delayUs > 0)
            ::usleep(static_cast<useconds_t>(delayUs));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        Game after(dir);
        ASSERT_TRUE(after.ok);
        EXPECT_EQ(after.store.fileState(), eng::KeyValueStore::FileState::Ours);
        EXPECT_TRUE(after.store.setAsidePath().empty()) << "the save was taken for damaged";
        const std::vector<RunRecord> runs = after.sl->LoadRunHistory(RunHistory::kRunsKept);
        ASSERT_GE(runs.size(), 2u);  // the child's first run had finished
        const std::int64_t newest = runs.front().score;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            const std::int64_t n = newest - static_cast<std::int64_t>(i);
            const RunRecord want = runNumber(n);
            EXPECT_EQ(runs[i].score, n) << "a run is missing or out of order";
            EXPECT_EQ(runs[i].flies, want.flies);
            EXPECT_EQ(runs[i].playedMs, want.playedMs);
            EXPECT_EQ(runs[i].cause, want.cause);
        }
        EXPECT_EQ(after.sl->LoadRunTotals().runs, static_cast<std::int64_t>(runs.size()));
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    eng::setLogLevel(eng::LogLevel::Info);
}

}  // namespace
}  // namespace lily::testing
