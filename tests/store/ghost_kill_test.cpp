// A river's new best and its path are one save: a game killed (SIGKILL) while it stores new
// bests over and over comes back with a best score and a path that belong together, the old
// pair or a newer one, never the score of one and the path of another.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "persist/ghost_table.h"
#include "platform/log.h"
#include "run/run_recording.h"
#include "support/kill_during_writes.h"
#include "support/temp_dir.h"

namespace lily::testing {
namespace {

constexpr std::int64_t kSeed = 77;

// A full-length path whose every sample says which best it belongs to.
void saveBest(SavedGame& g, std::int64_t score, RunRecording& r, std::vector<std::uint8_t>& bytes) {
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
    for (int delayUs : kKillDelaysUs) {
        SCOPED_TRACE(delayUs);
        TempDir tmp("lilyhop-ghostkill");
        ASSERT_FALSE(tmp.path().empty());
        const std::string dir = tmp.str();
        {
            // The old best with its path, stored whole.
            SavedGame g(dir);
            ASSERT_TRUE(g.ok);
            RunRecording r;
            std::vector<std::uint8_t> bytes;
            saveBest(g, 1, r, bytes);
        }
        RunRecording r;
        std::vector<std::uint8_t> scratch;
        ASSERT_TRUE(killDuringWrites(dir, delayUs, [&](SavedGame& g, std::int64_t score) {
            saveBest(g, score, r, scratch);
        })) << "the child could not save a best, or did not die of the kill";

        SavedGame after(dir);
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
    }
    eng::setLogLevel(eng::LogLevel::Info);
}

}  // namespace
}  // namespace lily::testing
