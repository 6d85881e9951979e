// The privacy page: what the game keeps and what it sends, in both languages, with the button
// that accepts the terms. A first start opens it once the loading overlay has gone; the
// settings' privacy button opens it again at any time, to read (and, until accepted, to accept).
#include <string>

#include "content/main_scene.h"
#include "content/main_scene_sections.h"
#include "content/menus_content.h"
#include "content/ui_builders.h"
#include "persist/gems_time_script.h"
#include "persist/save_and_load.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "startup/screen_resolutions.h"
#include "startup/variable_manager.h"

namespace lily::content {

using eng::GameObject;
using eng::Vec2;

namespace {

const Vec2 kMid{0.5f, 0.5f};
const Vec2 kCardSize{1000.0f, 1560.0f};
const eng::Color kDim{0.02f, 0.05f, 0.08f, 0.75f};
const eng::Color kCard{0.08f, 0.14f, 0.22f, 1.0f};

// The page's words. %s is the time source the request goes to.
constexpr const char* kTitleEn = "Privacy";
constexpr const char* kTitleZh = "隐私政策";
constexpr const char* kKeepsEn =
    "What Lilyhop keeps: your progress (best score, flies, gems, frogs, accessories and "
    "settings), on this device only. None of it is sent anywhere.";
constexpr const char* kKeepsZh =
    "Lilyhop 保存的内容：你的进度（最高分、苍蝇、宝石、青蛙、配饰和设置），只保存在本设备上，"
    "不会发送到任何地方。";
constexpr const char* kSendsEn =
    "What Lilyhop sends: once you accept, one request for the time, to %s, at each start and "
    "after each gem pack you claim, so the free gem packs open on time. It carries nothing of "
    "yours: no name, no progress, no identifier. Switch \"Online time check\" off in the "
    "settings and nothing is sent at all; the gem packs then stay locked.";
constexpr const char* kSendsZh =
    "Lilyhop 发送的内容：你接受后，每次启动和每次领取宝石礼包后，向 %s 发送一次时间请求，"
    "以便免费宝石礼包按时开启。请求不含任何你的信息：没有名字、没有进度、没有标识。"
    "在设置中关闭“联网校时”后将不发送任何内容，宝石礼包则保持锁定。";
constexpr const char* kNoAdsEn = "No advertising network, no analytics.";
constexpr const char* kNoAdsZh = "没有广告网络，没有统计分析。";

// The time source as the page names it: its host (the address's part between "//" and the
// next "/", ":" or "?").
std::string timeSourceHost() {
    const std::string& url = GemsTimeScript::timeSource;
    std::size_t start = url.find("//");
    start = start == std::string::npos ? 0 : start + 2;
    const std::size_t end = url.find_first_of("/:?#", start);
    return url.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string withHost(const char* pattern) {
    std::string out(pattern);
    const std::size_t at = out.find("%s");
    if (at != std::string::npos)
        out.replace(at, 2, timeSourceHost());
    return out;
}

// The captions keep pointers to their texts, so the texts naming the time source live here;
// one scene exists at a time, and the old one is gone before the next is built.
std::string gSendsEn;
std::string gSendsZh;

}  // namespace

void buildPrivacyPage(eng::Scene& s, const SceneHubs& h) {
    Variable_Manager& vm = *h.varManager;
    SaveAndLoad& sl = *h.saveLoad;
    auto localised = [&s, &h](GameObject* parent, const char* name, const char* en, const char* zh,
                              Vec2 anchor, Vec2 pos, Vec2 size, float fontSize) -> eng::Text& {
        return localisedLabel(s, h, parent, name, en, zh, anchor, pos, size, fontSize);
    };
    gSendsEn = withHost(kSendsEn);
    gSendsZh = withHost(kSendsZh);

    GameObject& page = ui::panel(s, h.ui, "PrivacyPage", false);
    page.add<eng::Image>().color = kDim;
    page.add<eng::Button>();  // the dimmed backdrop takes the presses that miss the card
    GameObject& card = s.create("Card", &page);
    ui::rect(card, kMid, kMid, {0, 0}, kCardSize);
    card.add<eng::Image>().color = kCard;
    localised(&card, "Title", kTitleEn, kTitleZh, {0.5f, 1.0f}, {0, -100}, {800, 120}, 80);
    localised(&card, "Keeps", kKeepsEn, kKeepsZh, {0.5f, 1.0f}, {0, -330}, {860, 300}, 44);
    localised(&card, "Sends", gSendsEn.c_str(), gSendsZh.c_str(), {0.5f, 1.0f}, {0, -760},
              {860, 520}, 44);
    localised(&card, "NoAds", kNoAdsEn, kNoAdsZh, {0.5f, 1.0f}, {0, -1090}, {860, 100}, 44);

    eng::Button& accept =
        ui::button(s, &card, "Accept", {0.5f, 0.0f}, {0, 150}, {520, 150}, "button");
    localised(accept.gameObject(), "Text", "Accept", "接受", kMid, {0, 0}, {520, 150}, 62);
    eng::Button& close =
        ui::button(s, &card, "Close", {0.5f, 0.0f}, {0, 150}, {520, 150}, "button");
    localised(close.gameObject(), "Text", "Close", "关闭", kMid, {0, 0}, {520, 150}, 62);

    // The accept button while the terms are not accepted, the close button afterwards.
    GameObject* pagePtr = &page;
    GameObject* acceptObject = accept.gameObject();
    GameObject* closeObject = close.gameObject();
    SaveAndLoad* slPtr = &sl;
    auto show = [pagePtr, acceptObject, closeObject, slPtr] {
        const bool accepted = slPtr->hasAcceptedTerms();
        acceptObject->setActive(!accepted);
        closeObject->setActive(accepted);
        pagePtr->setActive(true);
    };
    accept.onClick.push_back([pagePtr, slPtr] {
        pagePtr->setActive(false);
        slPtr->HasAcceptedPrivacy();
    });
    close.onClick.push_back([pagePtr] { pagePtr->setActive(false); });
    if (vm.privacyButton != nullptr) {
        vm.privacyButton->onClick.push_back(show);
    } else {
        LOG_ERROR("privacy page: the settings have no privacy button; the page cannot be opened");
    }
}

}  // namespace lily::content
