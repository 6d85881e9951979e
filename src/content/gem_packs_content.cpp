#include "content/gem_packs_content.h"

#include <array>
#include <string>

#include "content/ui_builders.h"
#include "persist/china_ads_script.h"
#include "persist/gems_time_script.h"
#include "persist/house_ad.h"
#include "persist/save_and_load.h"
#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/log.h"
#include "platform/media.h"
#include "platform/scene.h"
#include "run/function_calls.h"
#include "startup/screen_resolutions.h"
#include "startup/variable_manager.h"

namespace lily::content {

using eng::GameObject;
using eng::Vec2;
using ui::button;
using ui::label;
using ui::panel;
using ui::rect;

namespace {

const Vec2 kMid{0.5f, 0.5f};
// The packs sit two by two; each button is a square a thumb finds easily.
constexpr float kPackSize = 360.0f;
constexpr float kPackSpacing = 400.0f;
const eng::Color kLockShade{0.05f, 0.07f, 0.1f, 0.9f};
const eng::Color kBadgeRed{0.86f, 0.2f, 0.2f, 1.0f};

const eng::VideoClip& houseAdClip() {
    static const eng::VideoClip clip{"house_ad", kHouseAdSeconds};
    return clip;
}

bool chinese(const Variable_Manager* vm) {
    return vm != nullptr && vm->screenRes != nullptr &&
           vm->screenRes->languageDefault == ScreenResolutions::kChinese;
}

// The wait of each pack in hours, the way the clock counts it.
std::string waitText(std::size_t pack, bool zh) {
    const std::int64_t days = GemsTimeScript::kPackWaitDays[pack];
    return std::to_string(days) + (zh ? " 天" : (days == 1 ? " DAY" : " DAYS"));
}

// A small red badge with a word on it.
GameObject& badge(eng::Scene& s, GameObject* parent, const char* name, Vec2 anchor, Vec2 pos,
                  Vec2 size, const char* text, float fontSize) {
    GameObject& o = s.create(name, parent);
    rect(o, anchor, anchor, pos, size);
    auto& img = o.add<eng::Image>();
    img.sprite = "badge";
    img.color = kBadgeRed;
    label(s, &o, "Text", text, kMid, {0, 0}, size, fontSize);
    return o;
}

// The cross on a close control, so it reads as one on any backdrop.
void closeMark(eng::Scene& s, eng::Button& b) {
    eng::Text& t = label(s, b.gameObject(), "Mark", "\u00d7", kMid, {0, 0}, {140, 140}, 110);
    t.color = {0.1f, 0.1f, 0.12f, 1.0f};
}

}  // namespace

void buildGemPackPanels(eng::Scene& s, GameObject& parent, GemsTimeScript& timer) {
    GameObject& packs = s.create("GemPacks", &parent);
    rect(packs, kMid, kMid, {0, -60}, {2 * kPackSpacing, 2 * kPackSpacing});
    auto* view = parent.getComponent<GemPageView>();
    for (std::size_t i = 0; i < GemsTimeScript::kPacks; ++i) {
        const float x = (i % 2 == 0 ? -0.5f : 0.5f) * kPackSpacing;
        const float y = (i < 2 ? 0.5f : -0.5f) * kPackSpacing;
        const std::string name = "Pack" + std::to_string(i + 1);
        auto& b = button(s, &packs, name.c_str(), kMid, {x, y}, {kPackSize, kPackSize}, "button");
        GameObject& icon = s.create("Gem", b.gameObject());
        rect(icon, kMid, kMid, {0, 40}, {110, 110});
        icon.add<eng::Image>().sprite = "icon_gem";
        label(s, b.gameObject(), "Amount", "+" + std::to_string(GemsTimeScript::kPackGems[i]), kMid,
              {0, -40}, {300, 80}, 64);
        eng::Text& wait =
            label(s, b.gameObject(), "Wait", waitText(i, false), kMid, {0, -120}, {300, 60}, 40);
        GameObject& video = s.create("Video", b.gameObject());
        rect(video, {1, 1}, {1, 1}, {-50, -110}, {70, 70});
        video.add<eng::Image>().sprite = "icon_video";
        // The lock badge runs across the top of the button while the pack waits; the amount
        // and the wait stay readable under it.
        GameObject& lock = s.create("Lock", b.gameObject());
        rect(lock, {0.5f, 1.0f}, {0.5f, 1.0f}, {0, -36}, {kPackSize - 24, 60});
        auto& shade = lock.add<eng::Image>();
        shade.sprite = "lock";
        shade.color = kLockShade;
        eng::Text& lockText = label(s, &lock, "Text", "LOCKED", kMid, {0, 0}, {320, 56}, 36);
        // Each button passes its own pack number, as the scene binds them.
        const auto pack = static_cast<std::int32_t>(i + 1);
        b.onClick.push_back([&timer, pack] { timer.CompareTime(pack); });
        b.interactable = false;  // locked until a check says otherwise
        timer.gems_btns[i] = &b;
        timer.lock_icons[i] = &lock;
        if (view != nullptr) {
            view->lockCaptions.push_back(&lockText);
            view->waitCaptions.push_back(&wait);
        }
    }
    GameObject& offline =
        badge(s, &parent, "NoInternet", kMid, {0, -500}, {560, 90}, "NO INTERNET", 44);
    offline.setActive(false);  // until a check fails
    timer.noInternetIcon = &offline;
    if (view != nullptr)
        view->offline = offline.find("Text")->getComponent<eng::Text>();
}

void buildGemPacks(eng::Scene& s, const SceneHubs& h) {
    SaveAndLoad& sl = *h.saveLoad;
    Variable_Manager& vm = *h.varManager;

    // The hubs: the timer, and the video service's bridge object with its listener.
    GameObject& timerObject = s.create("GemsTime");
    auto& timer = timerObject.add<GemsTimeScript>();
    sl.gemtimeScr = &timer;
    timer.saveload = &sl;
    GameObject& bridge = s.create("KestrovaDemo");
    auto& ads = bridge.add<ChinaAdsScript>();
    timer.kestrovaDemo = &bridge;
    timer.chAds = &ads;
    ads.vm = &vm;
    ads.gemsTimeScript = &timer;

    // The gem page. The store has no page for gems yet, so the main menu's store button opens
    // this one.
    GameObject& page = panel(s, h.ui, "GemPage", false);
    page.add<eng::Image>().sprite = "panel";
    auto& view = page.add<GemPageView>();
    view.varManager = &vm;
    view.title = &label(s, &page, "Title", "FREE GEMS", {0.5f, 1.0f}, {0, -200}, {800, 120}, 80);
    auto& close = button(s, &page, "Close", {1.0f, 1.0f}, {-110, -110}, {140, 140}, "icon_close");
    closeMark(s, close);
    close.onClick.push_back([&page] { page.setActive(false); });
    GameObject& total = s.create("Total", &page);
    rect(total, {0.0f, 1.0f}, {0.0f, 1.0f}, {190, -110}, {300, 100});
    GameObject& totalIcon = s.create("Gem", &total);
    rect(totalIcon, {0.0f, 0.5f}, {0.0f, 0.5f}, {45, 0}, {80, 80});
    totalIcon.add<eng::Image>().sprite = "icon_gem";
    view.gemsTotal = sl.totalGemsText;
    view.gemsShown = &label(s, &total, "Amount", "0", {0.0f, 0.5f}, {170, 0}, {180, 90}, 60);
    buildGemPackPanels(s, page, timer);
    if (vm.mainStoreButton != nullptr) {
        vm.mainStoreButton->interactable = true;
        vm.mainStoreButton->onClick.push_back([&page] { page.setActive(true); });
        // The notification badge sits on the store button, where the menu shows it.
        GameObject& notice = badge(s, vm.mainStoreButton->gameObject(), "Notification",
                                   {1.0f, 1.0f}, {-20, -20}, {70, 70}, "!", 48);
        notice.setActive(false);  // until a check finds a pack to claim
        timer.notificationIcon = &notice;
    }

    // The death prompt's video revive: live, through the bridge object.
    if (GameObject* videoBtn = s.find("UI/DeathPrompt/ReviveVideo")) {
        auto* b = videoBtn->getComponent<eng::Button>();
        ads.fnCalls = videoBtn->getComponent<FunctionCalls>();
        ads.myButton = b;
        if (b != nullptr) {
            b->interactable = true;
            b->onClick.push_back([&ads] { ads.RequestReviveVideo(); });
        }
    } else {
        LOG_ERROR("gem packs: the death prompt has no ReviveVideo control; no video revive");
    }
    if (GameObject* prompt = s.find("UI/DeathPrompt"))
        ads.deathPromptAnim = prompt->getComponent<eng::Animator>();
    if (GameObject* restart = s.find("UI/DeathPrompt/Restart"))
        ads.startOverButton = restart->getComponent<eng::Button>();

    // The house ad covers everything, so it is the interface's last child.
    buildHouseAd(s, *h.ui);
}

HouseAd& buildHouseAd(eng::Scene& s, GameObject& parent) {
    GameObject& ad = panel(s, &parent, "HouseAd", true);
    auto& cover = ad.add<eng::Image>();
    cover.sprite = "panel";
    cover.color = {0.0f, 0.0f, 0.0f, 1.0f};
    // The cover takes every press that misses the close control, so nothing under the video
    // (the death prompt's buttons) can be pressed through it.
    ad.add<eng::Button>();
    auto& adGroup = ad.add<eng::CanvasGroup>();
    adGroup.alpha = 0.0f;
    adGroup.blocksRaycasts = false;
    GameObject& clipObject = s.create("Clip", &ad);
    rect(clipObject, kMid, kMid, {0, 80}, {960, 1280});
    clipObject.add<eng::Image>().sprite = "video";
    auto& player = clipObject.add<eng::VideoPlayer>();
    player.clip = &houseAdClip();
    player.isLooping = false;
    auto& presenter = ad.add<HouseAd>();
    presenter.group = &adGroup;
    presenter.player = &player;
    presenter.countdown =
        &label(s, &ad, "Countdown", "", {0.0f, 1.0f}, {140, -120}, {200, 120}, 80);
    presenter.closeButton =
        &button(s, &ad, "Close", {1.0f, 1.0f}, {-110, -110}, {140, 140}, "icon_close");
    closeMark(s, *presenter.closeButton);
    return presenter;
}

void GemPageView::onEnable() {
    const bool zh = chinese(varManager);
    if (title != nullptr)
        title->setText(zh ? "免费宝石" : "FREE GEMS");
    if (offline != nullptr)
        offline->setText(zh ? "无网络连接" : "NO INTERNET");
    for (eng::Text* t : lockCaptions) t->setText(zh ? "未解锁" : "LOCKED");
    for (std::size_t i = 0; i < waitCaptions.size(); ++i) waitCaptions[i]->setText(waitText(i, zh));
}

void GemPageView::update() {
    if (gemsTotal != nullptr && gemsShown != nullptr && gemsShown->text != gemsTotal->text)
        gemsShown->setText(gemsTotal->text);
}

void GemPageView::describe(eng::FieldTable& t) {
    t.addRef("varManager", varManager);
    t.addRef("title", title);
    t.addRef("offline", offline);
    t.addRefs("lockCaptions", lockCaptions);
    t.addRefs("waitCaptions", waitCaptions);
    t.addRef("gemsTotal", gemsTotal);
    t.addRef("gemsShown", gemsShown);
}

}  // namespace lily::content
