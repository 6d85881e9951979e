// A river's new best and its path are one save: a game killed (SIGKILL) while it stores new
// bests over and over comes back with a best score and a path that belong together, the old
// pair or a newer one, never the score of one and the path of another.
#include <gtest/gtest.h>

#include <signal.h>    // Required for: kill(), SIGKILL
#include <stdlib.h>    // Required for: mkdtemp()
#include <sys/wait.h>  // Required for: waitpid()
#include <unistd.h>    // Required for: fork(), pipe(), _exit(), usleep()

#include <filesystem>
#include <string>
#include <vector>

#include "app/game.h"
#include "persist/ghost_table.h"
#include "persist/save_and_load.h"
#include "persist/save_tables.h"
#include "platform/engine.h"
#include "platform/key_value_store.h"
#include "platform/log.h"
#include "run/run_recording.h"
#include "support/returning_player.h"

namespace lily::testing {
namespace {

constexpr std::int64_t kSeed = 77;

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

// A full-length path whose every sample says which best it belongs to.
void saveBest(Game& g, std::int64_t score, RunRecording& r, std::vector<std::uint8_t>& bytes) {
    r.clear();
    r.seed = kSeed;
    r.score = score;
    for (std::size_t i = 0; i < RunRecording::kCapacity; ++i)
        r.add({0.0f, 0.0f, static_cast<float>(score)}, FrogState::Hopping);
    r.encode(bytes);
    g.sl->highScoreUI->setText(std::to_string(score));
    g.sl->SaveRunBest(kSeed, score, false, bytes, 0);
}

TEST(GhostKill, AKillDuringTheSaveOfANewBestLeavesABestAndItsOwnPath) {
    eng::setLogLevel(eng::LogLevel::Error);
    // Kills at several moments into the saves (microseconds after the first one finished).
    for (int delayUs : {0, 1500, 4000, 9000, 20000}) {
        SCOPED_TRACE(delayUs);
        char tmpl[] = "/tmp/lilyhop-ghostkill-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        const std::string dir = tmpl;
        {
            // The old best with its path, stored whole.
            Game g(dir);
            ASSERT_TRUE(g.ok);
            RunRecording r;
            std::vector<std::uint8_t> bytes;
            saveBest(g, 1, r, bytes);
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
            RunRecording r;
            std::vector<std::uint8_t> bytes;
            for (std::int64_t score = 2;; ++score) {
                saveBest(g, score, r, bytes);
                if (score == 2 && ::write(ready[1], "x", 1) != 1)
                    ::_exit(1);
            }
        }
        ::close(ready[1]);
        char c = 0;
        ASSERT_EQ(::read(ready[0], &c, 1), 1) << "the child could not save a best";
        ::close(ready[0]);
        if (delayUs > 0)
            ::usleep(static_cast<useconds_t>(delayUs));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        Game after(dir);
        ASSERT_TRUE(after.ok);
        std::vector<std::uint8_t> bytes;
        std::int64_t rowScore = -1;
        ASSERT_TRUE(lily::GhostTable(after.store).get(kSeed, bytes, &rowScore));
        RunRecording kept;
        std::string why;
        ASSERT_TRUE(kept.decode(bytes, why)) << why;
        EXPECT_GE(rowScore, 2);  // the child's first new best had finished
        EXPECT_EQ(kept.score, rowScore);
        EXPECT_EQ(kept[kept.size() - 1].position.z, static_cast<float>(rowScore));
        EXPECT_EQ(after.sl->highScoreUI->text, std::to_string(rowScore));
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    eng::setLogLevel(eng::LogLevel::Info);
}

}  // namespace
}  // namespace lily::testing
