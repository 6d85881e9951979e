// Keeps every finished run in the history: it watches a run from the moment the river moves
// (what the run catches, how far the frog goes, the revives, how it died) and adds the run to
// the save store when it ends for good: a restart or the way home, or the game closing during
// it. A revive goes on with the same run.
#pragma once

#include <cstdint>

#include "persist/run_history.h"
#include "platform/object.h"

namespace lily {

class MainControl;
class Procedural_Manager;
class SaveAndLoad;

class RunHistoryKeeper : public eng::Behaviour {
  public:
    const char* typeName() const override { return "RunHistoryKeeper"; }
    void describe(eng::FieldTable& t) override;
    void update() override;
    void onApplicationQuit() override;

    MainControl* mainControl = nullptr;
    Procedural_Manager* prMan = nullptr;
    SaveAndLoad* saveLoad = nullptr;

    bool running = false;       // a run is under way and being watched
    std::int64_t runsKept = 0;  // runs this keeper added to the history

    // The run ends for good: the ways out of the death prompt and the pause screen call it
    // before they reset anything, while the run's score still shows.
    void EndRun();
    // How a run that dies now ends, from the run controller's state.
    static RunEnd causeOf(const MainControl& mc);

  private:
    void beginRun();
    RunRecord run_;
    float startZ_ = 0.0f;
    float bestZ_ = 0.0f;
    double playedSeconds_ = 0.0;
    std::int32_t lastFlies_ = 0;
    std::int32_t lastGems_ = 0;
    bool wasDead_ = false;
};

}  // namespace lily
