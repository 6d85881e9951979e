#include "content/gem_packs_content.h"

#include <array>
#include <string>

#include "content/clip_paintings.h"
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

const eng::VideoClip& houseAdClip() {
    static const eng::VideoClip clip{"house_ad", kHouseAdSeconds, paintHouseAd};
    return clip;
}

// The cross on a close control, so it reads as one on any backdrop.
void closeMark(eng::Scene& s, eng::Button& b) {
    eng::Text& t = label(s, b.gameObject(), "Mark", "\u00d7", kMid, {0, 0}, {140, 140}, 110);
    t.color = {0.1f, 0.1f, 0.12f, 1.0f};
}

}  // namespace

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

    // The store's gem page holds the four packs, their lock badges, the notification badge and
    // the no-internet badge; the timer drives them and each pack button asks for its video.
    if (GameObject* page = reached(h.store.gemPage, "store", "gem page")) {
        for (std::size_t i = 0; i < GemsTimeScript::kPacks; ++i) {
            const std::string name = "GemPack_" + std::to_string(i + 1);
            GameObject* pack = page->find(name);
            auto* b = pack != nullptr ? pack->getComponent<eng::Button>() : nullptr;
            if (b == nullptr) {
                LOG_ERROR("gem packs: the gem page has no %s; that pack cannot be claimed",
                          name.c_str());
                continue;
            }
            // Each button passes its own pack number, as the scene binds them.
            const auto packNumber = static_cast<std::int32_t>(i + 1);
            b->onClick.push_back([&timer, packNumber] { timer.CompareTime(packNumber); });
            b->interactable = false;  // locked until a check says otherwise
            timer.gems_btns[i] = b;
            timer.lock_icons[i] = pack->find("Lock");
        }
        timer.notificationIcon = page->find("NotificationIcon");
        timer.noInternetIcon = page->find("NoInternetIcon");
        timer.termsPendingIcon = page->find("TermsPendingIcon");
        timer.timeCheckOffIcon = page->find("TimeCheckOffIcon");
    }

    // The death prompt's video revive: live, through the bridge object.
    if (GameObject* videoBtn = reached(h.deathPrompt.reviveVideo, "death prompt", "video revive")) {
        auto* b = videoBtn->getComponent<eng::Button>();
        ads.fnCalls = videoBtn->getComponent<FunctionCalls>();
        ads.myButton = b;
        if (b != nullptr) {
            b->interactable = true;
            b->onClick.push_back([&ads] { ads.RequestReviveVideo(); });
        }
    }
    if (GameObject* prompt = reached(h.deathPrompt.prompt, "death prompt", "panel"))
        ads.deathPromptAnim = prompt->getComponent<eng::Animator>();
    if (GameObject* restart = reached(h.deathPrompt.restart, "death prompt", "restart"))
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

}  // namespace lily::content
