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
#include "store/game_center.h"
#include "world/procedural_manager.h"

namespace lily::content {

using eng::GameObject;

namespace {

// The labels' initial texts: a new player has no gems, no flies and no best score. The first
// load pays the welcome bonus on top.
constexpr const char* kInitialTotal = "0";
// The four frogs by number, the names the roster and the store use.
constexpr const char* kFrogNames[SaveAndLoad::kFrogs] = {"Daz", "Davo", "Rerir", "O'Rerir"};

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

eng::Toggle& toggle(eng::Scene& s, GameObject* parent, const std::string& name) {
    GameObject& o = s.create(name, parent);
    o.add<eng::RectTransform>();
    return o.add<eng::Toggle>();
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
    sl.environment = s.find("World/Environment");

    // The HUD labels: gem and fly totals and the best score. Their texts are the only copy of
    // these numbers; they start at the initial text and the load replaces it.
    sl.totalGemsText = s.find("UI/HUD/Gems")->getComponent<eng::Text>();
    sl.mainFliesUI = s.find("UI/HUD/Flies")->getComponent<eng::Text>();
    sl.highScoreUI = mc.highScore;
    sl.totalGemsText->setText(kInitialTotal);
    sl.mainFliesUI->setText(kInitialTotal);
    sl.highScoreUI->setText(kInitialTotal);
    // The death prompt shows the gem total beside its revive prices.
    if (GameObject* prompt = s.find("UI/DeathPrompt"))
        sl.gemsInDeathUI = &text(s, prompt, "GemsTotal", kInitialTotal);

    GameObject& holder = panel(s, hubs.ui, "SavedProgress", true);

    // The welcome page, shown until the player closes it (its alpha is stored).
    GameObject& welcome = panel(s, &holder, "WelcomePage", true);
    sl.welcomeN_page = &welcome.add<eng::CanvasGroup>();

    // The store: a fly total and its notice badge.
    GameObject& store = panel(s, &holder, "Store", false);
    sl.fliesUI_2 = &text(s, &store, "Flies", kInitialTotal);
    GameObject& storeBadge = s.create("StoreNoticeIcon", &holder);
    storeBadge.setActive(false);
    sl.storeNoticeIcon = &storeBadge;

    // The frog screen: totals, the three accessory slots and skins of the frog in view, the
    // first icon group, the achievement icons, the accessory introduction and its badge.
    GameObject& frogs = panel(s, &holder, "FrogScreen", false);
    sl.gemsInFrogsUI = &text(s, &frogs, "Gems", kInitialTotal);
    sl.fliesUI_1 = &text(s, &frogs, "Flies", kInitialTotal);
    GameObject& accSlots = s.create("Accessories", &frogs);
    GameObject& skins = s.create("Skins", &frogs);
    GameObject& icons = s.create("SlotIcons", &frogs);
    GameObject& skills = s.create("SkillImages", &frogs);
    for (int k = 0; k < 3; ++k) {
        const std::string n = std::to_string(k);
        sl.accessToggles.push_back(&toggle(s, &accSlots, "Slot_" + n));
        sl.texToggles.push_back(&toggle(s, &skins, "Skin_" + n));
        sl.slot_G1Objects.push_back(&toggle(s, &icons, "Icon_" + n));
        GameObject& img = s.create("Skill_" + n, &skills);
        img.add<eng::RectTransform>();
        auto& image = img.add<eng::Image>();
        image.sprite = "skill_locked";
        sl.skillImages.push_back(&image);
    }
    sl.texToggles[0]->setIsOnWithoutNotify(true);  // every frog starts in its first skin
    for (std::size_t i = 0; i < SaveAndLoad::kSkillSprites; ++i)
        sl.skill_Images[i] = "skill_" + std::to_string(i);
    GameObject& accIntro = panel(s, &frogs, "AccessoryIntro", true);
    auto& accAnim = accIntro.add<eng::Animator>();
    auto ctrl = std::make_shared<eng::AnimatorController>();
    ctrl->name = "AccessoryIntro";
    ctrl->addState("Hidden", 1.0f, true);
    ctrl->defaultState = "Hidden";
    accAnim.setController(ctrl);
    sl.accessoryAnim = &accAnim;
    GameObject& frogBadge = s.create("FrogNoticeIcon", &holder);
    frogBadge.setActive(false);
    sl.frogNoticeIcon = &frogBadge;

    // The control that deletes all saved data. The settings switches are the settings page's
    // (menus_content.cpp).
    GameObject& settings = panel(s, &holder, "Settings", false);
    button(s, &settings, "DeleteAllData").onClick.push_back([&sl] { sl.DeleteAndResetGame(); });

    // The privacy page and its acceptance.
    GameObject& privacy = panel(s, &holder, "PrivacyPage", false);
    button(s, &privacy, "Accept").onClick.push_back([&sl] { sl.HasAcceptedPrivacy(); });

    // The frogs. Daz is the frog of the run; the other three stand in, inactive, until the frog
    // roster brings their models. Each body mesh's parent is its frog's root, and each frog
    // carries its three accessory models, hidden until worn.
    GameObject* frogHolder = &s.create("FrogStandIns");
    for (std::size_t f = 0; f < SaveAndLoad::kFrogs; ++f) {
        GameObject* root = f == 0 ? mc.player : &s.create(kFrogNames[f], frogHolder);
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
