// The splash scene (build index 0) and the main scene's loading overlay: a picture, the game's
// name and a loading bar, laid out by the device adaptation, climbed by SplashScreen.
#pragma once

#include "platform/scene.h"

namespace lily::content {

struct SceneHubs;

// Build index 0: the splash, which loads "Main_Scene" asynchronously.
void buildSplashScene(eng::Scene& scene);

// The main scene's loading overlay over everything (it takes every press until it goes), with
// its SplashScreen, which opens the privacy page for a player who has not accepted the terms;
// and the main scene's ScreenResolutions gets the overlay's bar, picture and scaler.
void buildLoadingOverlay(eng::Scene& scene, const SceneHubs& hubs);

}  // namespace lily::content
