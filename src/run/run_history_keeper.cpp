/*
 * Builds one history record per run by polling the run controller, the river and the total labels
 * on each update. A run opens on the first update where the river moves and the frog is alive, and
 * gains, revives, the cause of death, time and the furthest z then gather until EndRun() saves
 * them. A death does not close the run, since a revive may follow; quitting closes one still open.
 */
#include "run/run_history_keeper.h"

#include <algorithm>
#include <chrono>

#include "persist/save_and_load.h"
#include "platform/engine.h"
#include "platform/fields.h"
#include "run/main_control.h"
#include "shared/label_number.h"
#include "world/procedural_manager.h"

namespace lily {

namespace {
std::int32_t shown(const eng::Text* label) {
    return label != nullptr ? readLabelInt(*label).value_or(0) : 0;
}
}  // namespace

// The order decides when several states hold: MoveUnderwater clears setCroc at the end of the
// descent, so a death on the way down still counts as Underwater.
RunEnd RunHistoryKeeper::causeOf(const MainControl& mc) {
    if (mc.restarted)
        return RunEnd::Camera;
    if (mc.setUnderwater)
        return RunEnd::Underwater;
    if (mc.setCroc != nullptr)
        return RunEnd::PadCroc;
    return RunEnd::Fell;
}

void RunHistoryKeeper::update() {
    if (mainControl == nullptr || prMan == nullptr || saveLoad == nullptr)
        return;
    MainControl& mc = *mainControl;
    const bool moving = prMan->moveEnviro;
    const bool dead = mc.died;
    if (moving && !running && !dead)
        beginRun();
    if (!running)
        return;
    // What the run earns: the rises of the totals (a paid revive lowers them; that is not a
    // catch given back).
    const std::int32_t flies = shown(saveLoad->mainFliesUI);
    const std::int32_t gems = shown(saveLoad->totalGemsText);
    if (flies > lastFlies_)
        run_.flies += flies - lastFlies_;
    if (gems > lastGems_)
        run_.gems += gems - lastGems_;
    // The baseline follows drops too: 50 flies, 20 after a payment, then 23 adds 3.
    lastFlies_ = flies;
    lastGems_ = gems;
    // Taken on the frame of death only, so later state changes while dead don't alter the cause.
    if (dead && !wasDead_)
        run_.cause = causeOf(mc);
    if (!dead && wasDead_) {
        ++run_.revives;
        run_.cause = RunEnd::NoDeath;  // alive again: the next end decides
    }
    wasDead_ = dead;
    // The run's own time is the river's: it stops at a death and goes on after a revive.
    if (moving && !dead)
        playedSeconds_ += engine().time.deltaTime;
    if (mc.anim != nullptr)
        bestZ_ = std::max(bestZ_, mc.anim->gameObject()->position().z);
}

void RunHistoryKeeper::onApplicationQuit() {
    EndRun();
}

void RunHistoryKeeper::beginRun() {
    MainControl& mc = *mainControl;
    running = true;
    run_ = {};
    run_.seed = mc.riverSeed;
    run_.daily = mc.dailyRiver;
    run_.frog = std::clamp(saveLoad->frogNum, 0, 3);
    startZ_ = mc.anim != nullptr ? mc.anim->gameObject()->position().z : 0.0f;
    bestZ_ = startZ_;
    playedSeconds_ = 0.0;
    lastFlies_ = shown(saveLoad->mainFliesUI);
    lastGems_ = shown(saveLoad->totalGemsText);
    wasDead_ = false;
}

void RunHistoryKeeper::EndRun() {
    if (!running)
        return;
    // Cleared first, so a quit after the run has ended saves no second record.
    running = false;
    MainControl& mc = *mainControl;
    run_.score = std::max<std::int64_t>(0, shown(mc.lilyScore));
    // The fraction is dropped: from z 2.0 to 14.7 gives 12.
    run_.distance = static_cast<std::int64_t>(std::max(0.0f, bestZ_ - startZ_));
    run_.playedMs = static_cast<std::int64_t>(playedSeconds_ * 1000.0);
    run_.ended = std::chrono::duration_cast<std::chrono::seconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count();
    if (saveLoad->SaveRunHistory(run_))
        ++runsKept;
}

void RunHistoryKeeper::describe(eng::FieldTable& t) {
    t.addRef("mainControl", mainControl);
    t.addRef("prMan", prMan);
    t.addRef("saveLoad", saveLoad);
    t.add("running", running);
    t.add("runsKept", runsKept);
}

}  // namespace lily
