// What every way of running the game shares: the scenes in build order, starting a run the way
// a player does, and the one-line summary of a headless run.
#pragma once

#include <functional>
#include <string>

#include "platform/engine.h"

namespace lily::app {

// Build index 0: the loader; 1: "Main_Scene".
void registerScenes(eng::Engine& engine);

// Runs frames until "Main_Scene" is loaded (at most a few frames); false if it never is.
bool loadMainScene(eng::Engine& engine, int maxFrames = 30);

// Starts a run the way a player does: presses play, skips the cinematic, continues past the
// first tutorial popup, and runs frames until the countdown has ended (the river moves, the
// lane buttons take presses). False, after logging, if that has not happened within maxFrames.
// `step` runs one frame (a windowed run draws it too); empty: one headless frame.
bool startRun(eng::Engine& engine, int maxFrames = 60 * 60, const std::function<void()>& step = {});

// "frames=600 time=10.000 score=0 rigZ=20.00 speed=2.98"
std::string summaryLine(const eng::Engine& engine);

}  // namespace lily::app
