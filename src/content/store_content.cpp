#include "content/store_content.h"

#include <string>

#include "content/frog_turntable.h"
#include "content/main_scene_sections.h"
#include "content/store_panels.h"
#include "content/store_view.h"
#include "content/ui_builders.h"
#include "persist/save_and_load.h"
#include "platform/animator.h"
#include "platform/scene.h"
#include "platform/timeline.h"
#include "run/function_calls.h"
#include "run/main_control.h"
#include "startup/screen_resolutions.h"
#include "startup/variable_manager.h"

namespace lily::content {

using eng::GameObject;
using eng::Vec2;

namespace {

constexpr int kSlots = kStoreSlots;
// The icons: each accessory's main colour and each skin's body colour, as swatches.
constexpr const char* kAccessoryIcons[kSlots] = {"#9fe6ff", "#ff3a6a", "#ff8a1a", "#2a6aff",
                                                 "#d8dde6", "#ff6a2a", "#55555f", "#d8a020",
                                                 "#e0203a", "#f0c030", "#ffcf2a", "#b0182a"};
constexpr const char* kSkinIcons[kSlots] = {"#5cc93a", "#e0433a", "#3a8ee8", "#2fbf9a",
                                            "#ffd22e", "#2c2c38", "#8ad63a", "#d8362f",
                                            "#1f9a4a", "#7a9a3a", "#3a5ad0", "#9a6a3a"};
// Days each free gem pack waits and the gems it pays (the gem-pack timer makes them work).
constexpr int kPackDays[4] = {1, 3, 5, 7};
constexpr int kPackGems[4] = {5, 10, 20, 50};

// The purchase prompts: as wide as an upright phone allows, the message in up to three lines.
const Vec2 kPromptSize{1060, 680};
const Vec2 kPromptTextSize{980, 170};

// Where the accessory page sits and how its rows are spaced.
struct PageLayout {
    Vec2 anchor, pos, size;
    float accessoryY, skinsCaptionY, skinY;
};
const PageLayout kWidePage{{1.0f, 0.5f}, {-800, -80}, {1100, 1160}, 240, -40, -250};
const PageLayout kTallPage{{0.5f, 0.0f}, {0, 470}, {1100, 900}, 200, -50, -220};

// An upright screen lays the frog screen out narrower (the canvas is scaled to its width).
bool tallScreen(const eng::Scene& s) {
    return s.engine().services.screenWidth <= s.engine().services.screenHeight;
}

// What a screen takes the place of steps aside (hidden, taking no presses) while the screen
// shows: the in-run display's totals and best score under the frog screen's name panel (the
// frog screen shows its own totals), the accessories button under the page it opens on an
// upright screen.
class StepAside : public eng::Behaviour {
  public:
    const char* typeName() const override { return "StepAside"; }
    void update() override {
        if (screen == nullptr || aside == nullptr)
            return;
        const bool showing = screen->alpha > 0.0f;
        if (showing == stepped_)
            return;
        stepped_ = showing;
        aside->alpha = showing ? 0.0f : 1.0f;
    }
    eng::CanvasGroup* screen = nullptr;  // the screen that shows
    eng::CanvasGroup* aside = nullptr;   // what steps aside

  private:
    bool stepped_ = false;
};

// The canvas group of `o`, added when it has none.
eng::CanvasGroup& groupOf(GameObject& o) {
    auto* g = o.getComponent<eng::CanvasGroup>();
    return g != nullptr ? *g : o.add<eng::CanvasGroup>();
}

// Null goes in and null comes out, both for a missing object and for one without a text.
eng::Text* labelOf(GameObject* o) {
    return o != nullptr ? o->getComponent<eng::Text>() : nullptr;
}

// The gem page: four free packs, locked until the gem-pack timer makes them work, and the
// badges that say why.
void buildGemPage(eng::Scene& s, StoreView& view, GameObject& gemPage) {
    InterfaceCaptions& captions = *view.captions;
    captions.add(caption(s, &gemPage, "Caption", {0.5f, 1.0f}, {0, -360}, {900, 80}, 44),
                 "Free gem packs: watch a video to claim", "免费宝石包: 观看视频领取");
    for (int i = 0; i < 4; ++i) {
        const float x = (i % 2 == 0) ? -220.0f : 220.0f;
        const float y = (i < 2) ? 180.0f : -220.0f;
        const std::string n = "GemPack_" + std::to_string(i + 1);
        eng::Button& pack = ui::button(s, &gemPage, n.c_str(), kMid, {x, y}, {380, 340}, "button");
        pack.interactable = false;
        GameObject& icon = s.create("Icon", pack.gameObject());
        ui::rect(icon, kMid, kMid, {0, 60}, {120, 120});
        icon.add<eng::Image>().sprite = "icon_gem";
        ui::label(s, pack.gameObject(), "Gems", "+" + std::to_string(kPackGems[i]), kMid, {0, -50},
                  {340, 80}, 60);
        eng::Text& wait = caption(s, pack.gameObject(), "Wait", kMid, {0, -120}, {340, 60}, 36);
        static const char* const kDaysEn[4] = {"every day", "every 3 days", "every 5 days",
                                               "every 7 days"};
        static const char* const kDaysZh[4] = {"每天", "每3天", "每5天", "每7天"};
        captions.add(wait, kDaysEn[i], kDaysZh[i]);
        (void)kPackDays;
        GameObject& lock = s.create("Lock", pack.gameObject());
        ui::rect(lock, {1.0f, 1.0f}, {1.0f, 1.0f}, {-50, -50}, {80, 80});
        auto& lockImg = lock.add<eng::Image>();
        lockImg.sprite = "icon_lock";
        lockImg.color = kGold;
    }
    GameObject& packBadge = s.create("NotificationIcon", &gemPage);
    ui::rect(packBadge, {0.5f, 1.0f}, {0.5f, 1.0f}, {420, -300}, {50, 50});
    packBadge.add<eng::Image>().color = kBadge;
    packBadge.setActive(false);
    GameObject& noNet = s.create("NoInternetIcon", &gemPage);
    ui::rect(noNet, {0.5f, 0.0f}, {0.5f, 0.0f}, {0, 260}, {800, 70});
    captions.add(caption(s, &noNet, "Text", kMid, {0, 0}, {800, 70}, 40), "No internet connection",
                 "没有网络连接");
    noNet.setActive(false);
    // Why the packs stay locked when no time check is made at all.
    struct Notice {
        const char* name;
        const char* english;
        const char* chinese;
    };
    const Notice notices[] = {
        {"TermsPendingIcon", "The packs open once the privacy terms are accepted",
         "接受隐私条款后礼包才会开启"},
        {"TimeCheckOffIcon", "Online time check is off in the settings: the packs stay locked",
         "设置中已关闭联网校时：礼包保持锁定"}};
    for (const Notice& n : notices) {
        GameObject& o = s.create(n.name, &gemPage);
        ui::rect(o, {0.5f, 0.0f}, {0.5f, 0.0f}, {0, 260}, {1100, 70});
        captions.add(caption(s, &o, "Text", kMid, {0, 0}, {1100, 70}, 40), n.english, n.chinese);
        o.setActive(false);
    }
}

// The fly page: four offers, gems for flies, and the prompt that confirms one.
AnimatedPanel buildFlyPage(eng::Scene& s, const SceneHubs& h, StoreView& view, GameObject& store,
                           GameObject& flyPage) {
    Variable_Manager& vm = *h.varManager;
    SaveAndLoad& sl = *h.saveLoad;
    FunctionCalls& fn = *h.fnCalls;
    InterfaceCaptions& captions = *view.captions;
    captions.add(caption(s, &flyPage, "Caption", {0.5f, 1.0f}, {0, -360}, {900, 80}, 44),
                 "Trade gems for flies", "用宝石换苍蝇");
    // The fly total, as shown in the store.
    sl.fliesUI_2 = &ui::label(s, &flyPage, "Flies", "0", {0.5f, 1.0f}, {0, -440}, {600, 70}, 52);
    sl.fliesUI_2->color = kGold;
    AnimatedPanel storePrompt =
        animatedPanel(s, &vm, &store, "StorePrompt", kMid, {0, 0}, kPromptSize, true, Modal::Yes);
    for (std::size_t i = 0; i < kFlyOfferGems.size(); ++i) {
        const float y = 140.0f - 190.0f * static_cast<float>(i);
        const std::int32_t gems = kFlyOfferGems[i];
        const std::string n = "Offer_" + std::to_string(gems);
        eng::Button& offer = ui::button(s, &flyPage, n.c_str(), kMid, {0, y}, {820, 160}, "button");
        GameObject& flyIcon = s.create("FlyIcon", offer.gameObject());
        ui::rect(flyIcon, kMid, kMid, {-330, 0}, {90, 90});
        flyIcon.add<eng::Image>().sprite = "icon_fly";
        ui::label(s, offer.gameObject(), "Flies", std::to_string(kFlyOfferFlies[i]), kMid,
                  {-140, 0}, {260, 100}, 64);
        GameObject& gemIcon = s.create("GemIcon", offer.gameObject());
        ui::rect(gemIcon, kMid, kMid, {150, 0}, {80, 80});
        gemIcon.add<eng::Image>().sprite = "icon_gem";
        eng::Text& price = ui::label(s, offer.gameObject(), "Gems", std::to_string(gems), kMid,
                                     {290, 0}, {200, 100}, 60);
        price.color = kGold;
        offer.onClick.push_back([&fn, gems, a = storePrompt.anim] {
            fn.PurchaseFliesWithGems(gems);
            panelIn(a);
        });
    }
    // The store prompt: the offer's text, confirm and close.
    eng::Text& storeMessage =
        caption(s, storePrompt.object, "Message", {0.5f, 1.0f}, {0, -170}, kPromptTextSize, 48);
    vm.storeMessagePrompt = storeMessage.gameObject();
    eng::Button& storeConfirm = ui::button(s, storePrompt.object, "Confirm", {0.5f, 0.0f},
                                           {-250, 130}, {400, 140}, "button");
    captions.add(caption(s, storeConfirm.gameObject(), "Text", kMid, {0, 0}, {380, 120}, 56), "YES",
                 "确定");
    eng::Button& storeClose =
        ui::button(s, storePrompt.object, "Close", {0.5f, 0.0f}, {250, 130}, {400, 140}, "button");
    captions.add(caption(s, storeClose.gameObject(), "Text", kMid, {0, 0}, {380, 120}, 56), "NO",
                 "取消");
    storeConfirm.onClick.push_back([&fn, a = storePrompt.anim] {
        fn.PromptBuyButton();
        panelOut(a);
    });
    storeClose.onClick.push_back([a = storePrompt.anim] { panelOut(a); });
    return storePrompt;
}

}  // namespace

void buildStore(eng::Scene& s, SceneHubs& h) {
    Variable_Manager& vm = *h.varManager;
    GameObject& ui = *h.ui;

    vm.frogsCost = kFrogsCost;
    vm.frogAccessoryCost = kFrogAccessoryCost;
    vm.frogTextureCost = kFrogTextureCost;

    GameObject& viewHolder = s.create("StoreView", &ui);
    auto& view = viewHolder.add<StoreView>();
    view.varManager = &vm;
    view.captions = &viewHolder.add<InterfaceCaptions>();
    view.captions->varManager = &vm;
    InterfaceCaptions& captions = *view.captions;

    // Modal: it also opens over the death prompt, whose buttons must not be pressed through it.
    AnimatedPanel store =
        animatedPanel(s, &vm, &ui, "Store", kMid, {0, -40}, {1000, 1560}, true, Modal::Yes);
    vm.storePopup = store.group;
    captions.add(caption(s, store.object, "Title", {0.5f, 1.0f}, {0, -90}, {700, 110}, 80), "STORE",
                 "商店");
    vm.storeBackBtn =
        &ui::button(s, store.object, "Back", {0.0f, 1.0f}, {100, -90}, {130, 130}, "button");
    captions.add(caption(s, vm.storeBackBtn->gameObject(), "Sign", kMid, {0, 0}, {130, 130}, 70),
                 "\u2190", "\u2190");
    vm.backBtn =
        &ui::button(s, store.object, "BackToFrogs", {0.0f, 1.0f}, {100, -90}, {130, 130}, "button");
    captions.add(caption(s, vm.backBtn->gameObject(), "Sign", kMid, {0, 0}, {130, 130}, 70),
                 "\u2190", "\u2190");
    vm.backBtn->gameObject()->setActive(false);
    vm.storeBtnExit =
        &ui::button(s, store.object, "Exit", {1.0f, 1.0f}, {-100, -90}, {130, 130}, "button");
    captions.add(caption(s, vm.storeBtnExit->gameObject(), "Sign", kMid, {0, 0}, {130, 130}, 70),
                 "X", "X");
    // The store's way to the frogs.
    eng::Button& toFrogs =
        ui::button(s, store.object, "FrogsButton", {0.5f, 0.0f}, {0, 110}, {520, 130}, "button");
    captions.add(caption(s, toFrogs.gameObject(), "Text", kMid, {0, 0}, {500, 110}, 52), "FROGS",
                 "青蛙");
    // The death prompt's way to the store (its short-of-funds revives press it too).
    GameObject* deathPrompt = reached(h.deathPrompt.prompt, "death prompt", "panel");
    vm.storeButton = &ui::button(s, deathPrompt != nullptr ? deathPrompt : store.object,
                                 "StoreButton", {1.0f, 1.0f}, {-90, -90}, {120, 120}, "icon_store");

    // The two pages, as tabs of one group.
    auto& tabs = store.object->add<eng::ToggleGroup>();
    GameObject& gemPage = ui::panel(s, store.object, "GemPage", false);
    GameObject& flyPage = ui::panel(s, store.object, "FlyPage", true);
    auto tab = [&](const char* name, float x, const char* en, const char* zh, GameObject& page) {
        eng::Toggle& t = ui::toggle(s, store.object, name, {x, 0});
        auto* r = t.gameObject()->getComponent<eng::RectTransform>();
        r->anchorMin = r->anchorMax = {0.5f, 1.0f};
        r->anchoredPosition = {x, -240};
        r->sizeDelta = {420, 110};
        captions.add(caption(s, t.gameObject(), "Text", kMid, {0, 0}, {400, 100}, 52), en, zh);
        GameObject& bar = s.create("Selected", t.gameObject());
        ui::rect(bar, {0.5f, 0.0f}, {0.5f, 0.0f}, {0, 8}, {380, 12});
        auto& barImg = bar.add<eng::Image>();
        barImg.sprite = "bar";
        barImg.color = kGold;
        t.graphic = &barImg;
        tabs.add(t);
        t.onValueChanged.push_back([&page](bool on) { page.setActive(on); });
        return &t;
    };
    vm.storeButtonTab = tab("GemTab", -230, "GEMS", "宝石", gemPage);
    vm.flyButtonTab = tab("FlyTab", 230, "FLIES", "苍蝇", flyPage);
    vm.flyButtonTab->setIsOnWithoutNotify(true);
    vm.storeButtonTab->setIsOnWithoutNotify(false);

    buildGemPage(s, view, gemPage);
    h.store.view = &view;
    h.store.store = store;
    h.store.gemPage = &gemPage;
    h.store.frogsButton = toFrogs.gameObject();
    h.store.storePrompt = buildFlyPage(s, h, view, *store.object, flyPage);
}

void buildFrogScreen(eng::Scene& s, SceneHubs& h) {
    Variable_Manager& vm = *h.varManager;
    SaveAndLoad& sl = *h.saveLoad;
    GameObject& ui = *h.ui;
    StoreView& view = *h.store.view;
    InterfaceCaptions& captions = *view.captions;
    const bool tall = tallScreen(s);

    // Open in the middle, so the frog on its pad shows through.
    AnimatedPanel frogs = animatedPanel(s, &vm, &ui, "Selector_Frogs", kMid, {0, 0}, {0, 0}, false);
    GameObject& selector = s.create("Selector_BG", frogs.object);
    // As wide as an upright phone allows there, and taller for a description in three lines.
    ui::rect(selector, {0.5f, 1.0f}, {0.5f, 1.0f}, {0, tall ? -250.0f : -230.0f},
             {tall ? 1060.0f : 1500.0f, tall ? 340.0f : 300.0f});
    selector.add<eng::Image>().sprite = "panel";
    sl.selectorBG = &selector;
    ui::label(s, &selector, "Frog_name", "", {0.5f, 1.0f}, {0, -70}, {900, 110}, 84).color = kGold;
    // One line across a wide screen; on an upright one it wraps instead of shrinking away.
    caption(s, &selector, "Frog_type", {0.5f, 1.0f}, {0, tall ? -182.0f : -170.0f},
            {tall ? 1000.0f : 1440.0f, tall ? 120.0f : 70.0f}, 38)
        .shrinkToFit = !tall;
    GameObject& skills = s.create("SkillImages", &selector);
    ui::rect(skills, {0.5f, 0.0f}, {0.5f, 0.0f}, {0, 50}, {420, 90});
    for (int k = 0; k < 3; ++k) {
        GameObject& img = s.create("Skill_" + std::to_string(k), &skills);
        ui::rect(img, kMid, kMid, {-130.0f + 130.0f * static_cast<float>(k), 0}, {80, 80});
        auto& image = img.add<eng::Image>();
        image.sprite = "skill_locked";
        image.color = kGold;
        sl.skillImages.push_back(&image);
    }
    for (std::size_t i = 0; i < SaveAndLoad::kSkillSprites; ++i)
        sl.skill_Images[i] = i < static_cast<std::size_t>(kSlots) ? "skill_" + std::to_string(i)
                                                                  : std::string("skill_locked");
    // The arrows step through the roster by their own names.
    for (const char* name : {"Left", "Right"}) {
        const bool left = name[0] == 'L';
        // On an upright screen a little higher, clear of the accessory page below the frog.
        eng::Button& arrow =
            ui::button(s, frogs.object, name, {left ? 0.0f : 1.0f, 0.5f},
                       {left ? 130.0f : -130.0f, tall ? 170.0f : 0.0f}, {180, 220}, "button");
        captions.add(caption(s, arrow.gameObject(), "Sign", kMid, {0, 0}, {180, 220}, 110),
                     left ? "\u25C0" : "\u25B6", left ? "\u25C0" : "\u25B6");
        auto& calls = arrow.gameObject()->add<FunctionCalls>();
        calls.varManager = &vm;
        arrow.onClick.push_back([&calls] { calls.FrogSwitch(); });
    }
    GameObject& totals = s.create("Totals", frogs.object);
    // Under the name panel (lower on an upright screen, where the panel is taller).
    const float belowPanel = tall ? -510.0f : -480.0f;
    ui::rect(totals, {0.0f, 1.0f}, {0.0f, 1.0f}, {250, belowPanel}, {400, 160});
    GameObject& gemIcon = s.create("GemIcon", &totals);
    ui::rect(gemIcon, kMid, kMid, {-140, 40}, {60, 60});
    gemIcon.add<eng::Image>().sprite = "icon_gem";
    sl.gemsInFrogsUI = &ui::label(s, &totals, "Gems", "0", kMid, {30, 40}, {260, 70}, 50);
    GameObject& flyIcon = s.create("FlyIcon", &totals);
    ui::rect(flyIcon, kMid, kMid, {-140, -40}, {60, 60});
    flyIcon.add<eng::Image>().sprite = "icon_fly";
    sl.fliesUI_1 = &ui::label(s, &totals, "Flies", "0", kMid, {30, -40}, {260, 70}, 50);

    vm.unlockButton =
        &ui::button(s, frogs.object, "Unlock", {0.5f, 0.0f}, {0, 240}, {520, 170}, "button");
    captions.add(caption(s, vm.unlockButton->gameObject(), "Text", kMid, {0, 30}, {480, 80}, 52),
                 "UNLOCK", "解锁");
    vm.flyAmountText = &ui::label(s, vm.unlockButton->gameObject(), "FlyAmount", "0", kMid,
                                  {20, -40}, {400, 70}, 48);
    vm.flyAmountText->color = kGold;
    view.unlockPrice = vm.flyAmountText;
    GameObject& unlockFly = s.create("FlyIcon", vm.unlockButton->gameObject());
    ui::rect(unlockFly, kMid, kMid, {-150, -40}, {56, 56});
    unlockFly.add<eng::Image>().sprite = "icon_fly";
    vm.unlockButton->gameObject()->setActive(false);
    vm.accessoriesButton = &ui::button(s, frogs.object, "AccessoriesButton", {0.5f, 0.0f}, {0, 440},
                                       {520, 150}, "button");
    captions.add(
        caption(s, vm.accessoriesButton->gameObject(), "Text", kMid, {0, 0}, {500, 130}, 52),
        "ACCESSORIES", "配饰");
    vm.closeFrogBtn = &ui::button(s, frogs.object, "Close", {1.0f, 1.0f}, {-120, belowPanel},
                                  {150, 150}, "button");
    captions.add(caption(s, vm.closeFrogBtn->gameObject(), "Sign", kMid, {0, 0}, {150, 150}, 80),
                 "\u2713", "\u2713");
    h.store.frogScreen = frogs;
}

void buildAccessoryPage(eng::Scene& s, SceneHubs& h) {
    Variable_Manager& vm = *h.varManager;
    SaveAndLoad& sl = *h.saveLoad;
    FunctionCalls& fn = *h.fnCalls;  // one command object holds the pending purchase
    StoreView& view = *h.store.view;
    InterfaceCaptions& captions = *view.captions;
    const AnimatedPanel& frogs = h.store.frogScreen;

    // Beside the frog, so what it wears shows while it is chosen; on an upright screen, below
    // it, shorter, in place of the accessories button.
    const bool tall = tallScreen(s);
    const PageLayout pl = tall ? kTallPage : kWidePage;
    AnimatedPanel page =
        animatedPanel(s, &vm, frogs.object, "Accessories_Page", pl.anchor, pl.pos, pl.size, true);
    if (tall) {
        auto& aside = page.object->add<StepAside>();
        aside.screen = page.group;
        aside.aside = &groupOf(*vm.accessoriesButton->gameObject());
    }
    sl.closeAccessoriesBtn =
        &ui::button(s, page.object, "Close", {1.0f, 1.0f}, {-80, -80}, {120, 120}, "button");
    captions.add(
        caption(s, sl.closeAccessoriesBtn->gameObject(), "Sign", kMid, {0, 0}, {120, 120}, 64), "X",
        "X");
    sl.closeAccessoriesBtn->onClick.push_back([a = page.anim] { panelOut(a); });
    captions.add(
        caption(s, page.object, "AccessoriesCaption", {0.5f, 1.0f}, {0, -80}, {700, 80}, 56),
        "ACCESSORIES", "配饰");
    captions.add(
        caption(s, page.object, "SkinsCaption", kMid, {0, pl.skinsCaptionY}, {700, 80}, 56),
        "SKINS", "皮肤");
    auto& skinGroup = page.object->add<eng::ToggleGroup>();
    sl.accessToggles.clear();
    sl.texToggles.clear();
    sl.slot_G1Objects.clear();
    sl.slot_G2Objects.clear();
    for (int row = 0; row < 2; ++row) {
        const bool skin = row == 1;
        for (int k = 0; k < 3; ++k) {
            const float x = -340.0f + 340.0f * static_cast<float>(k);
            const float y = skin ? pl.skinY : pl.accessoryY;
            const std::string n = std::to_string(k) + (skin ? "_Skin" : "_Acc");
            eng::Toggle& t = ui::toggle(s, page.object, n.c_str(), {x, y});
            auto* r = t.gameObject()->getComponent<eng::RectTransform>();
            r->sizeDelta = {220, 200};
            // The toggle's own image is its icon (the page's icon groups give it per frog).
            t.gameObject()->getComponent<eng::Image>()->sprite =
                skin ? kSkinIcons[k] : kAccessoryIcons[k];
            eng::Text& name =
                caption(s, t.gameObject(), "Name", {0.5f, 0.0f}, {0, -30}, {300, 56}, 38);
            eng::Text& price =
                caption(s, t.gameObject(), "Price", {0.5f, 0.0f}, {0, -78}, {300, 50}, 36);
            price.color = kGold;
            GameObject& check = s.create(n + "_Check", page.object);
            ui::rect(check, kMid, kMid, {x + 85.0f, y + 75.0f}, {90, 90});
            auto& checkImg = check.add<eng::Image>();
            checkImg.sprite = "icon_check";
            checkImg.color = {0.4f, 1.0f, 0.4f, 1.0f};
            t.graphic = &checkImg;
            t.setIsOnWithoutNotify(false);
            if (skin) {
                skinGroup.add(t);
                sl.texToggles.push_back(&t);
                sl.slot_G2Objects.push_back(t.gameObject());
                view.skinNames[static_cast<std::size_t>(k)] = &name;
                view.skinPrices[static_cast<std::size_t>(k)] = &price;
                t.onClick.push_back([&fn, &t, &vm] {
                    labelOf(vm.frogMessagePrompt)->setText("");
                    fn.CheckOwnedOrBuyTexture(&t);
                });
            } else {
                sl.accessToggles.push_back(&t);
                sl.slot_G1Objects.push_back(&t);
                view.accNames[static_cast<std::size_t>(k)] = &name;
                view.accPrices[static_cast<std::size_t>(k)] = &price;
                t.onClick.push_back([&fn, &t, &vm] {
                    labelOf(vm.frogMessagePrompt)->setText("");
                    fn.CheckOwnedOrBuyAccessory(t.gameObject());
                });
            }
        }
    }
    sl.texToggles[0]->setIsOnWithoutNotify(true);  // every frog starts in its first skin
    sl.slot_G1Images.assign(kAccessoryIcons, kAccessoryIcons + kSlots);
    sl.slot_G2Images.assign(kSkinIcons, kSkinIcons + kSlots);
    // The introduction, shown the first time the page opens.
    AnimatedPanel intro = animatedPanel(s, &vm, page.object, "AccessoryIntro", kMid, {0, 0},
                                        {1000, 860}, true, Modal::Yes);
    sl.accessoryAnim = intro.anim;
    captions.add(caption(s, intro.object, "Title", {0.5f, 1.0f}, {0, -120}, {900, 100}, 64),
                 "DRESS UP", "装扮");
    captions.add(caption(s, intro.object, "Text", kMid, {0, 80}, {900, 70}, 40),
                 "Buy accessories and skins with flies.", "用苍蝇购买配饰和皮肤。");
    captions.add(caption(s, intro.object, "Text2", kMid, {0, -10}, {900, 70}, 40),
                 "Wear all three accessories to earn a skill!", "穿戴全部三件配饰即可获得技能!");
    eng::Button& introOk =
        ui::button(s, intro.object, "OK", {0.5f, 0.0f}, {0, 130}, {360, 130}, "button");
    captions.add(caption(s, introOk.gameObject(), "Text", kMid, {0, 0}, {340, 110}, 56), "OK",
                 "好");
    introOk.onClick.push_back([a = intro.anim] { panelOut(a); });

    h.store.accessoryPage = page;
}

void buildPurchasePrompt(eng::Scene& s, SceneHubs& h) {
    Variable_Manager& vm = *h.varManager;
    SaveAndLoad& sl = *h.saveLoad;
    MainControl& mc = *h.mainControl;
    FunctionCalls& fn = *h.fnCalls;
    StoreView& view = *h.store.view;
    InterfaceCaptions& captions = *view.captions;
    const AnimatedPanel& frogs = h.store.frogScreen;

    AnimatedPanel buyPrompt = animatedPanel(s, &vm, frogs.object, "BuyPrompt", kMid, {0, 0},
                                            kPromptSize, true, Modal::Yes);
    vm.frogBuyPrompt = buyPrompt.object;
    mc.accessories = buyPrompt.anim;
    // The purchase prompt of frogs, accessories and skins.
    eng::Text& frogMessage =
        caption(s, buyPrompt.object, "Message", {0.5f, 1.0f}, {0, -170}, kPromptTextSize, 48);
    vm.frogMessagePrompt = frogMessage.gameObject();
    sl.accessoriesPrompt = &caption(s, buyPrompt.object, "AccessoryMessage", {0.5f, 1.0f},
                                    {0, -170}, kPromptTextSize, 48);
    vm.flyAmtTextForAccsory =
        &ui::label(s, buyPrompt.object, "FlyAmount", "", kMid, {0, 20}, {500, 90}, 60);
    vm.flyAmtTextForAccsory->color = kGold;
    eng::Button& buyConfirm =
        ui::button(s, buyPrompt.object, "Confirm", {0.5f, 0.0f}, {-250, 130}, {400, 140}, "button");
    captions.add(caption(s, buyConfirm.gameObject(), "Text", kMid, {0, 0}, {380, 120}, 56), "YES",
                 "确定");
    eng::Button& buyClose =
        ui::button(s, buyPrompt.object, "Close", {0.5f, 0.0f}, {250, 130}, {400, 140}, "button");
    captions.add(caption(s, buyClose.gameObject(), "Text", kMid, {0, 0}, {380, 120}, 56), "NO",
                 "取消");
    buyConfirm.onClick.push_back([&fn, a = buyPrompt.anim] {
        fn.PromptBuyButton();
        panelOut(a);
    });
    buyClose.onClick.push_back([a = buyPrompt.anim] { panelOut(a); });
    // The frog offer: the accessory lines of an earlier prompt go.
    vm.unlockButton->onClick.push_back([&fn, &sl, &vm, a = buyPrompt.anim] {
        sl.accessoriesPrompt->setText("");
        vm.flyAmtTextForAccsory->setText("");
        fn.SetFrogUnlockButton();
        panelIn(a);
    });
    h.store.buyPrompt = buyPrompt;
}

void wireStoreScreens(eng::Scene& s, const SceneHubs& h) {
    Variable_Manager& vm = *h.varManager;
    SaveAndLoad& sl = *h.saveLoad;
    FunctionCalls& fn = *h.fnCalls;
    StoreView& view = *h.store.view;
    view.screens = h.store;
    view.fnCalls = &fn;
    view.menu = reached(h.intro.menu, "intro", "menu");
    const AnimatedPanel& store = h.store.store;
    const AnimatedPanel& storePrompt = h.store.storePrompt;
    const AnimatedPanel& frogs = h.store.frogScreen;
    const AnimatedPanel& page = h.store.accessoryPage;
    const AnimatedPanel& buyPrompt = h.store.buyPrompt;

    vm.accessoriesButton->onClick.push_back([&fn, a = page.anim] {
        fn.SetCorrectAccessories();
        panelIn(a);
        fn.SetAccessoryPage();
    });

    // Leaving the frog screen with the frog in view (only an owned one can be left with).
    vm.closeFrogBtn->onClick.push_back([&view, f = frogs.anim, p = page.anim, b = buyPrompt.anim] {
        panelOut(b);
        panelOut(p);
        panelOut(f);
        view.backToMenu();
    });
    if (h.hud != nullptr) {
        auto& aside = frogs.object->add<StepAside>();
        aside.screen = frogs.group;
        aside.aside = &groupOf(*h.hud);
    }
    auto& turntable = frogs.object->add<FrogTurntable>();
    turntable.saveLoad = &sl;
    turntable.varManager = &vm;
    turntable.screen = frogs.group;
    turntable.intro = reached(h.intro.timeline, "intro", "timeline");
    turntable.introCam = reached(h.intro.camera, "intro", "camera");

    // ---------------------------------------------------------------- ways in and out
    // Closed, the store forgets a way back to the frog screen: opened next over the death
    // prompt, its back button would open the frog screen in the middle of a run.
    auto closeStore = [&view, &vm, a = store.anim, p = storePrompt.anim] {
        panelOut(p);
        panelOut(a);
        vm.backBtn->gameObject()->setActive(false);
        vm.storeBackBtn->gameObject()->setActive(true);
        view.backToMenu();
    };
    vm.storeBackBtn->onClick.push_back(closeStore);
    vm.storeBtnExit->onClick.push_back(closeStore);
    // Back to the frog screen, where a short-of-flies prompt came from.
    vm.backBtn->onClick.push_back([&view, &vm] {
        vm.backBtn->gameObject()->setActive(false);
        vm.storeBackBtn->gameObject()->setActive(true);
        view.openFrogScreen();
    });
    // From the store to the frogs: the menu jumps to the end of its way out.
    h.store.frogsButton->getComponent<eng::Button>()->onClick.push_back([&view, &fn] {
        if (view.menu != nullptr)
            fn.SetStoreToFrogSwitch(view.menu->getComponent<eng::Animator>());
        view.openFrogScreen();
    });
    vm.storeButton->onClick.push_back([&view] { view.openStore(); });

    // The main menu's store and frog buttons, each with its notice badge.
    vm.mainStoreButton->interactable = true;
    vm.frogButton->interactable = true;
    auto badge = [&](eng::Button& b, const char* name) {
        GameObject& o = s.create(name, b.gameObject());
        ui::rect(o, {1.0f, 1.0f}, {1.0f, 1.0f}, {-25, -25}, {56, 56});
        o.add<eng::Image>().color = kBadge;
        return &o;
    };
    sl.storeNoticeIcon = badge(*vm.mainStoreButton, "StoreNoticeIcon");
    sl.frogNoticeIcon = badge(*vm.frogButton, "FrogNoticeIcon");
    vm.mainStoreButton->onClick.push_back([&view, &sl] {
        sl.storeNoticeIcon->setActive(false);
        view.openStore();
    });
    vm.frogButton->onClick.push_back([&view, &fn] {
        fn.varManager->saveLoad->frogNoticeIcon->setActive(false);
        view.openFrogScreen();
    });
}

// Adds a backdrop and a gift card to a welcome page that already exists, and does nothing when
// there is none. It relies on the page, the language and the save hub only, not on the store
// screens.
void decorateWelcomePage(eng::Scene& s, const SceneHubs& h) {
    SaveAndLoad& sl = *h.saveLoad;
    if (sl.welcomeN_page == nullptr)
        return;
    GameObject* page = sl.welcomeN_page->gameObject();
    // A dimmed backdrop over the whole screen: the menu under it takes no press until the gift
    // is taken, so the card can never stay up over a run.
    GameObject& backdrop = s.create("Backdrop", page);
    ui::rect(backdrop, {0.0f, 0.0f}, {1.0f, 1.0f}, {0, 0}, {0, 0});
    backdrop.add<eng::Image>().color = {0.0f, 0.0f, 0.0f, 0.45f};
    backdrop.add<eng::Button>();  // takes the presses that miss the card, and does nothing
    GameObject& card = s.create("Card", page);
    ui::rect(card, kMid, kMid, {0, 0}, {1100, 760});
    card.add<eng::Image>().sprite = "panel";
    // The language is read once, here. These texts are not registered with StoreView, so the
    // language has to be settled before this runs, and a later change does not reach the card.
    const bool zh = h.varManager->screenRes->languageDefault == ScreenResolutions::kChinese;
    ui::label(s, &card, "Title", zh ? "欢迎!" : "WELCOME!", {0.5f, 1.0f}, {0, -130}, {1000, 120},
              90)
        .color = kGold;
    caption(s, &card, "Text", kMid, {0, 40}, {1000, 80}, 46)
        .setText(zh ? "这是给你的欢迎礼物:" : "Here is a welcome gift to start with:");
    // The amounts are plain text, and nothing in this function pays them. If the gift changes,
    // both strings must be changed by hand to match.
    caption(s, &card, "Bonus", kMid, {0, -50}, {1000, 90}, 60)
        .setText(zh ? "+100 苍蝇   +20 宝石" : "+100 flies   +20 gems");
    eng::Button& close =
        ui::button(s, &card, "Close", {0.5f, 0.0f}, {0, 130}, {400, 140}, "button");
    caption(s, close.gameObject(), "Text", kMid, {0, 0}, {380, 120}, 56).setText(zh ? "好" : "OK");
    // Closed for good: its alpha is what the save remembers.
    close.onClick.push_back([&sl] {
        sl.welcomeN_page->alpha = 0.0f;
        sl.welcomeN_page->gameObject()->setActive(false);
    });
}

}  // namespace lily::content
