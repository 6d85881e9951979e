// The builders of "Main_Scene", one per section. buildMainScene calls them in order; each builds
// its section's objects, wires the references among them and to the hubs and sections built
// before it, and records in the SceneHubs what later sections reach. A new section is a new
// builder here, called from buildMainScene at the point where what it needs exists.
#pragma once

#include <memory>
#include <vector>

#include "content/main_scene.h"
#include "platform/animator.h"

namespace lily::content {

// The hubs: the run controller, the save hub, the variable manager, the start of a game, the
// leaderboard, the shared command object, and the sound sources and clips of the run
// (main_scene.cpp).
SceneHubs buildHubs(eng::Scene& scene);
// The river's world: the block pool, the scenery loop, the start area, the underwater crocodile
// pool's holder, the fall's crocodile and the death particles (main_scene_river.cpp).
void buildRiver(eng::Scene& scene, SceneHubs& hubs);
// The camera rig: the holder, the run camera and its poses, the block-spawn trigger and Vuraz
// (main_scene_camera.cpp).
void buildCameraRig(eng::Scene& scene, SceneHubs& hubs);
// The underwater crocodiles, their zone, markers and end marker (main_scene_crocs.cpp).
void buildUnderwaterCrocs(eng::Scene& scene, SceneHubs& hubs);
// The frog on its first pad, its landing spots and lane probes, and the run's tuning
// (main_scene_frog.cpp).
void buildFrog(eng::Scene& scene, SceneHubs& hubs);
// The sun (main_scene.cpp).
void buildLight(eng::Scene& scene, SceneHubs& hubs);
// The arrow over a frog far ahead and its lamp under the water, after the frog and the camera
// (main_scene_finder.cpp).
void buildFrogFinder(eng::Scene& scene, SceneHubs& hubs);
// The interface canvas, the lane buttons and the in-run display (main_scene_interface.cpp).
void buildCanvas(eng::Scene& scene, SceneHubs& hubs);
void buildLaneControls(eng::Scene& scene, SceneHubs& hubs);
void buildHud(eng::Scene& scene, SceneHubs& hubs);
// The store's screens, after the menu (its store and frog buttons open them) and before the
// save hub's wiring (which restores what they show), in this order (store_content.cpp): the
// store with its gem and fly pages and the fly offers' prompt; the frog screen; its accessory
// page; its purchase prompt of frogs, accessories and skins; and the ways in and out of them.
void buildStore(eng::Scene& scene, SceneHubs& hubs);
void buildFrogScreen(eng::Scene& scene, SceneHubs& hubs);
void buildAccessoryPage(eng::Scene& scene, SceneHubs& hubs);
void buildPurchasePrompt(eng::Scene& scene, SceneHubs& hubs);
void wireStoreScreens(eng::Scene& scene, const SceneHubs& hubs);
// The river's seed on the death prompt with "play this river again", and the menu's daily
// button with the day's best: built once the prompt, the menu and the play button's wiring
// exist (river_seed_content.cpp).
void buildRiverSeedControls(eng::Scene& scene, const SceneHubs& hubs);
// The frogs' animator states, shared by the frogs and every frog that shows a run again.
std::shared_ptr<eng::AnimatorController> frogController();
// The ghost of the river's best run, the death replay's frog, crocodiles and caption, and the
// prompt's replay button (ghost_content.cpp). After the death prompt and the menus.
void buildGhostAndReplay(eng::Scene& scene, SceneHubs& hubs);
// The privacy page, opened by the settings' privacy button (privacy_page_content.cpp). After
// the menus.
void buildPrivacyPage(eng::Scene& scene, const SceneHubs& hubs);
// The hop marks: the rings on the pads of the row ahead and their keys, after the lane buttons
// and the in-run display (hop_marks.cpp).
void buildHopMarks(eng::Scene& scene, SceneHubs& hubs);
// The buttons that end a run for good (the death prompt's restart and home, the pause screen's
// home): what must see a run's end hooks its step in front of theirs (ghost_content.cpp).
std::vector<eng::Button*> waysOutOfARun(eng::Scene& scene, const SceneHubs& hubs);
// The desktop notice, over every page: built last (desktop_content.cpp).
void buildDesktopNotice(eng::Scene& scene, SceneHubs& hubs);
// Every sound source that is neither music nor an interface sound joins the sound effects the
// settings switch silences, once every section has made its sources (main_scene.cpp).
void wireSoundEffects(eng::Scene& scene, const SceneHubs& hubs);

}  // namespace lily::content
