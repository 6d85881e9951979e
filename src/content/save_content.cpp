// Wiring of the save hub to the labels and objects whose state it stores and restores. The menus
// that will hold most of these (welcome page, store, frog screen, settings, privacy page) come
// with later parts of the game; until then they stand as plain panels under one holder,
// `UI/SavedProgress`, so the save hub has real objects to read and write and the automation
// driver can reach them.
#include <string>

#include "content/main_scene.h"
#include "persist/save_and_load.h"
#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/ui.h"
#include "run/main_control.h"
#include "shared/frogs.h"
#include "store/game_center.h"
#include "world/procedural_manager.h"

namespace lily::content {

using eng::GameObject;

namespace {

// The labels' initial texts: a new player has no gems, no flies and no best score. The first
// load pays the welcome bonus on top.
constexpr const char* kInitialTotal = "0";
GameObject& panel(eng::Scene& s, GameObject* parent, const char* name, bool active) {
    GameObject& o = s.create(name, parent);
    auto& r = o.add<eng::RectTransform>();
    r.anchorMin = {0.0f, 0.0f};
    r.anchorMax = {1.0f, 1.0f};
    r.sizeDelta = {0.0f, 0.0f};
    o.setActive(active);
    return o;
}

eng::Text& text(eng::Scene& s, GameObject* parent, const char* name, const char* initial) {
    GameObject& o = s.create(name, parent);
    o.add<eng::RectTransform>();
    auto& t = o.add<eng::Text>();
    t.setText(initial);
    return t;
}

eng::Button& button(eng::Scene& s, GameObject* parent, const char* name) {
    GameObject& o = s.create(name, parent);
    o.add<eng::RectTransform>();
    return o.add<eng::Button>();
}

}  // namespace

void wireSaveAndLoad(eng::Scene& s, const SceneHubs& hubs) {
    SaveAndLoad& sl = *hubs.saveLoad;
    MainControl& mc = *hubs.mainControl;
    sl.mainControl = &mc;
    sl.gC = hubs.gameCenter;
    sl.prMan = hubs.prMan;
    sl.environment = hubs.environment;

    // The HUD labels (the in-run display's builder made the totals): gem and fly totals and the
    // best score. Their texts are the only copy of these numbers; they start at the initial text
    // and the load replaces it.
    sl.highScoreUI = mc.highScore;
    sl.totalGemsText->setText(kInitialTotal);
    sl.mainFliesUI->setText(kInitialTotal);
    sl.highScoreUI->setText(kInitialTotal);
    // The death prompt shows the gem total beside its revive prices.
    if (GameObject* prompt = reached(hubs.deathPrompt.prompt, "death prompt", "panel"))
        sl.gemsInDeathUI = &text(s, prompt, "GemsTotal", kInitialTotal);

    GameObject& holder = panel(s, hubs.ui, "SavedProgress", true);

    // The welcome page, shown until the player closes it (its alpha is stored).
    GameObject& welcome = panel(s, &holder, "WelcomePage", true);
    sl.welcomeN_page = &welcome.add<eng::CanvasGroup>();

    // The store, the frog screen, the accessory page, their labels, toggles, icons and badges
    // are the store's builder's (store_content.cpp).

    // The control that deletes all saved data. The settings switches are the settings page's
    // (menus_content.cpp).
    GameObject& settings = panel(s, &holder, "Settings", false);
    button(s, &settings, "DeleteAllData").onClick.push_back([&sl] { sl.DeleteAndResetGame(); });

    // The privacy page and its acceptance are the privacy page's builder's
    // (privacy_page_content.cpp).

    // The frogs, all four seated on the first pad (Daz, the frog of the run, active). Each body
    // mesh's parent is its frog's root, and each frog carries its three accessory models,
    // hidden until worn.
    for (std::size_t f = 0; f < SaveAndLoad::kFrogs; ++f) {
        GameObject* root = mc.firstLily->find(kFrogNames[f]);
        if (root == nullptr)
            root = &s.create(kFrogNames[f], mc.firstLily);
        GameObject* body = root->find("Body");
        if (body == nullptr)
            body = &s.create("Body", root);
        sl.frogMeshes[f] = body;
        for (std::size_t k = 0; k < 3; ++k) {
            GameObject& acc = s.create("Accessory_" + std::to_string(k), root);
            acc.setActive(false);
            sl.physcialAccessories[3 * f + k] = &acc;
        }
        if (f != 0)
            root->setActive(false);
    }
}

}  // namespace lily::content
