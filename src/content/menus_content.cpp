#include "content/menus_content.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "content/interface_captions.h"
#include "content/menu_looks.h"
#include "content/menu_slide.h"
#include "content/panel_animation.h"
#include "content/sound_bank.h"
#include "content/ui_builders.h"
#include "flow/controls_page.h"
#include "flow/frog_game_begin.h"
#include "flow/pause_menu.h"
#include "flow/player_choices.h"
#include "flow/ui_effects.h"
#include "persist/save_and_load.h"
#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/media.h"
#include "platform/ui.h"
#include "run/function_calls.h"
#include "run/main_control.h"
#include "startup/variable_manager.h"
#include "world/procedural_manager.h"

namespace lily::content {

using eng::GameObject;
using eng::Vec2;

namespace {

// ---- scene values (canvas units at the 1080 x 1920 reference)

const Vec2 kMid{0.5f, 0.5f};
const Vec2 kCardSize{920.0f, 1480.0f};
// The switches: a track and a knob that slides a quarter of the track either way.
const Vec2 kSwitchSize{200.0f, 96.0f};
const Vec2 kKnobSize{84.0f, 84.0f};
constexpr float kRowTop = 330.0f;   // the first row's height on the card
constexpr float kRowStep = 180.0f;  // between rows
// The other tab's switches: under the quality choices, above the language.
constexpr float kOtherSwitchTop = 40.0f;
constexpr float kOtherSwitchStep = 140.0f;
// The language row sits under the privacy button, its three choices under its caption.
constexpr float kLanguageRowTop = -345.0f;
const Vec2 kLanguageChoiceSize{270.0f, 120.0f};
constexpr float kControlsButtonY = -620.0f;
// The last row's two buttons, inside the card's 920 units.
constexpr float kLastRowHalfGap = 225.0f;
const Vec2 kLastRowButton{420.0f, 130.0f};
// The controls page: a column of actions, then each action's keys and pad buttons.
constexpr float kActionX = -250.0f;
constexpr float kActionWidth = 360.0f;
constexpr float kKeysX = 80.0f;
constexpr float kPadX = 320.0f;
const Vec2 kCellSize{220.0f, 105.0f};
constexpr float kControlsHeaderY = 480.0f;
constexpr float kControlsFirstRowY = 360.0f;
constexpr float kControlsRowStep = 135.0f;
constexpr float kControlsRowsSpan = 640.0f;  // first row to last, at most
constexpr float kControlsStatusY = -400.0f;
constexpr float kControlsDefaultsY = -560.0f;
// Panels bounce in over half a second and out in a third.
constexpr float kBounceInLength = 0.5f;
constexpr float kBounceOutLength = 0.35f;
constexpr float kMenuSlideLength = 0.45f;
// Interface sounds play a little under the effects.
constexpr float kClickVolume = 0.7f;
// The play button's pulse: every 12 s once the menu has shown for 10 s.
constexpr float kPlayPulseTime = 12.0f;
// What lies behind a page is dimmed; the cards are opaque so their text reads.
const eng::Color kDim{0.02f, 0.05f, 0.08f, 0.6f};
const eng::Color kCard{0.08f, 0.14f, 0.22f, 1.0f};
const eng::Color kCloseColor{0.78f, 0.3f, 0.26f, 0.96f};

struct Words {
    const char* en;
    const char* zh;
};

std::shared_ptr<eng::AnimatorController> panelStates() {
    auto c = std::make_shared<eng::AnimatorController>();
    c->name = "MenuPanel";
    c->addState("Hidden", 1.0f, true);
    c->addState("UI_bounceIn", kBounceInLength, false);
    c->addState("UI_bounceIn_SV", kBounceInLength, false);
    c->addState("UI_bounceOut", kBounceOutLength, false);
    c->transitions.push_back({"UI_bounceOut", "Hidden", {}, 1.0f});
    c->defaultState = "Hidden";
    return c;
}

std::shared_ptr<eng::AnimatorController> menuStates() {
    auto c = std::make_shared<eng::AnimatorController>();
    c->name = "MainMenu";
    c->addState("mainMenuIdle", 1.0f, true);
    c->addState("mainMenuIn", kMenuSlideLength, false);
    c->addState("mainMenuOut", kMenuSlideLength, false);
    c->addState("mm_StoreOut", kMenuSlideLength, false);
    c->transitions.push_back({"mainMenuIn", "mainMenuIdle", {}, 1.0f});
    c->defaultState = "mainMenuIdle";
    return c;
}

class Builder {
  public:
    Builder(eng::Scene& s, const SceneHubs& h) : s_(s), h_(h), vm_(*h.varManager) {}

    void build();

  private:
    eng::Text& text(GameObject* parent, const char* name, Words w, Vec2 anchor, Vec2 pos, Vec2 size,
                    float fontSize) {
        return localisedLabel(s_, h_, parent, name, w.en, w.zh, anchor, pos, size, fontSize);
    }
    // A button with its caption; a press plays the interface click.
    eng::Button& captioned(GameObject* parent, const char* name, Words w, Vec2 pos, Vec2 size) {
        eng::Button& b = ui::button(s_, parent, name, kMid, pos, size, "button");
        text(b.gameObject(), "Text", w, kMid, {0, 0}, size, size.y * 0.42f);
        withClick(b);
        return b;
    }
    void withClick(eng::Button& b) {
        eng::AudioSource* src = uiSound_;
        const eng::AudioClip* clip = &interfaceClips()[0];
        b.onClick.push_back([src, clip] { src->playOneShot(clip, kClickVolume); });
    }
    // A bouncing panel: hidden (alpha 0, no presses) until it bounces in.
    GameObject& bouncingPanel(const char* name, eng::Animator*& anim, eng::CanvasGroup*& group) {
        GameObject& p = ui::panel(s_, h_.ui, name, true);
        group = &p.add<eng::CanvasGroup>();
        group->alpha = 0.0f;
        anim = &p.add<eng::Animator>();
        anim->setController(panelStates());
        // The settings page opens over the pause screen, where the game's time stands still.
        anim->unscaledTime = true;
        auto& look = p.add<PanelAnimation>();
        look.animator = anim;
        look.group = group;
        return p;
    }
    eng::Toggle& settingSwitch(GameObject* parent, const char* name, Words w, float y);
    void buildSettings();
    void buildControls();
    void buildPause(GameObject& panel);
    void wireMenu();

    eng::Scene& s_;
    const SceneHubs& h_;
    Variable_Manager& vm_;
    eng::AudioSource* uiSound_ = nullptr;
    FunctionCalls* settingsCalls_ = nullptr;
    eng::Animator* settingsAnim_ = nullptr;
    eng::CanvasGroup* settingsGroup_ = nullptr;
    eng::Button* controlsButton_ = nullptr;
    eng::Animator* controlsAnim_ = nullptr;
    eng::CanvasGroup* controlsGroup_ = nullptr;
    std::array<eng::Toggle*, SaveAndLoad::kUserPrefs> prefs_{};
};

eng::Toggle& Builder::settingSwitch(GameObject* parent, const char* name, Words w, float y) {
    text(parent, (std::string(name) + "Label").c_str(), w, kMid, {-150, y}, {520, 110}, 54);
    GameObject& o = s_.create(name, parent);
    ui::rect(o, kMid, kMid, {270, y}, kSwitchSize);
    auto& track = o.add<eng::Image>();
    track.sprite = "toggle";
    auto& tgl = o.add<eng::Toggle>();
    GameObject& knob = s_.create("Knob", &o);
    auto& knobRect = ui::rect(knob, kMid, kMid, {0, 0}, kKnobSize);
    knob.add<eng::Image>().color = {0.96f, 0.97f, 0.95f, 1.0f};
    auto& look = o.add<ToggleLook>();
    look.toggle = &tgl;
    look.track = &track;
    look.knob = &knobRect;
    look.knobTravel = (kSwitchSize.x - kKnobSize.x) * 0.5f - 6.0f;
    return tgl;
}

void Builder::buildSettings() {
    GameObject& page = bouncingPanel("Settings", settingsAnim_, settingsGroup_);
    // The interface sounds play on the settings page's own source, which its switch silences.
    uiSound_ = &page.add<eng::AudioSource>();
    settingsCalls_ = &page.add<FunctionCalls>();
    settingsCalls_->varManager = &vm_;
    FunctionCalls* calls = settingsCalls_;

    page.add<eng::Image>().color = kDim;  // the menu or the river dimmed behind the page
    GameObject& card = s_.create("Card", &page);
    ui::rect(card, kMid, kMid, {0, 0}, kCardSize);
    card.add<eng::Image>().color = kCard;
    page.getComponent<PanelAnimation>()->target = &card;
    text(&card, "Title", {"SETTINGS", "设置"}, {0.5f, 1.0f}, {0, -100}, {800, 120}, 80);
    vm_.settingBtnExit =
        &ui::button(s_, &card, "Exit", {1.0f, 1.0f}, {-90, -90}, {130, 130}, "icon_close");
    vm_.settingBtnExit->gameObject()->getComponent<eng::Image>()->color = kCloseColor;
    ui::label(s_, vm_.settingBtnExit->gameObject(), "Sign", "\u2715", kMid, {0, 0}, {130, 130}, 64);
    withClick(*vm_.settingBtnExit);
    eng::Animator* anim = settingsAnim_;
    vm_.settingBtnExit->onClick.push_back([calls, anim] { calls->PlayUI_Out(anim); });

    // Two tabs: the sound switches, and the rest (quality, the privacy page).
    GameObject& soundTab = s_.create("SoundTab", &card);
    ui::rect(soundTab, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    GameObject& otherTab = s_.create("OtherTab", &card);
    ui::rect(otherTab, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    otherTab.setActive(false);
    auto tab = [&](const char* name, Words w, float x, GameObject& section, bool on) {
        GameObject& o = s_.create(name, &card);
        ui::rect(o, kMid, kMid, {x, 520}, {380, 110});
        auto& img = o.add<eng::Image>();
        img.sprite = "tab";
        auto& t = o.add<eng::Toggle>();
        t.setIsOnWithoutNotify(on);
        text(&o, "Text", w, kMid, {0, 0}, {380, 110}, 48);
        auto& look = o.add<ToggleLook>();
        look.toggle = &t;
        look.track = &img;
        GameObject* sec = &section;
        t.onValueChanged.push_back([calls, sec](bool) { calls->ToggleTabs(sec); });
        return &t;
    };
    vm_.audioToggle = tab("Audio", {"SOUND", "声音"}, -200, soundTab, true);
    vm_.otherToggle = tab("Other", {"OTHER", "其他"}, 200, otherTab, false);
    // One tab is always chosen: choosing one gives up the other; the chosen one stays chosen.
    auto pair = [](eng::Toggle* self, eng::Toggle* other) {
        self->onValueChanged.push_back([self, other](bool on) {
            if (on && other->isOn())
                other->setIsOn(false);
            else if (!on && !other->isOn())
                self->setIsOn(true);
        });
    };
    pair(vm_.audioToggle, vm_.otherToggle);
    pair(vm_.otherToggle, vm_.audioToggle);

    // The off switches, in the order of the stored settings: four sounds on the sound tab, the
    // ghost of the river's best run on the other.
    const Words names[] = {{"Sound effects", "音效"},        {"Music", "音乐"},
                           {"Interface sounds", "界面音效"}, {"Vibration", "振动"},
                           {"Ghost frog", "幽灵青蛙"},       {"Online time check", "联网校时"},
                           {"Hop marks", "跳跃标记"}};
    const char* objects[] = {"SoundEffects", "Music",     "InterfaceSounds", "Haptics",
                             "Ghost",        "TimeCheck", "HopMarks"};
    static_assert(std::size(names) == SaveAndLoad::kUserPrefs);
    constexpr std::size_t kSoundSwitches = 4;
    for (std::size_t k = 0; k < kSoundSwitches; ++k) {
        prefs_[k] = &settingSwitch(&soundTab, objects[k], names[k],
                                   kRowTop - kRowStep * static_cast<float>(k));
    }
    // The other tab's switches, closer together under the quality choices, above the language.
    for (std::size_t k = kSoundSwitches; k < SaveAndLoad::kUserPrefs; ++k) {
        prefs_[k] = &settingSwitch(
            &otherTab, objects[k], names[k],
            kOtherSwitchTop - kOtherSwitchStep * static_cast<float>(k - kSoundSwitches));
    }
    eng::Toggle* hopMarksOff = prefs_[SaveAndLoad::kHopMarksOffPref];
    hopMarksOff->onValueChanged.push_back(
        [calls, hopMarksOff](bool) { calls->ToggleHopMarks(hopMarksOff); });
    eng::Toggle* timeCheckOff = prefs_[5];
    timeCheckOff->onValueChanged.push_back(
        [calls, timeCheckOff](bool) { calls->ToggleTimeCheck(timeCheckOff); });
    eng::Toggle* ghostOff = prefs_[4];
    ghostOff->onValueChanged.push_back([calls, ghostOff](bool) { calls->ToggleGhost(ghostOff); });
    eng::Toggle* sfx = prefs_[0];
    eng::Toggle* music = prefs_[1];
    eng::Toggle* uiFx = prefs_[2];
    sfx->onValueChanged.push_back([calls, sfx](bool) { calls->ToggleSFX(sfx); });
    music->onValueChanged.push_back([calls, music](bool) { calls->ToggleMusic(music); });
    uiFx->onValueChanged.push_back([calls, uiFx](bool) { calls->ToggleUIFX(uiFx); });
    vm_.hapticsToggle = prefs_[3];
    // Flipping the haptics switch stores it; switched back on, the pulse says so.
    prefs_[3]->onValueChanged.push_back([calls](bool) { calls->ApplyHaptics(); });
    eng::AudioSource* src = uiSound_;
    const eng::AudioClip* flip = &interfaceClips()[1];
    for (eng::Toggle* t : prefs_)
        t->onValueChanged.push_back([src, flip](bool) { src->playOneShot(flip, kClickVolume); });

    // Quality: three choices, one always chosen. High is the scene's level until the device
    // adaptation or the player picks another.
    text(&otherTab, "QualityLabel", {"Quality", "画质"}, kMid, {0, kRowTop}, {800, 110}, 54);
    struct Level {
        const char* name;
        Words words;
        int level;
        float x;
    };
    const Level levels[] = {{"Quality_1_L", {"Low", "低"}, eng::QualitySettings::kLow, -280},
                            {"Quality_2_M", {"Medium", "中"}, eng::QualitySettings::kMedium, 0},
                            {"Quality_3_H", {"High", "高"}, eng::QualitySettings::kHigh, 280}};
    std::array<eng::Toggle*, 3> group{};
    for (std::size_t i = 0; i < group.size(); ++i) {
        GameObject& o = s_.create(levels[i].name, &otherTab);
        ui::rect(o, kMid, kMid, {levels[i].x, kRowTop - 150}, {250, 120});
        auto& img = o.add<eng::Image>();
        img.sprite = "tab";
        group[i] = &o.add<eng::Toggle>();
        text(&o, "Text", levels[i].words, kMid, {0, 0}, {250, 120}, 46);
        auto& look = o.add<ToggleLook>();
        look.toggle = group[i];
        look.track = &img;
    }
    group[2]->setIsOnWithoutNotify(true);
    eng::Engine* engine = &s_.engine();
    GameObject* pageObject = &page;
    for (std::size_t i = 0; i < group.size(); ++i) {
        eng::Toggle* self = group[i];
        const int level = levels[i].level;
        self->onValueChanged.push_back([=](bool on) {
            calls->QualitySetting(self);
            if (on) {
                engine->quality.level = level;
                // Kept for the next start (the settings page's own choices keep it).
                if (auto* choices = pageObject->getComponent<PlayerChoices>())
                    choices->KeepQuality(level);
                for (eng::Toggle* other : group) {
                    if (other != self && other->isOn())
                        other->setIsOn(false);
                }
            } else {
                bool any = false;
                for (eng::Toggle* other : group) any = any || other->isOn();
                if (!any)
                    self->setIsOn(true);
            }
        });
    }
    // The privacy page and the controls page open from the last row, side by side, under the
    // language choices.
    vm_.privacyButton = &captioned(&otherTab, "Privacy", {"Privacy", "隐私政策"},
                                   {-kLastRowHalfGap, kControlsButtonY}, kLastRowButton);

    // The language: English and Chinese named in their own words, or as the system says.
    auto& choices = page.add<PlayerChoices>();
    choices.qualityToggles = group;
    choices.screenRes = vm_.screenRes;
    choices.varManager = &vm_;
    choices.fnCalls = calls;
    text(&otherTab, "LanguageLabel", {"Language", "语言"}, kMid, {0, kLanguageRowTop}, {800, 110},
         54);
    struct Choice {
        const char* name;
        Words words;
        float x;
    };
    const Choice languages[PlayerChoices::kLanguageChoices] = {
        {"Language_System", {"As the system", "跟随系统"}, 290},
        {"Language_English", {"English", "English"}, -290},
        {"Language_Chinese", {"中文", "中文"}, 0}};
    PlayerChoices* chooser = &choices;
    for (std::size_t i = 0; i < PlayerChoices::kLanguageChoices; ++i) {
        GameObject& o = s_.create(languages[i].name, &otherTab);
        ui::rect(o, kMid, kMid, {languages[i].x, kLanguageRowTop - 130}, kLanguageChoiceSize);
        auto& img = o.add<eng::Image>();
        img.sprite = "tab";
        eng::Toggle* self = &o.add<eng::Toggle>();
        text(&o, "Text", languages[i].words, kMid, {0, 0}, kLanguageChoiceSize, 40).shrinkToFit =
            true;
        auto& look = o.add<ToggleLook>();
        look.toggle = self;
        look.track = &img;
        choices.languageToggles[i] = self;
        const auto choice = static_cast<std::int32_t>(i);
        self->onValueChanged.push_back([chooser, self, choice](bool on) {
            if (on)
                chooser->ChooseLanguage(choice);
            else if (chooser->languageChoice == choice)
                self->setIsOnWithoutNotify(true);  // one choice is always in force
        });
    }
    // The controls page opens over this one.
    controlsButton_ = &captioned(&otherTab, "Controls", {"Controls", "按键设置"},
                                 {kLastRowHalfGap, kControlsButtonY}, kLastRowButton);

    // The settings switches are the ones the save hub stores and restores.
    h_.saveLoad->userPrefsToggle.assign(prefs_.begin(), prefs_.end());

    // The menu's settings button opens the page.
    if (vm_.settingsButton != nullptr) {
        vm_.settingsButton->interactable = true;
        withClick(*vm_.settingsButton);
        vm_.settingsButton->onClick.push_back([calls, anim] { calls->PlayUI_In(anim); });
    }
}

void Builder::buildControls() {
    GameObject& page = bouncingPanel("ControlsPage", controlsAnim_, controlsGroup_);
    auto* calls = &page.add<FunctionCalls>();
    calls->varManager = &vm_;
    page.add<eng::Image>().color = kDim;
    GameObject& card = s_.create("Card", &page);
    ui::rect(card, kMid, kMid, {0, 0}, kCardSize);
    card.add<eng::Image>().color = kCard;
    page.getComponent<PanelAnimation>()->target = &card;
    text(&card, "Title", {"CONTROLS", "按键设置"}, {0.5f, 1.0f}, {0, -100}, {700, 120}, 76)
        .shrinkToFit = true;
    eng::Animator* anim = controlsAnim_;
    eng::Button& exit =
        ui::button(s_, &card, "Exit", {1.0f, 1.0f}, {-90, -90}, {130, 130}, "icon_close");
    exit.gameObject()->getComponent<eng::Image>()->color = kCloseColor;
    ui::label(s_, exit.gameObject(), "Sign", "\u2715", kMid, {0, 0}, {130, 130}, 64);
    withClick(exit);
    exit.onClick.push_back([calls, anim] { calls->PlayUI_Out(anim); });

    auto& controls = page.add<ControlsPage>();
    controls.screenRes = vm_.screenRes;
    controls.group = controlsGroup_;
    ControlsPage* c = &controls;
    text(&card, "ActionHeader", {"Action", "动作"}, kMid, {kActionX, kControlsHeaderY},
         {kActionWidth, 90}, 44);
    text(&card, "KeysHeader", {"Keyboard", "键盘"}, kMid, {kKeysX, kControlsHeaderY},
         {kCellSize.x, 90}, 44);
    text(&card, "PadHeader", {"Gamepad", "手柄"}, kMid, {kPadX, kControlsHeaderY},
         {kCellSize.x, 90}, 44);
    // The rows close up when there are many, so the last stays above the status line.
    const float step = std::min(kControlsRowStep, kControlsRowsSpan / float(kControlRows - 1));
    for (std::size_t i = 0; i < kControlRows; ++i) {
        const float y = kControlsFirstRowY - step * static_cast<float>(i);
        const std::string row = "Row_" + std::string(kControlActions[i].id);
        GameObject& r = s_.create(row, &card);
        ui::rect(r, kMid, kMid, {0, y}, {kCardSize.x, kCellSize.y});
        text(&r, "Action", {kControlActions[i].english, kControlActions[i].chinese}, kMid,
             {kActionX, 0}, {kActionWidth, kCellSize.y}, 44)
            .shrinkToFit = true;
        const auto index = static_cast<std::int32_t>(i);
        auto cell = [&](const char* name, float x, bool pad) -> eng::Text& {
            eng::Button& b = ui::button(s_, &r, name, kMid, {x, 0}, kCellSize, "tab");
            eng::Text& t = ui::label(s_, b.gameObject(), "Text", "", kMid, {0, 0},
                                     {kCellSize.x - 20, kCellSize.y}, 42);
            t.shrinkToFit = true;
            withClick(b);
            b.onClick.push_back([c, index, pad] { c->Listen(index, pad); });
            return t;
        };
        controls.keyCells[i] = &cell("Keys", kKeysX, false);
        controls.padCells[i] = &cell("Pad", kPadX, true);
    }
    eng::Text& status = ui::label(s_, &card, "Status", "", kMid, {0, kControlsStatusY},
                                  {kCardSize.x - 80, 100}, 40);
    status.shrinkToFit = true;
    controls.status = &status;
    captioned(&card, "Defaults", {"Defaults", "恢复默认"}, {0, kControlsDefaultsY}, {480, 130})
        .onClick.push_back([c] { c->Defaults(); });

    if (controlsButton_ != nullptr) {
        FunctionCalls* open = settingsCalls_;
        controlsButton_->onClick.push_back([open, anim] { open->PlayUI_In(anim); });
    }
}

void Builder::buildPause(GameObject& holder) {
    MainControl& mc = *h_.mainControl;
    GameObject& panel = ui::panel(s_, &holder, "Panel", false);
    panel.add<eng::Image>().color = kDim;
    auto& pause = holder.add<PauseMenu>();
    pause.panel = &panel;
    pause.mainControl = &mc;
    pause.prMan = h_.prMan;
    pause.deathPrompt = vm_.deathPrmptCnGrp;
    pause.fnCalls = &panel.add<FunctionCalls>();
    pause.fnCalls->varManager = &vm_;
    for (eng::Button* b : h_.frogGameBegin->controlBtns) pause.laneButtons.push_back(b);
    // What Escape closes, the page on top first: the purchase prompt, the accessory page's
    // introduction and the page, the store's prompt and the store, the frog screen.
    auto closeOf = [](const AnimatedPanel& p, const char* child) -> eng::Button* {
        GameObject* o = p.object != nullptr ? p.object->find(child) : nullptr;
        return o != nullptr ? o->getComponent<eng::Button>() : nullptr;
    };
    pause.pageCloses = {closeOf(h_.store.buyPrompt, "Close"),
                        closeOf(h_.store.accessoryPage, "AccessoryIntro/OK"),
                        closeOf(h_.store.accessoryPage, "Close"),
                        closeOf(h_.store.storePrompt, "Close"),
                        vm_.storeBtnExit,
                        vm_.closeFrogBtn};

    GameObject& card = s_.create("Card", &panel);
    ui::rect(card, kMid, kMid, {0, 0}, {760, 1080});
    card.add<eng::Image>().color = kCard;
    text(&card, "Title", {"PAUSED", "暂停"}, {0.5f, 1.0f}, {0, -110}, {700, 130}, 84);
    const Vec2 size{560, 150};
    PauseMenu* p = &pause;
    captioned(&card, "Resume", {"Resume", "继续"}, {0, 220}, size).onClick.push_back([p] {
        p->Resume();
    });
    captioned(&card, "Settings", {"Settings", "设置"}, {0, 40}, size).onClick.push_back([p] {
        p->OpenSettings();
    });
    captioned(&card, "Home", {"Home", "主菜单"}, {0, -140}, size).onClick.push_back([p] {
        p->Home();
    });
    captioned(&card, "Quit", {"Quit", "退出"}, {0, -320}, size).onClick.push_back([p] {
        p->Quit();
    });

    // The on-screen pause button, for a mouse or a finger, while a run is under way.
    auto& btn =
        ui::button(s_, h_.hud, "PauseButton", {0.0f, 1.0f}, {110, -110}, {130, 130}, "icon_pause");
    btn.onClick.push_back([p] { p->Open(); });
    withClick(btn);
    pause.pauseButton = btn.gameObject();
    btn.gameObject()->setActive(false);
    // The settings page opens over the pause panel, the controls page over the settings.
    pause.settingsPage = settingsAnim_;
    pause.settingsGroup = settingsGroup_;
    pause.controlsPage = controlsAnim_;
    pause.controlsGroup = controlsGroup_;
    // The pause key (P, or a pad's Start, unless the player chose others) does what Escape
    // does. A key's button only: it has no size, so a click anywhere on the screen (the menu's
    // buttons lie under the pause holder) never lands on it.
    GameObject& pauseKey = s_.create("PauseKey", &holder);
    ui::rect(pauseKey, kMid, kMid, {0, 0}, {0, 0});
    pauseKey.add<eng::Button>().onClick.push_back([p] { p->Back(); });
}

void Builder::wireMenu() {
    SaveAndLoad& sl = *h_.saveLoad;
    GameObject* menu = reached(h_.intro.menu, "intro", "menu");
    if (menu == nullptr || sl.animA == nullptr)
        return;
    sl.animA->setController(menuStates());
    auto& slide = menu->add<MenuSlide>();
    slide.animator = sl.animA;
    slide.rect = menu->getComponent<eng::RectTransform>();
    slide.group = &menu->add<eng::CanvasGroup>();
    // Play: the menu sinks away while the intro goes on.
    if (vm_.playBtn != nullptr) {
        FunctionCalls* calls = menu->getComponent<FunctionCalls>();
        eng::Animator* anim = sl.animA;
        withClick(*vm_.playBtn);
        vm_.playBtn->onClick.insert(vm_.playBtn->onClick.begin(),
                                    [calls, anim] { calls->FrogSelectUIOut(anim); });
        // The button a new player must find pulses, but not under the settings page.
        auto& pulse = vm_.playBtn->gameObject()->add<UI_Effects>();
        pulse.pulseTime = kPlayPulseTime;
        pulse.thisBtn = vm_.playBtn;
        pulse.cnGroup = settingsGroup_;
    }
}

void Builder::build() {
    // The settings page draws over the pause panel (the later child is drawn on top), and the
    // pause panel's buttons sound on the page's interface source: the panel comes first, empty.
    GameObject& pausePanel = ui::panel(s_, h_.ui, "Pause", true);
    buildSettings();
    buildControls();
    buildPause(pausePanel);
    wireMenu();
}

}  // namespace

void buildMenus(eng::Scene& s, const SceneHubs& hubs) {
    Builder(s, hubs).build();
}

eng::Text& localisedLabel(eng::Scene& s, const SceneHubs& h, GameObject* parent, const char* name,
                          const char* english, const char* chinese, Vec2 anchor, Vec2 pos,
                          Vec2 size, float fontSize) {
    eng::Text& t = ui::label(s, parent, name, english, anchor, pos, size, fontSize);
    auto& captions = t.gameObject()->add<InterfaceCaptions>();
    captions.varManager = h.varManager;
    captions.add(t, english, chinese);
    return t;
}

MenuPage buildMenuPage(eng::Scene& s, const SceneHubs& h, const char* name,
                       const char* titleEnglish, const char* titleChinese) {
    MenuPage m;
    GameObject& p = ui::panel(s, h.ui, name, true);
    m.page = &p;
    m.group = &p.add<eng::CanvasGroup>();
    m.group->alpha = 0.0f;
    m.anim = &p.add<eng::Animator>();
    m.anim->setController(panelStates());
    m.anim->unscaledTime = true;
    m.calls = &p.add<FunctionCalls>();
    m.calls->varManager = h.varManager;
    p.add<eng::Image>().color = kDim;
    GameObject& card = s.create("Card", &p);
    ui::rect(card, kMid, kMid, {0, 0}, kCardSize);
    card.add<eng::Image>().color = kCard;
    m.card = &card;
    auto& look = p.add<PanelAnimation>();
    look.animator = m.anim;
    look.group = m.group;
    look.target = &card;
    // Clear of the close button at the card's top right.
    localisedLabel(s, h, &card, "Title", titleEnglish, titleChinese, {0.5f, 1.0f}, {-40, -100},
                   {580, 120}, 76)
        .shrinkToFit = true;
    eng::Button& exit =
        ui::button(s, &card, "Exit", {1.0f, 1.0f}, {-90, -90}, {130, 130}, "icon_close");
    exit.gameObject()->getComponent<eng::Image>()->color = kCloseColor;
    ui::label(s, exit.gameObject(), "Sign", "\u2715", kMid, {0, 0}, {130, 130}, 64);
    FunctionCalls* calls = m.calls;
    eng::Animator* anim = m.anim;
    exit.onClick.push_back([calls, anim] { calls->PlayUI_Out(anim); });
    return m;
}

}  // namespace lily::content
