// The shared part of the kill tests: a game that writes to its save over and over is killed
// (SIGKILL) at a chosen moment, and the test then opens the save again to see what was kept.
#pragma once

#include <signal.h>    // Required for: kill(), SIGKILL
#include <sys/wait.h>  // Required for: waitpid()
#include <unistd.h>    // Required for: fork(), pipe(), _exit(), usleep()

#include <cstdint>
#include <functional>
#include <string>

#include "app/game.h"
#include "persist/save_and_load.h"
#include "persist/save_tables.h"
#include "platform/engine.h"
#include "platform/key_value_store.h"
#include "support/returning_player.h"

namespace lily::testing {

// A returning player's game on the save in `dir`, one frame after its start.
struct SavedGame {
    explicit SavedGame(const std::string& dir) : store(dir, lily::saveTables()) {
        engine.services.store = &store;
        app::registerScenes(engine);
        ok = loadAsReturningPlayer(engine);
        engine.frame();
        sl = engine.scene()->findObjectOfType<SaveAndLoad>(true);
    }
    eng::KeyValueStore store;
    eng::Engine engine{11};
    bool ok = false;
    SaveAndLoad* sl = nullptr;
};

// Moments of the kill, in microseconds after the child's first write has finished: at once,
// and at several points into the writes that follow.
inline constexpr int kKillDelaysUs[] = {0, 1500, 4000, 9000, 20000};

// Forks a child that opens the game on `dir` and calls write(game, n) for n = 2, 3, ... until it
// is killed; once write 2 has returned, waits `delayUs` and kills it. True when the child got as
// far as its first write and died of the kill.
inline bool killDuringWrites(const std::string& dir, int delayUs,
                             const std::function<void(SavedGame&, std::int64_t)>& write) {
    int ready[2];
    if (::pipe(ready) != 0)
        return false;
    const pid_t pid = ::fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        ::close(ready[0]);
        SavedGame g(dir);
        if (!g.ok)
            ::_exit(1);
        for (std::int64_t n = 2;; ++n) {
            write(g, n);
            if (n == 2 && ::write(ready[1], "x", 1) != 1)
                ::_exit(1);
        }
    }
    ::close(ready[1]);
    char c = 0;
    const bool wrote = ::read(ready[0], &c, 1) == 1;
    ::close(ready[0]);
    if (wrote && delayUs > 0)
        ::usleep(static_cast<useconds_t>(delayUs));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return wrote && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

}  // namespace lily::testing
