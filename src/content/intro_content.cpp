// The intro set, the main menu, the countdown, the tutorial popups, the in-run score display,
// the lane controls' popup, and the holders of the screens that later parts of the game fill
// in (store, frog selection, privacy page), wired to the hubs.
#include "content/intro_content.h"

#include "content/ui_builders.h"

#include <string>

#include "content/clip_paintings.h"
#include "content/interface_captions.h"
#include "content/main_scene.h"
#include "content/tutorial_hints.h"
#include "flow/frog_game_begin.h"
#include "persist/save_and_load.h"
#include "platform/engine.h"
#include "platform/ui.h"
#include "run/function_calls.h"
#include "run/main_control.h"
#include "startup/screen_resolutions.h"
#include "startup/variable_manager.h"
#include "world/player_death.h"
#include "world/procedural_manager.h"
#include "world/vuraz_attack.h"

namespace lily::content {

using eng::GameObject;
using eng::Vec2;
using eng::Vec3;

const eng::PostProfile& runProfile() {
    // Clear daylight over the river: the hazards must read at a glance.
    static const eng::PostProfile p{"run", {1.0f, 1.0f, 1.0f}, 0.015f, {0.62f, 0.82f, 0.92f}, 1.05f,
                                    0.1f};
    return p;
}
const eng::PostProfile& introProfile() {
    // Warm, a little misty and framed, for the menu and the cinematic.
    static const eng::PostProfile p{
        "intro", {1.06f, 0.98f, 0.88f}, 0.03f, {0.85f, 0.78f, 0.66f}, 1.15f, 0.35f};
    return p;
}
const eng::PostProfile& underwaterProfile() {
    // Green-blue and murky: the crocodiles come out of the gloom.
    static const eng::PostProfile p{
        "underwater", {0.7f, 0.95f, 0.9f}, 0.12f, {0.12f, 0.35f, 0.33f}, 0.85f, 0.45f};
    return p;
}

const std::array<eng::VideoClip, 5>& tutorialClips() {
    // Lengths in seconds: one full showing of the move, then it loops.
    static const std::array<eng::VideoClip, 5> clips{{
        {"tutorial_tap_lanes", 3.0f, paintTapLanes},
        {"tutorial_high_jump", 2.5f, paintHighJump},
        {"tutorial_whirlpool", 3.0f, paintWhirlpool},
        {"tutorial_swim", 4.0f, paintSwim},
        {"tutorial_bubbles", 3.5f, paintBubbles},
    }};
    return clips;
}

namespace {

// ---- scene values

// Sound-effect sources of the settings (source 7 plays at start-up).
constexpr int kSoundEffectSources = 8;
// The lane controls pop up over this long (seconds); the countdown label slides in and "GO"
// punches out within one tick.
constexpr float kControllerPopupLength = 0.45f;
constexpr float kSlideInLength = 0.5f;
constexpr float kGoLength = 0.8f;
// The run dimmed behind a tutorial popup.
const eng::Color kPopupBackdrop{0.0f, 0.0f, 0.0f, 0.45f};

std::shared_ptr<eng::AnimatorController> controllerPopupController() {
    auto c = std::make_shared<eng::AnimatorController>();
    c->name = "ControllerPopup";
    c->addState("controllerHidden", 1.0f, true);
    c->addState("controllerPopup", kControllerPopupLength, false);
    c->defaultState = "controllerHidden";
    return c;
}

std::shared_ptr<eng::AnimatorController> countdownController() {
    auto c = std::make_shared<eng::AnimatorController>();
    c->name = "Countdown";
    c->addState("countdownIdle", 1.0f, true);
    c->addState("countdownSlideIn", kSlideInLength, false);
    c->addState("countdownGo", kGoLength, false);
    c->defaultState = "countdownIdle";
    return c;
}

std::shared_ptr<eng::AnimatorController> introCamController() {
    auto c = std::make_shared<eng::AnimatorController>();
    c->name = "IntroCam";
    c->addState("IntroCamIdle", 1.0f, true);
    c->addState("IntroCamFrogSelect", 1.0f, false);
    c->addState("IntroCamFrogDeselect", 1.0f, false);
    c->defaultState = "IntroCamIdle";
    return c;
}

// How the popping states look: the object's scale follows its animator. The lane controls
// grow from nothing with a small overshoot; the countdown label shrinks in from large, and
// "GO" swells as it fades.
class PopScale : public eng::Behaviour {
  public:
    const char* typeName() const override { return "PopScale"; }
    void start() override { update(); }
    void update() override {
        const std::string& s = animator->currentStateName(0);
        float u = glm::clamp(animator->normalizedTime(0), 0.0f, 1.0f);
        float k = 1.0f;
        if (s == "controllerHidden") {
            k = 0.0f;
        } else if (s == "controllerPopup") {
            // An ease-out with overshoot ("back" easing, 1.70158 the usual overshoot).
            constexpr float c1 = 1.70158f;
            float v = u - 1.0f;
            k = 1.0f + (c1 + 1.0f) * v * v * v + c1 * v * v;
        } else if (s == "countdownSlideIn") {
            k = 1.8f - 0.8f * (1.0f - (1.0f - u) * (1.0f - u));
        } else if (s == "countdownGo") {
            k = 1.0f + 0.6f * u;
        }
        gameObject()->setLocalScale(Vec3(k));
    }
    eng::Animator* animator = nullptr;
};

// The engine leaves a timeline's play-on-awake to the scene: the intro starts looping the menu
// as soon as the scene is up.
class TimelinePlayOnAwake : public eng::Behaviour {
  public:
    const char* typeName() const override { return "TimelinePlayOnAwake"; }
    void awake() override {
        if (timeline != nullptr && timeline->playOnAwake && !timeline->isPlaying())
            timeline->play();
    }
    eng::Timeline* timeline = nullptr;
};

// The desktop hint under a tutorial's message: a pale gold, apart from the message's white.
const eng::Color kHintColour{1.0f, 0.9f, 0.55f, 1.0f};

// The frame rate the desktop asks for.
constexpr int kDesktopFrameRate = 60;
// Pixels a canvas unit of the interface as laid out on a 1280x720 screen (720 / 1920), and the
// device table's scale factor for that screen.
constexpr float kLaidOutAt720 = 720.0f / 1920.0f;
constexpr float kTableScaleAt720 = 0.54f;

using ui::button;
using ui::label;
using ui::panel;
using ui::rect;
using ui::toggle;

}  // namespace

void buildIntroAndMenu(eng::Scene& s, SceneHubs& h) {
    MainControl& mc = *h.mainControl;
    FrogGameBegin& fgB = *h.frogGameBegin;
    Variable_Manager& vm = *h.varManager;
    SaveAndLoad& saveLoad = *h.saveLoad;
    GameObject& ui = *h.ui;
    GameObject* hubs = h.mainControl->gameObject()->parent();
    const Vec2 mid{0.5f, 0.5f};

    // ---------------------------------------------------------------- hubs and shared values
    auto& screenRes = s.create("ScreenResolutions", hubs).add<ScreenResolutions>();
    screenRes.languageDefault = ScreenResolutions::startupLanguage();
    screenRes.varManager = &vm;
    vm.screenRes = &screenRes;
    // The desktop asks for 60 frames a second.
    screenRes.targetFrameRate = kDesktopFrameRate;
    // The main interface's scaler. The device table's factors are relative: its 1280x720 row
    // keeps the size the interface was laid out at there (its height, 1920 units, on 720
    // pixels), and a row never makes it larger than fits the screen, so it only gives a taller
    // screen a smaller interface.
    screenRes.mainSclr = ui.getComponent<eng::CanvasScaler>();
    if (screenRes.mainSclr != nullptr) {
        screenRes.mainSclr->unitAtScaleOne = kLaidOutAt720 / kTableScaleAt720;
        screenRes.mainSclr->keepReferenceInside = true;
    }
    if (mc.mainCam != nullptr)
        screenRes.mainCam = mc.mainCam->getComponent<eng::Camera>();
    vm.saveLoad = &saveLoad;
    vm.mainControl = &mc;
    vm.vurazAttack = mc.mainVuraz != nullptr ? mc.mainVuraz->getComponent<VurazAttack>() : nullptr;
    vm.ppProfileMain = &runProfile();
    vm.ppProfileIntro = &introProfile();
    vm.ppUnderwater = &underwaterProfile();
    // The camera holder is the rig the river scroller moves; the run camera rides in it.
    vm.mainCamHolder = h.prMan->mainCam;
    vm.mainCam = mc.mainCam;
    mc.volm->profile = &introProfile();  // the game opens on the menu
    // Until a language is chosen before the first frame, the run controller holds English.
    mc.messages = vm.messsagesEng;
    vm.androidManager = &s.create("AndroidManager", hubs);
    vm.music = {mc.mainTheme, mc.fadeTheme};
    GameObject& sfx = s.create("SoundEffects", hubs);
    for (int i = 0; i < kSoundEffectSources; ++i) {
        vm.soundEffects.push_back(
            &s.create("Sfx_" + std::to_string(i), &sfx).add<eng::AudioSource>());
    }
    // The popup sound and the countdown's ticks play on the save hub's own source.
    if (saveLoad.gameObject()->getComponent<eng::AudioSource>() == nullptr) {
        saveLoad.gameObject()->add<eng::AudioSource>();
    }
    vm.GemsUI = saveLoad.totalGemsText->gameObject();
    if (GameObject* prompt = reached(h.deathPrompt.prompt, "death prompt", "panel"))
        vm.deathPrmptCnGrp = prompt->getComponent<eng::CanvasGroup>();

    // ---------------------------------------------------------------- the intro set
    GameObject& intro = s.create("Intro", h.world);
    GameObject& introCam = s.create("IntroCamera", &intro);
    screenRes.introCam = &introCam.add<eng::Camera>();
    auto& introCamData = introCam.add<eng::CameraData>();
    auto& introCamAnim = introCam.add<eng::Animator>();
    introCamAnim.setController(introCamController());
    const Vec3 camStart{2.2f, 1.1f, 2.4f};
    introCam.setLocalPosition(camStart);
    vm._introCamDefPos = camStart;
    vm._introCamDefEulAng = introCam.localEulerAngles();
    // Closer and lower, beside the frog: the view of the frog screen. On an upright screen the
    // camera looks further down, so the frog sits above the accessory page below it.
    vm.introCamFrogSelectPos = {0.9f, 0.5f, 1.3f};
    const bool tall = s.engine().services.screenWidth <= s.engine().services.screenHeight;
    vm.introCamFroSelectEuAng = {tall ? 20.0f : 12.0f, -145.0f, 0.0f};

    GameObject& vurazIntro = s.create("Vuraz_intro", &intro);
    auto& vurazAudio = vurazIntro.add<eng::AudioSource>();
    auto& vurazIntroAnim = vurazIntro.add<eng::Animator>();
    vurazIntroAnim.setController(introCrocController());
    vurazIntro.setActive(false);

    GameObject& tlObject = s.create("IntroTimeline", &intro);
    auto& timeline = tlObject.add<eng::Timeline>();
    tlObject.add<FunctionCalls>().varManager = &vm;
    tlObject.add<TimelinePlayOnAwake>().timeline = &timeline;
    IntroRig rig{&introCam,
                 &vurazIntro,
                 &vurazIntroAnim,
                 fgB.gameObject(),
                 &tlObject,
                 mc.mainCam->position(),
                 mc.mainCam->eulerAngles()};
    buildIntroTimeline(timeline, rig);

    // ---------------------------------------------------------------- lane controls
    GameObject* controls = mc.controlHolder;
    auto& controlsAnim = controls->add<eng::Animator>();
    controlsAnim.setController(controllerPopupController());
    controls->add<PopScale>().animator = &controlsAnim;
    // Not pressable in the menu: the countdown's end makes them usable.
    fgB.ResetButtonInteractive();

    // ---------------------------------------------------------------- main menu
    GameObject& menu = panel(s, &ui, "Menu", true);
    GameObject& logo = s.create("Logo", &menu);
    rect(logo, {0.5f, 1.0f}, {0.5f, 1.0f}, {0, -380}, {820, 360});
    logo.add<eng::Image>().sprite = "logo";
    auto& play = button(s, &menu, "Play", {0.5f, 0.0f}, {0, 520}, {360, 360}, "icon_play");
    auto& storeBtn = button(s, &menu, "Store", {0.5f, 0.0f}, {-330, 220}, {200, 200}, "icon_store");
    auto& frogsBtn = button(s, &menu, "Frogs", {0.5f, 0.0f}, {0, 220}, {200, 200}, "icon_frogs");
    auto& settingsBtn =
        button(s, &menu, "Settings", {0.5f, 0.0f}, {330, 220}, {200, 200}, "icon_settings");
    // The store's and the settings' builders make their buttons pressable.
    settingsBtn.interactable = false;
    vm.playBtn = &play;
    // The device table's play-control rows are left without a holder here: they would move the
    // play button alone into the menu's buttons beside it.
    vm.mainStoreButton = &storeBtn;
    vm.frogButton = &frogsBtn;
    vm.settingsButton = &settingsBtn;
    FunctionCalls& menuCalls = menu.add<FunctionCalls>();
    menuCalls.varManager = &vm;
    // The menu slides away on its own (menus_content.cpp) while the intro goes on.
    play.onClick.push_back([&menuCalls, &timeline] { menuCalls.ResumeIntro(&timeline); });

    // Bottom right, clear of the gem and fly totals in the top corner.
    auto& skip = button(s, &ui, "SkipIntro", {1.0f, 0.0f}, {-190, 130}, {280, 120}, "button");
    skip.gameObject()->setActive(false);
    // It says what it does, in the game's language, with the fast-forward sign.
    auto& skipCaptions = skip.gameObject()->add<InterfaceCaptions>();
    skipCaptions.varManager = &vm;
    skipCaptions.add(label(s, skip.gameObject(), "Text", "", mid, {0, 0}, {260, 110}, 52),
                     "SKIP \u25B6\u25B6", "\u8DF3\u8FC7 \u25B6\u25B6");
    FunctionCalls& skipCalls = skip.gameObject()->add<FunctionCalls>();
    skipCalls.varManager = &vm;
    skip.onClick.push_back([&skipCalls, &fgB, &timeline] {
        skipCalls.SkipIntro(&timeline);
        fgB.SkipIntro();
    });
    vm.skipIntroButton = skip.gameObject();

    // ---------------------------------------------------------------- countdown
    GameObject& countdown = panel(s, &ui, "Countdown", false);
    auto& count = label(s, &countdown, "Count", "0", mid, {0, 200}, {700, 360}, 260);
    auto& countAnim = count.gameObject()->add<eng::Animator>();
    countAnim.setController(countdownController());
    count.gameObject()->add<PopScale>().animator = &countAnim;

    // ---------------------------------------------------------------- tutorial popup
    GameObject& popup = panel(s, &ui, "Popup", false);
    // The run waits behind the popup, dimmed: what is on the screen under it (the best score,
    // the totals) is not read through it, and a press beside the card presses nothing.
    GameObject& backdrop = s.create("Backdrop", &popup);
    rect(backdrop, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    backdrop.add<eng::Image>().color = kPopupBackdrop;
    backdrop.add<eng::Button>();
    GameObject& card = s.create("Card", &popup);
    // Tall enough for the video, a message of three lines in either language, the desktop hint
    // and the continue button, each in its own band, so nothing overlaps at any screen size.
    rect(card, mid, mid, {0, 0}, {920, 1340});
    card.add<eng::Image>().sprite = "panel";
    auto& title = label(s, &card, "Title", "", {0.5f, 1.0f}, {0, -100}, {840, 110}, 72);
    GameObject& video = s.create("Video", &card);
    rect(video, mid, mid, {0, 220}, {760, 500});
    video.add<eng::Image>().sprite = "video";
    auto& vp = video.add<eng::VideoPlayer>();
    vp.enabled = false;
    auto& message = label(s, &card, "Message", "", mid, {0, -130}, {820, 200}, 46);
    auto& hints = popup.add<TutorialHints>();
    hints.mainControl = &mc;
    hints.varManager = &vm;
    hints.hint = &label(s, &card, "Hint", "", mid, {0, -290}, {820, 110}, 38);
    hints.hint->color = kHintColour;
    auto& cont = button(s, &card, "Continue", {0.5f, 0.0f}, {0, 130}, {480, 150}, "button");
    auto& contText = label(s, cont.gameObject(), "Text", "", mid, {0, 0}, {460, 130}, 56);
    cont.onClick.push_back([&popup, &fgB, &count] {
        popup.setActive(false);
        fgB.CountDownIntr(&count);
    });
    mc.buttonPopup = &popup;
    mc.mainTitle = &title;
    mc.mainMessage = &message;
    mc.continueMessage = &contText;
    for (const eng::VideoClip& c : tutorialClips()) saveLoad.videoClps.push_back(&c);

    // ---------------------------------------------------------------- the hub of the start
    fgB.intro = &intro;
    fgB.maincamHolder = mc.mainCam;  // the rig keeps its triggers running; only the camera waits
    fgB.mainCam = mc.mainCam;
    fgB.liliesScore = mc.lilyScore->gameObject();
    fgB.liliesScore->setActive(false);
    fgB.skipIntro = skip.gameObject();
    fgB.controlHolder = controls;
    fgB.prMan = h.prMan;
    fgB.saveLoad = &saveLoad;
    fgB.vP = &vp;
    fgB.introPD = &timeline;
    fgB.cntDwnTxtMain = &count;
    fgB.vurazAudio = &vurazAudio;
    fgB.anim = &controlsAnim;
    saveLoad.introCamData = &introCamData;
    fgB.varManager = &vm;
    h.intro = {&intro, &introCam, &timeline, &menu};
}

}  // namespace lily::content
