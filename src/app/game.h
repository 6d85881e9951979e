// What every way of running the game shares: the scenes in build order, starting a run the way
// a player does, and the one-line summary of a headless run.
#pragma once

#include <functional>
#include <string>

#include "platform/engine.h"

namespace lily::app {

// Build index 0: the splash; 1: "Main_Scene".
void registerScenes(eng::Engine& engine);

// Frames enough for the splash, the main scene's preparation and its overlay's climb (about two
// seconds of frames at 60 a second), with room to spare.
constexpr int kStartFrames = 60 * 20;

// Runs frames (from build index 0 when no scene is loaded) until "Main_Scene" has replaced the
// splash; false, after logging, if it has not within maxFrames. `step` runs one frame (a
// windowed run draws it too); empty: one headless frame.
bool openMainScene(eng::Engine& engine, int maxFrames = kStartFrames,
                   const std::function<void()>& step = {});
// Whether the main scene's loading overlay has gone, so the menu takes presses.
bool mainSceneReady(const eng::Engine& engine);
// Runs frames until the overlay has gone; false, after logging, if it has not within maxFrames.
bool waitForMenu(eng::Engine& engine, int maxFrames = kStartFrames,
                 const std::function<void()>& step = {});
// Both: the game as a player finds it after the start, the menu up (and, on a first start, the
// privacy page over it).
bool loadMainScene(eng::Engine& engine, int maxFrames = kStartFrames,
                   const std::function<void()>& step = {});
// A first start's privacy page, accepted as a player accepts it (its button, then frames until
// the menu is back); nothing when the page is not showing. False, after logging, when the menu
// did not come back within maxFrames.
bool acceptPrivacyPage(eng::Engine& engine, int maxFrames = kStartFrames,
                       const std::function<void()>& step = {});

// Starts a run the way a player does: presses play, skips the cinematic, continues past the
// first tutorial popup, and runs frames until the countdown has ended (the river moves, the
// lane buttons take presses). False, after logging, if that has not happened within maxFrames.
// `step` runs one frame (a windowed run draws it too); empty: one headless frame.
bool startRun(eng::Engine& engine, int maxFrames = 60 * 60, const std::function<void()>& step = {});

// "frames=600 time=10.000 score=0 rigZ=20.00 speed=2.98"
std::string summaryLine(const eng::Engine& engine);

}  // namespace lily::app
