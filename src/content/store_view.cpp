#include "content/store_view.h"

#include <string>

#include "content/store_panels.h"
#include "persist/save_and_load.h"
#include "platform/animator.h"
#include "run/function_calls.h"
#include "shared/label_number.h"
#include "startup/screen_resolutions.h"
#include "startup/variable_manager.h"

namespace lily::content {
namespace {

// Names shown under the accessory and skin toggles, English and Chinese, by slot.
struct ItemName {
    const char* english;
    const char* chinese;
};
constexpr ItemName kAccessoryNames[kStoreSlots] = {
    {"GLASSES", "眼镜"},   {"HEADPHONES", "耳机"},     {"BACKPACK", "背包"},
    {"GOGGLES", "护目镜"}, {"JET-PACK", "喷气式背包"}, {"SAIL-FIN", "鱼鳍"},
    {"TOP-HAT", "礼帽"},   {"SPECTACLES", "老花镜"},   {"BOW-TIE", "蝴蝶结"},
    {"MONACLE", "单片镜"}, {"CROWN", "王冠"},          {"CAPE", "披肩"},
};
constexpr ItemName kSkinNames[kStoreSlots] = {
    {"GREEN", "绿色"},  {"RED", "红色"},     {"BLUE", "蓝色"},   {"TEAL", "青色"},
    {"YELLOW", "黄色"}, {"BLACK", "黑色"},   {"LIME", "浅绿色"}, {"RED", "红色"},
    {"GREEN", "绿色"},  {"OLIVE", "橄榄色"}, {"BLUE", "蓝色"},   {"BROWN", "棕色"},
};

void itemLabel(eng::Text* name, eng::Text* price, const ItemName& n, bool zh, bool owned,
               const std::vector<std::int32_t>& cost, std::size_t slot) {
    name->setText(zh ? n.chinese : n.english);
    if (owned) {
        price->setText(zh ? "已拥有" : "OWNED");
    } else {
        price->setText(slot < cost.size() ? std::to_string(cost[slot]) : std::string());
    }
}

}  // namespace

void StoreView::update() {
    const std::int32_t lang = varManager->screenRes->languageDefault;
    SaveAndLoad& sl = *varManager->saveLoad;
    std::uint32_t owned = 0;
    for (std::size_t i = 0; i < SaveAndLoad::kSlots; ++i) {
        if (i < sl.ownAcc.size() && sl.ownAcc[i])
            owned |= 1u << i;
        if (i < sl.ownTex.size() && sl.ownTex[i])
            owned |= 1u << (i + 16);
    }
    // The unlock button shows the locked frog's price before it is pressed.
    if (sl.frogAmount != shownAmount_ && unlockPrice != nullptr) {
        shownAmount_ = sl.frogAmount;
        unlockPrice->setText(withThousands(sl.frogAmount));
    }
    if (lang == shownLang_ && sl.frogNum == shownFrog_ && owned == shownOwned_)
        return;
    shownLang_ = lang;
    shownFrog_ = sl.frogNum;
    shownOwned_ = owned;
    const bool zh = lang == ScreenResolutions::kChinese;
    if (sl.frogNum < 0 || sl.frogNum > 3)
        return;
    for (std::size_t k = 0; k < 3; ++k) {
        const std::size_t slot = static_cast<std::size_t>(sl.frogNum) * 3 + k;
        itemLabel(accNames[k], accPrices[k], kAccessoryNames[slot], zh, sl.ownAcc[slot],
                  varManager->frogAccessoryCost, slot);
        itemLabel(skinNames[k], skinPrices[k], kSkinNames[slot], zh, sl.ownTex[slot],
                  varManager->frogTextureCost, slot);
    }
}

void StoreView::leaveMenu() {
    if (menu != nullptr && menu->activeSelf()) {
        menu->setActive(false);
        menuHidden = true;
    }
}

void StoreView::backToMenu() {
    if (!menuHidden)
        return;
    menuHidden = false;
    if (menu == nullptr)
        return;
    menu->setActive(true);
    // The store's way to the frogs jumps the menu to the end of its way out; left there, the menu
    // would switch itself off again at once. It comes back in as it does on the way home.
    auto* anim = menu->getComponent<eng::Animator>();
    auto* calls = menu->getComponent<FunctionCalls>();
    if (anim != nullptr && calls != nullptr) {
        const std::string& state = anim->currentStateName(0);
        if (state == "mainMenuOut" || state == "mm_StoreOut")
            calls->FrogSelectUIIn(anim);
    }
}

void StoreView::openStore() {
    leaveMenu();
    // The frogs are chosen at home only, not in the middle of a run.
    if (screens.frogsButton != nullptr)
        screens.frogsButton->setActive(menuHidden);
    panelOut(screens.buyPrompt.anim);
    panelOut(screens.frogScreen.anim);
    panelIn(screens.store.anim);
}

void StoreView::openFrogScreen() {
    leaveMenu();
    // Every way in (the menu's flower, the store's FROGS, the store's way back) shows the frog
    // in use with its name, description, achievements and what it wears.
    if (fnCalls != nullptr && varManager != nullptr && varManager->saveLoad != nullptr) {
        fnCalls->SetAchievementsUI();
        fnCalls->SetCorrectAccessories();
        fnCalls->SetFrogDescriptions(varManager->saveLoad->frogNum);
    }
    panelOut(screens.storePrompt.anim);
    panelOut(screens.store.anim);
    panelIn(screens.frogScreen.anim);
}

}  // namespace lily::content
