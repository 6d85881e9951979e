// The store's operations of the command class: the two currencies and the fly store, the frog
// roster, accessories and skins, and the achievement multipliers. Every change of a currency
// reads its label, computes and writes the new decimal text back: the labels are the only copy.
#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "persist/save_and_load.h"
#include "platform/engine.h"
#include "platform/key_value_store.h"
#include "platform/log.h"
#include "platform/render_components.h"
#include "run/function_calls.h"
#include "run/main_control.h"
#include "shared/frogs.h"
#include "shared/label_number.h"
#include "startup/screen_resolutions.h"
#include "startup/variable_manager.h"
#include "store/game_center.h"

namespace lily {

namespace {

constexpr std::int32_t kEnglish = ScreenResolutions::kEnglish;
constexpr std::int32_t kChinese = ScreenResolutions::kChinese;
// Pending purchase kinds.
constexpr std::int32_t kShortOfGems = 0;
// A prompt method stores one of these kinds in itemType, and PromptBuyButton() later switches on
// it to choose the payment. A shortage replaces the kind, so the same confirm button then leads to
// a store page instead of a payment.
constexpr std::int32_t kFrogPurchase = 1;
constexpr std::int32_t kAccessoryPurchase = 2;
constexpr std::int32_t kSkinPurchase = 3;
constexpr std::int32_t kFlyOffer = 4;
// Has no case of its own in PromptBuyButton() and is handled by the default branch there.
constexpr std::int32_t kShortOfFlies = -1;
// The prompt closes at once, and the fly store opens this long after (s).
constexpr float kUIOutDelay = 0.2f;

// The gem price is also the key: the prompt and the payment both find the offer by it. Two offers
// with the same price could not be told apart, and the later one would win because the search runs
// to the end.
struct FlyOffer {
    std::int32_t gems;
    std::int32_t flies;
    const char* english;
    const char* chinese;
};
// The amounts stand both as numbers and inside the two texts, so a changed offer must be changed
// in all of them. The payment uses the numbers: 150 gems bring 2000 flies.
constexpr std::array<FlyOffer, 4> kFlyOffers{{
    {80, 1000, "Do you want to buy 1000 flies for 80 gems?",
     "你想要花费80块宝石来购买1000个苍蝇吗?"},
    {150, 2000, "Do you want to buy 2000 flies for 150 gems?",
     "你想要花费150块宝石来购买2000个苍蝇吗?"},
    {370, 5000, "Do you want to buy 5000 flies for 370 gems?",
     "你想要花费370块宝石来购买5000个苍蝇吗?"},
    {730, 10000, "Do you want to buy 10,000 flies for 730 gems?",
     "你想要花费730块宝石来购买10,000个苍蝇吗?"},
}};

constexpr const char* kNoGemsEnglish =
    "Uh Oh, You don't have enough gems, purchase more gems from the gem store?";
constexpr const char* kNoGemsChinese = "啊哦, 你没有足够的宝石, 想要去宝石商店买一些吗?";
constexpr const char* kNoFliesChinese = "啊哦, 你没有足够的苍蝇, 想要去苍蝇商店买一些吗?";
// The frog screen sends the player to the fly store; the accessory page just to the store.
constexpr const char* kNoFliesFrogEnglish =
    "Uh Oh, You don't have enough flies, purchase more flies from the fly store?";
constexpr const char* kNoFliesStoreEnglish =
    "Uh Oh, You don't have enough flies, purchase more flies from the store?";

// Frog prompts: English start, English end (Davo's and Rerir's end with a blank before the
// question mark, O'Rerir's does not), Chinese end; the price goes between.
struct FrogPrompt {
    // The pieces carry their own blanks around the price. With a price of 1500 the first entry
    // reads "Do you want to buy Davo the frog for 1500 flies ?".
    const char* englishStart;
    const char* englishEnd;
    const char* chineseEnd;
};
// The index is the frog number minus one, because frog 0, Daz, is never sold: frog 3, O'Rerir,
// uses entry 2.
constexpr std::array<FrogPrompt, 3> kFrogPrompts{{
    {"Do you want to buy Davo the frog for ", " flies ?", "苍蝇购买瑞安吗?"},
    {"Do you want to buy Rerir the frog for ", " flies ?", "苍蝇购买布莱恩吗?"},
    {"Do you want to buy O'Rerir the frog for ", " flies?", "苍蝇购买奥布莱恩吗?"},
}};

// Accessory and skin prompts by slot: English start and Chinese end; the price goes between,
// then " flies?" in English. The first skin of each frog is never sold.
struct ItemPrompt {
    const char* englishStart;
    const char* chineseEnd;
};
// The index is frog * 3 + position, the same slot that the ownership flags and prices use. Slot 4
// is 1 * 3 + 1, Davo's second accessory, the jet-pack.
constexpr std::array<ItemPrompt, kSlotCount> kAccessoryPrompts{{
    {"Do you want to buy the glasses for ", "苍蝇购买眼镜吗?"},
    {"Do you want to buy the headphones for ", "苍蝇购买耳机吗?"},
    {"Do you want to buy the backpack for ", "苍蝇购买背包吗?"},
    {"Do you want to buy the goggles for ", "苍蝇购买护目镜吗?"},
    {"Do you want to buy the jet-pack for ", "苍蝇购买喷气式背包吗?"},
    {"Do you want to buy the sail-fin for ", "苍蝇购买鱼鳍吗?"},
    {"Do you want to buy the top-hat for ", "苍蝇购买礼帽吗?"},
    {"Do you want to buy the spectacles for ", "苍蝇购买老花镜吗?"},
    {"Do you want to buy the bow-tie for ", "苍蝇购买蝴蝶结吗?"},
    {"Do you want to buy the monacle for ", "苍蝇购买单片镜吗?"},
    {"Do you want to buy the crown for ", "苍蝇购买王冠吗?"},
    {"Do you want to buy the cape for ", "苍蝇购买海角披肩吗?"},
}};
// The null pairs at 0, 3, 6 and 9 keep the index equal to the slot. They must not reach the
// prompt, since building a string from a null pointer is undefined; the search goes through
// kSoldSkins, which leaves them out.
constexpr std::array<ItemPrompt, kSlotCount> kSkinPrompts{{
    {nullptr, nullptr},
    {"Do you want to buy Daz's red skin for ", "苍蝇购买彦的红色皮肤吗?"},
    {"Do you want to buy Daz's blue skin for ", "苍蝇购买彦的蓝色皮肤吗?"},
    {nullptr, nullptr},
    {"Do you want to buy Davo's yellow skin for ", "苍蝇购买瑞安的黄色皮肤吗?"},
    {"Do you want to buy Davo's black skin for ", "苍蝇购买瑞安的黑色皮肤吗?"},
    {nullptr, nullptr},
    // Rerir's red skin has no "for" before its price.
    {"Do you want to buy Rerir's red skin ", "苍蝇购买布莱恩的红色皮肤吗?"},
    {"Do you want to buy Rerir's green skin for ", "苍蝇购买布莱恩的绿色皮肤吗?"},
    {nullptr, nullptr},
    {"Do you want to buy Dodizi's blue skin for ", "苍蝇购买奥布莱恩的蓝色皮肤吗?"},
    {"Do you want to buy Dodizi's brown skin for ", "苍蝇购买奥布莱恩的棕色皮肤吗?"},
}};
// The skins on sale, in the order a price is looked up.
constexpr std::array<std::int32_t, 8> kSoldSkins{1, 2, 4, 5, 7, 8, 10, 11};
constexpr const char* kChineseStart = "你想要花";
constexpr const char* kFliesEnd = " flies?";

// Prompts show the price as plain digits, while the separate price labels go through
// withThousands().
std::string decimal(std::int64_t v) {
    return std::to_string(v);
}

// An object that is not wired gives a null label, which setText() then ignores, so a missing
// prompt does not stop the purchase logic.
eng::Text* labelOf(eng::GameObject* o) {
    return o != nullptr ? o->getComponent<eng::Text>() : nullptr;
}

void setText(eng::Text* label, std::string_view text) {
    if (label != nullptr)
        label->setText(text);
}

void setInteractable(eng::Button* b, bool v) {
    if (b != nullptr)
        b->interactable = v;
}

void setActive(eng::Button* b, bool v) {
    if (b != nullptr)
        b->gameObject()->setActive(v);
}

// The pages of the store open through their tabs: the change handlers show the page, then the
// tab is set on (which, in their group, turns the other tab and its page off). Where the steps
// only fire the handlers, the tab is still set on, so one page shows and its tab says so.
void openPage(eng::Toggle* tab) {
    if (tab == nullptr)
        return;
    tab->fireChanged(true);
    tab->setIsOn(true);
}

// An index outside the list reads as false, so a list that is too short counts as not owned, not
// worn or not earned. The sign is tested before the cast, because -1 would turn into a huge
// unsigned index.
bool flag(const std::vector<bool>& v, std::int32_t i) {
    return i >= 0 && static_cast<std::size_t>(i) < v.size() && v[static_cast<std::size_t>(i)];
}

// An index outside the list is ignored; the list is never grown here.
void setFlag(std::vector<bool>& v, std::int32_t i, bool value) {
    if (i >= 0 && static_cast<std::size_t>(i) < v.size())
        v[static_cast<std::size_t>(i)] = value;
}

// A currency total read from its label; a label that shows no number is refused, so a
// purchase never overwrites a total it could not read.
std::optional<std::int32_t> total(const eng::Text* label, const char* what) {
    // An empty result makes the callers in this file return before they change a label, a flag or
    // the pending purchase.
    if (label == nullptr) {
        LOG_ERROR("store: no %s label wired", what);
        return std::nullopt;
    }
    std::optional<std::int32_t> v = readLabelInt(*label);
    if (!v)
        LOG_ERROR("store: the %s label shows \"%s\", not a number; nothing is bought", what,
                  label->text.c_str());
    return v;
}

// A payment of `price` from `have` leaves the total at 0 or above; anything else is refused.
bool affords(std::int32_t have, std::int32_t price, const char* what) {
    if (price >= 0 && have >= price)
        return true;
    LOG_WARN("store: %d flies cannot pay %d for the %s; nothing is bought", have, price, what);
    return false;
}

// Takes 64 bits so that the sum can be formed before it is tested. 2147483000 + 1000 is
// 2147484000, above the limit of 2147483647, and is refused; added in 32 bits it would already
// have overflowed.
bool fitsInt32(std::int64_t v) {
    return v >= std::numeric_limits<std::int32_t>::min() &&
           v <= std::numeric_limits<std::int32_t>::max();
}

// A purchase's writes as one transaction: the totals it left and the ownership it bought. The
// fly total is otherwise stored only with the full save; a kill after a purchase would then keep
// the item and give the flies back (or, after an exchange, keep the gems paid and lose the
// flies), so a purchase stores both, at once and together.
class PurchaseRecord {
  public:
    // Opens the batch, so the record has to exist before the first save call that belongs to the
    // purchase. Without a store both the opening and the commit are skipped.
    explicit PurchaseRecord(eng::KeyValueStore* store) : store_(store) {
        if (store_ != nullptr)
            store_->beginBatch();
    }
    // The commit happens when the record leaves its scope, so the scope marks which writes belong
    // together. A failed commit is only logged: the labels and flags in memory keep the purchase.
    ~PurchaseRecord() {
        if (store_ != nullptr && !store_->commitBatch())
            LOG_WARN(
                "store: the purchase could not be stored now; it is written again with the next "
                "full save");
    }
    // A copy would commit the same batch a second time from its own destructor.
    PurchaseRecord(const PurchaseRecord&) = delete;
    PurchaseRecord& operator=(const PurchaseRecord&) = delete;

  private:
    // Not owned; it must outlive the record.
    eng::KeyValueStore* store_;
};

// An accessory's or a skin's prompt when the flies fall short.
void shortOfFliesPrompt(eng::Text* prompt, std::int32_t lang) {
    if (lang == kEnglish)
        setText(prompt, kNoFliesStoreEnglish);
    if (lang == kChinese)
        setText(prompt, kNoFliesChinese);
}

// An accessory's or a skin's offer: its words around its price, in the game's language; empty
// when no item has that price.
void itemOfferPrompt(eng::Text* prompt, const ItemPrompt* p, std::int32_t price,
                     std::int32_t lang) {
    const std::string amount = decimal(price);
    if (lang == kEnglish)
        setText(prompt, p != nullptr ? p->englishStart + amount + kFliesEnd : std::string());
    if (lang == kChinese)
        setText(prompt, p != nullptr ? kChineseStart + amount + p->chineseEnd : std::string());
}

// The payment of an accessory or a skin (`what`) in `slot`: the price leaves the fly total, the
// item is owned, and both are stored at once. False, with nothing changed, when the fly total
// cannot be read, the slot is not one, or the flies do not cover the price.
bool payForItem(SaveAndLoad& sl, eng::KeyValueStore* store, std::int32_t slot, std::int32_t price,
                const char* what, std::vector<bool>& owned, void (SaveAndLoad::*saveOwned)()) {
    const std::optional<std::int32_t> flies = total(sl.mainFliesUI, "fly");
    if (!flies)
        return false;
    if (slot < 0 || slot >= kSlotCount) {
        LOG_ERROR("store: %s slot %d is not one of 0 to 11; nothing is bought", what, slot);
        return false;
    }
    // The price was checked when the prompt was prepared; a payment that finds fewer flies now
    // is refused rather than leaving the total below 0.
    if (!affords(*flies, price, what))
        return false;
    writeLabelInt(*sl.mainFliesUI, static_cast<std::int64_t>(*flies) - price);
    setFlag(owned, slot, true);
    PurchaseRecord record(store);
    sl.SaveCurrencyTotals();
    (sl.*saveOwned)();
    return true;
}

}  // namespace

// Makes these methods callable by name. "UIOutDelay" must match the text given to invoke() and
// cancelInvoke() in this file, or the delayed opening of the fly store would not find it. The
// callbacks hold this, so they must not be called once the object is gone.
void FunctionCalls::registerStoreCalls() {
    registerCall("UIOutDelay", [this] { UIOutDelay(); });
    registerCall("PromptBuyButton", [this] { PromptBuyButton(); });
    registerCall("FrogSwitch", [this] { FrogSwitch(); });
    registerCall("SetFrogUnlockButton", [this] { SetFrogUnlockButton(); });
    registerCall("SetCorrectAccessories", [this] { SetCorrectAccessories(); });
    registerCall("SetAccessoryPage", [this] { SetAccessoryPage(); });
    registerCall("SetAchievementMultiplier", [this] { SetAchievementMultiplier(); });
    registerCall("SetAchievementsUI", [this] { SetAchievementsUI(); });
    registerCall("CheckAccsEquippedForAchvmnt", [this] { CheckAccsEquippedForAchvmnt(); });
}

void FunctionCalls::storePanelIn(eng::Animator* uiAnim) {
    PlayUI_In(uiAnim);
}

// ---------------------------------------------------------------- currencies and the fly store

void FunctionCalls::PurchaseFliesWithGems(std::int32_t amtVal) {
    // First half of a gem exchange: compares the gem total with the price and prepares the prompt.
    // Nothing is paid here; PromptBuyButton() carries out what itemType and itemVal describe.
    Variable_Manager& vm = *varManager;
    SaveAndLoad& sl = *vm.saveLoad;
    const std::int32_t lang = vm.screenRes->languageDefault;
    eng::Text* prompt = labelOf(vm.storeMessagePrompt);
    const std::optional<std::int32_t> gems = total(sl.totalGemsText, "gem");
    if (!gems)
        return;
    pending_ = true;
    itemType = kFlyOffer;
    // A total equal to the price is enough. With 100 gems and the 150-gem offer the kind becomes
    // kShortOfGems, and confirming opens the page of storeButtonTab; -1 in itemVal stands for no
    // price.
    if (*gems < amtVal) {
        itemVal = -1;
        itemType = kShortOfGems;
        if (lang == kEnglish)
            setText(prompt, kNoGemsEnglish);
        if (lang == kChinese)
            setText(prompt, kNoGemsChinese);
        return;
    }
    itemVal = amtVal;
    const FlyOffer* offer = nullptr;
    // The amount comes from the pressed control, so it may match no offer. The prompt is then
    // emptied, and CheckGemsToFliesPayment() refuses the exchange in its own search.
    for (const FlyOffer& o : kFlyOffers) {
        if (o.gems == amtVal)
            offer = &o;
    }
    if (offer == nullptr)
        LOG_WARN("store: %d gems is none of the fly offers; the prompt is empty", amtVal);
    // Only English and Chinese write the prompt; with any other language value it keeps its former
    // text.
    if (lang == kEnglish)
        setText(prompt, offer != nullptr ? offer->english : "");
    if (lang == kChinese)
        setText(prompt, offer != nullptr ? offer->chinese : "");
}

void FunctionCalls::PromptBuyButton() {
    Variable_Manager& vm = *varManager;
    if (!pending_) {
        // Confirm with nothing chosen since the prompt opened (or since start): a second YES
        // while the prompt closes must not buy again.
        LOG_WARN("store: confirm pressed with no purchase chosen; nothing happens");
        return;
    }
    // The prompt acts once per opening: choosing an item again records a new purchase.
    pending_ = false;
    switch (itemType) {
        case kShortOfGems:
            openPage(vm.storeButtonTab);
            break;
        case kFrogPurchase:
            BuyFrogForFliesPayment(itemVal);
            break;
        case kAccessoryPurchase:
            BuyAccessoriesForFliesPayment(itemVal);
            break;
        case kSkinPurchase:
            BuyTexturesForFliesPayment(itemVal);
            break;
        case kFlyOffer:
            CheckGemsToFliesPayment(itemVal);
            break;
        default:
            // Short of flies: the prompt closes at once and the fly store opens shortly after.
            if (vm.frogBuyPrompt != nullptr) {
                if (auto* a = vm.frogBuyPrompt->getComponent<eng::Animator>())
                    a->play("UI_bounceOut", 0, 1.0f);
            }
            invoke("UIOutDelay", kUIOutDelay);
            break;
    }
}

// Carries out the exchange after reading both totals afresh, since the labels may have changed
// after the prompt was prepared. Each check comes before the first write, so a refusal leaves gems
// and flies as they were.
void FunctionCalls::CheckGemsToFliesPayment(std::int32_t purchaseAmt) {
    Variable_Manager& vm = *varManager;
    SaveAndLoad& sl = *vm.saveLoad;
    const std::optional<std::int32_t> gems = total(sl.totalGemsText, "gem");
    if (!gems)
        return;
    if (*gems < purchaseAmt) {
        openPage(vm.storeButtonTab);
        return;
    }
    // The offer is looked up again because only the gem price was kept from the prompt; the number
    // of flies comes from the table.
    const FlyOffer* offer = nullptr;
    for (const FlyOffer& o : kFlyOffers) {
        if (o.gems == purchaseAmt)
            offer = &o;
    }
    if (offer == nullptr) {
        LOG_WARN("store: %d gems is none of the fly offers; nothing is exchanged", purchaseAmt);
        return;
    }
    const std::optional<std::int32_t> flies = total(sl.mainFliesUI, "fly");
    if (!flies)
        return;
    // Widened before the addition, so that a sum too large for the fly label can be noticed
    // instead of overflowing.
    const std::int64_t newFlies = static_cast<std::int64_t>(*flies) + offer->flies;
    if (!fitsInt32(newFlies)) {
        LOG_ERROR("store: %d flies more would not fit the fly total; nothing is exchanged",
                  offer->flies);
        return;
    }
    // Both labels are written before the save, because they are the totals and
    // SaveCurrencyTotals() is given no amounts. With 200 gems and 3000 flies, the 150-gem offer
    // leaves 50 gems and 5000 flies.
    writeLabelInt(*sl.totalGemsText, static_cast<std::int64_t>(*gems) - purchaseAmt);
    writeLabelInt(*sl.mainFliesUI, newFlies);
    // Lives until the end of the method, so the save on the next line falls inside its batch.
    PurchaseRecord record(engine().services.store);
    sl.SaveCurrencyTotals();
}

// Runs kUIOutDelay seconds after a confirm that was short of flies, and takes the player to the
// fly page. Calls of the same name that are still waiting are cancelled first, so repeated
// confirms do not open the store again.
void FunctionCalls::UIOutDelay() {
    Variable_Manager& vm = *varManager;
    cancelInvoke("UIOutDelay");
    // Goes through the button's own click, so whatever the scene attached to it runs as if the
    // player had pressed it.
    if (vm.mainStoreButton != nullptr)
        vm.mainStoreButton->click();
    openPage(vm.flyButtonTab);
    setActive(vm.backBtn, true);
    setActive(vm.storeBackBtn, false);
}

// ---------------------------------------------------------------- the frog roster

void FunctionCalls::FrogSwitch() {
    // Serves both arrows: the direction comes from the name of the object this component sits on.
    // Everything after the step reads sl.frogNum, so the number must be wrapped into 0 to 3 before
    // the multipliers, icons and frog roots are handled.
    Variable_Manager& vm = *varManager;
    SaveAndLoad& sl = *vm.saveLoad;
    MainControl& mc = *vm.mainControl;
    // 1. Step by the arrow's name, wrapping round the four frogs.
    const std::string& name = gameObject()->name();
    // "Right" is tested first. A name with neither word leaves the number alone, and the call then
    // just refreshes the frog already in view.
    if (name.find("Right") != std::string::npos) {
        sl.frogNum += 1;
    } else if (name.find("Left") != std::string::npos) {
        sl.frogNum -= 1;
    }
    // Stepping right from frog 3 gives 4, which becomes 0; stepping left from frog 0 gives -1,
    // which becomes 3.
    if (sl.frogNum > kFrogCount - 1)
        sl.frogNum = 0;
    if (sl.frogNum < 0)
        sl.frogNum = kFrogCount - 1;
    // 2. The new frog's multipliers and achievement icons.
    SetAchievementMultiplier();
    // Reads the wrapped frog number, like the multiplier call before it.
    SetAchievementsUI();
    // 3. Exactly one frog root is active: the one in view.
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(sl.frogMeshes.size()); ++i) {
        // A frog without a root is skipped, and its buttons and texts are then left untouched too.
        eng::GameObject* root = sl.frogRoot(i);
        if (root == nullptr)
            continue;
        if (i != sl.frogNum) {
            root->setActive(false);
            continue;
        }
        // The buttons are first put in the state for an owned frog, which clears what a locked
        // frog viewed before may have left; the locked branch below then changes them back.
        setInteractable(vm.closeFrogBtn, true);
        setActive(vm.unlockButton, false);
        setInteractable(vm.accessoriesButton, true);
        // Frog 0 counts as owned whatever the saved list says, since it has no price that is read.
        if (i == 0 || flag(sl.frogsObtained, i)) {
            SetCorrectAccessories();
        } else {
            // Locked: it can be looked at, but neither left with nor dressed until bought.
            if (static_cast<std::size_t>(i) < vm.frogsCost.size())
                sl.frogAmount = vm.frogsCost[static_cast<std::size_t>(i)];
            // Keeping closeFrogBtn disabled stops the player from leaving with a frog that is not
            // owned. The price stored just before in sl.frogAmount is what SetFrogUnlockButton()
            // later asks for.
            setInteractable(vm.closeFrogBtn, false);
            setActive(vm.unlockButton, true);
            // An accessory page left open from the frog before is closed through its own button,
            // so that its click handlers run too.
            if (sl.closeAccessoriesBtn != nullptr)
                sl.closeAccessoriesBtn->click();
            setInteractable(vm.accessoriesButton, false);
        }
        mc.SwitchCorrectFrog(root);
        root->setActive(true);
        // Comes with the frog in view only, so the texts belong to the root just activated.
        SetFrogDescriptions(i);
    }
}

// Writes the frog's name and description in the current language into the labels below the
// selector background. An index outside the frog range is refused first, because the text arrays
// are read without a bounds check.
void FunctionCalls::SetFrogDescriptions(std::int32_t i) {
    SaveAndLoad& sl = *varManager->saveLoad;
    if (i < 0 || i >= kFrogCount) {
        LOG_ERROR("store: no texts for frog %d", i);
        return;
    }
    if (sl.selectorBG == nullptr)
        return;
    std::vector<eng::Text*> labels;
    sl.selectorBG->getComponentsInChildren(labels, true);
    const auto f = static_cast<std::size_t>(i);
    for (eng::Text* t : labels) {
        // The labels are found by their object names, so renaming "Frog_name" or "Frog_type" in
        // the scene would leave the old text standing. Each label with a matching name is written,
        // not just the first.
        const std::string& n = t->gameObject()->name();
        if (n == "Frog_name")
            t->setText(Variable_Manager::GetName()[f]);
        if (n == "Frog_type")
            t->setText(Variable_Manager::GetDesc()[f]);
    }
}

// Uses the price that FrogSwitch() stored when the locked frog came into view, so it relies on
// that method having run for a frog with a price.
void FunctionCalls::SetFrogUnlockButton() {
    PurchaseFrogsWithFlies(varManager->saveLoad->frogAmount);
}

// Prepares the frog prompt for a price: it decides between an offer and a shortage, and leaves
// kind and price for PromptBuyButton(). No flies are taken here.
void FunctionCalls::PurchaseFrogsWithFlies(std::int32_t amtVal) {
    Variable_Manager& vm = *varManager;
    SaveAndLoad& sl = *vm.saveLoad;
    const std::int32_t lang = vm.screenRes->languageDefault;
    eng::Text* prompt = labelOf(vm.frogMessagePrompt);
    const std::optional<std::int32_t> flies = total(sl.mainFliesUI, "fly");
    if (!flies)
        return;
    pending_ = true;
    // 1.
    itemType = kFrogPurchase;
    setText(vm.flyAmountText, withThousands(amtVal));
    // 2. Short of flies.
    if (*flies < amtVal) {
        // The price label above has already been written, so the player sees the cost even when
        // short. Confirming now leads to the fly store by way of UIOutDelay().
        itemVal = -1;
        itemType = kShortOfFlies;
        if (lang == kEnglish)
            setText(prompt, kNoFliesFrogEnglish);
        if (lang == kChinese)
            setText(prompt, kNoFliesChinese);
        return;
    }
    // 3. The frog is found by the first price equal to the one asked.
    itemVal = amtVal;
    // The frog is identified by its price alone, so the prices of frogs 1 to 3 need to differ. The
    // search starts at 1 because Daz is not for sale, and ends as soon as p is set.
    const FrogPrompt* p = nullptr;
    for (std::size_t f = 1; f < static_cast<std::size_t>(kFrogCount) && p == nullptr; ++f) {
        if (f < vm.frogsCost.size() && vm.frogsCost[f] == amtVal)
            p = &kFrogPrompts[f - 1];
    }
    if (p == nullptr)
        LOG_WARN("store: %d flies is the price of no frog; the prompt is empty", amtVal);
    // 4. Other languages write nothing.
    const std::string price = decimal(amtVal);
    if (lang == kEnglish)
        setText(prompt, p != nullptr ? p->englishStart + price + p->englishEnd : std::string());
    if (lang == kChinese)
        setText(prompt, p != nullptr ? kChineseStart + price + p->chineseEnd : std::string());
}

// Takes the flies and records the frog. The total is read again and compared again, because time
// has passed since the prompt was prepared.
void FunctionCalls::BuyFrogForFliesPayment(std::int32_t purchaseAmt) {
    Variable_Manager& vm = *varManager;
    SaveAndLoad& sl = *vm.saveLoad;
    const std::optional<std::int32_t> flies = total(sl.mainFliesUI, "fly");
    if (!flies)
        return;
    // 1.
    if (*flies < purchaseAmt) {
        openPage(vm.storeButtonTab);
        return;
    }
    // 2. The first frog of that price.
    std::int32_t frog = -1;
    // The same search in the same order as in PurchaseFrogsWithFlies(), so the frog bought is the
    // one the prompt named. Changing one loop without the other would break that.
    for (std::size_t f = 1; f < static_cast<std::size_t>(kFrogCount) && frog < 0; ++f) {
        if (f < vm.frogsCost.size() && vm.frogsCost[f] == purchaseAmt)
            frog = static_cast<std::int32_t>(f);
    }
    if (frog < 0) {
        LOG_WARN("store: %d flies is the price of no frog; nothing is bought", purchaseAmt);
    } else {
        // 3. Paid, owned and stored at once.
        writeLabelInt(*sl.mainFliesUI, static_cast<std::int64_t>(*flies) - purchaseAmt);
        // Opened after the label is written and closed at the end of this branch, so the reduced
        // fly total and the new frog are stored together.
        PurchaseRecord record(engine().services.store);
        sl.SaveCurrencyTotals();
        sl.SaveFrogsObtained(kFrogNames[frog]);
        SetFrogBought(frog, std::string(), std::string());
    }
    // 4.
    setActive(vm.unlockButton, false);
    setInteractable(vm.closeFrogBtn, true);
    setInteractable(vm.accessoriesButton, true);
}

void FunctionCalls::SetFrogBought(std::int32_t /*num*/, const std::string& /*longTxt*/,
                                  const std::string& /*nameTxt*/) {
    // The parameters are unnamed and unused; the sole effect is that the frog screen can be closed
    // again.
    setInteractable(varManager->closeFrogBtn, true);
}

void FunctionCalls::SetStoreToFrogSwitch(eng::Animator* anim) {
    // The main menu jumps straight to the end of its way out.
    if (anim != nullptr)
        anim->play("mainMenuOut", 0, 1.0f);
}

// ---------------------------------------------------------------- accessories and skins

std::optional<std::int32_t> FunctionCalls::pressedSlot(const eng::GameObject* o) const {
    // Turns a pressed control into a slot from 0 to 11, or nothing if that is not possible. The
    // slot is frogNum * 3 plus the first digit of the control's name: for frog 2, a name starting
    // with 1 gives 2 * 3 + 1 = 7.
    if (o == nullptr) {
        LOG_ERROR("store: an accessory or skin press without its control");
        return std::nullopt;
    }
    const std::string& n = o->name();
    // The empty name is tested first, so that n[0] is a real character in the comparisons after
    // it. Only the first character counts; the rest of the name is free.
    if (n.empty() || n[0] < '0' || n[0] > '9') {
        LOG_ERROR("store: the pressed control %s is not named with its slot digit first",
                  n.c_str());
        return std::nullopt;
    }
    const std::int32_t slot = varManager->saveLoad->frogNum * 3 + (n[0] - '0');
    // Each frog has three controls, so their names are to begin with 0, 1 or 2. Slots past the end
    // are refused: frog 3 with the digit 5 would give 14.
    if (slot < 0 || slot >= kSlotCount) {
        LOG_ERROR("store: %s of frog %d is slot %d; there are only 0 to 11", n.c_str(),
                  varManager->saveLoad->frogNum, slot);
        return std::nullopt;
    }
    return slot;
}

// Handles a press on an accessory. An owned one is put on or taken off; one that is not owned is
// offered for flies instead. The slot depends on sl.frogNum, so that must be the frog in view.
void FunctionCalls::CheckOwnedOrBuyAccessory(eng::GameObject* thisButton) {
    SaveAndLoad& sl = *varManager->saveLoad;
    MainControl& mc = *varManager->mainControl;
    // 1.
    const std::optional<std::int32_t> slot = pressedSlot(thisButton);
    if (!slot)
        return;
    // The toggle and the slot are remembered for BuyAccessoriesForFliesPayment(), which runs later
    // from the confirm button and is given only the price.
    thisToggle = thisButton->getComponent<eng::Toggle>();
    itemAccessory = *slot;
    const auto s = static_cast<std::size_t>(*slot);
    // 2. Owned: worn or taken off.
    if (flag(sl.ownAcc, *slot)) {
        // The visible object and the worn flag are flipped separately. They stay in step because
        // SetCorrectAccessories() sets the object from the flag when the frog comes into view.
        if (s < sl.physcialAccessories.size() && sl.physcialAccessories[s] != nullptr)
            sl.physcialAccessories[s]->setActive(!sl.physcialAccessories[s]->activeSelf());
        setFlag(sl.equiAcc, *slot, !flag(sl.equiAcc, *slot));
        // Has to follow the change of the flag, since it reads sl.equiAcc to decide whether the
        // set of three is complete.
        CheckAccsEquippedForAchvmnt();
        return;
    }
    // 3. Not owned: offered, and the toggle stays off until bought.
    if (static_cast<std::size_t>(*slot) < varManager->frogAccessoryCost.size())
        SetPurchaseAccessoryAmount(varManager->frogAccessoryCost[s]);
    // The press has already switched the toggle on, so it is put back below. That is done without
    // notifying, or the change would fire the toggle's handlers again.
    storePanelIn(mc.accessories);
    if (thisToggle != nullptr)
        thisToggle->setIsOnWithoutNotify(false);
}

void FunctionCalls::SetPurchaseAccessoryAmount(std::int32_t amtVal) {
    Variable_Manager& vm = *varManager;
    SaveAndLoad& sl = *vm.saveLoad;
    const std::int32_t lang = vm.screenRes->languageDefault;
    const std::optional<std::int32_t> flies = total(sl.mainFliesUI, "fly");
    if (!flies)
        return;
    pending_ = true;
    // 1.
    itemType = kAccessoryPurchase;
    setText(vm.flyAmtTextForAccsory, withThousands(amtVal));
    // 2.
    if (*flies < amtVal) {
        itemVal = -1;
        itemType = kShortOfFlies;
        shortOfFliesPrompt(sl.accessoriesPrompt, lang);
        return;
    }
    // 3. The prompt names the first accessory of that price.
    itemVal = amtVal;
    const ItemPrompt* p = nullptr;
    for (std::size_t i = 0; i < vm.frogAccessoryCost.size() && i < kAccessoryPrompts.size(); ++i) {
        if (vm.frogAccessoryCost[i] == amtVal) {
            p = &kAccessoryPrompts[i];
            break;
        }
    }
    if (p == nullptr)
        LOG_WARN("store: %d flies is the price of no accessory; the prompt is empty", amtVal);
    // 4.
    itemOfferPrompt(sl.accessoriesPrompt, p, amtVal, lang);
}

void FunctionCalls::BuyAccessoriesForFliesPayment(std::int32_t itemValue) {
    SaveAndLoad& sl = *varManager->saveLoad;
    // 1. Paid, 2. owned and stored at once.
    if (!payForItem(sl, engine().services.store, itemAccessory, itemValue, "accessory", sl.ownAcc,
                    &SaveAndLoad::SaveFrogAccessory))
        return;
    const auto s = static_cast<std::size_t>(itemAccessory);
    // 3. Worn straight away.
    if (thisToggle != nullptr)
        thisToggle->setIsOnWithoutNotify(true);
    if (s < sl.physcialAccessories.size() && sl.physcialAccessories[s] != nullptr)
        sl.physcialAccessories[s]->setActive(true);
    setFlag(sl.equiAcc, itemAccessory, true);
    CheckAccsEquippedForAchvmnt();
}

// Handles a press on a skin. Unlike accessories, exactly one skin is to be worn, so the press
// either moves the selection to an owned skin or puts the former selection back and offers the new
// one.
void FunctionCalls::CheckOwnedOrBuyTexture(eng::Toggle* thisToggleItm) {
    SaveAndLoad& sl = *varManager->saveLoad;
    MainControl& mc = *varManager->mainControl;
    if (thisToggleItm == nullptr) {
        LOG_ERROR("store: a skin press without its toggle");
        return;
    }
    // 1. The skin toggle that was on before this press: the group remembers it; without a group
    // only the pressed toggle changed.
    eng::Toggle* before = nullptr;
    if (thisToggleItm->group != nullptr) {
        // By the time this method runs the press has already changed the toggles, so the former
        // selection can no longer be read from them and is taken from the group.
        before = thisToggleItm->group->onBeforePress;
    } else {
        for (eng::Toggle* t : sl.texToggles) {
            // The pressed toggle has already flipped, so it was on before if it is off now. The
            // others did not change, so one of them was on if it still is.
            if (t != nullptr && (t == thisToggleItm ? !t->isOn() : t->isOn()))
                before = t;
        }
    }
    // 2.
    const std::optional<std::int32_t> slot = pressedSlot(thisToggleItm->gameObject());
    if (!slot)
        return;
    thisToggle = thisToggleItm;
    itemAccessory = *slot;
    // 3. Not owned: the worn skin stays selected, and the skin is offered.
    if (!flag(sl.ownTex, *slot)) {
        // The order matters when the pressed toggle is also the former one: it is switched off and
        // then on again, and so ends selected.
        thisToggleItm->setIsOnWithoutNotify(false);
        if (before != nullptr)
            before->setIsOnWithoutNotify(true);
        if (static_cast<std::size_t>(*slot) < varManager->frogTextureCost.size())
            SetPurchaseTextureAmount(varManager->frogTextureCost[static_cast<std::size_t>(*slot)]);
        storePanelIn(mc.accessories);
        return;
    }
    // 4. Owned: worn, and its toggle alone shows it.
    for (eng::Toggle* t : sl.texToggles) {
        // Setting each toggle without notifying keeps these changes from firing the handlers that
        // led here.
        if (t != nullptr)
            t->setIsOnWithoutNotify(t == thisToggleItm);
    }
    // Applies the texture and moves the worn flag, which the toggles alone do not do.
    wearSkin(*slot);
}

void FunctionCalls::SetPurchaseTextureAmount(std::int32_t amtVal) {
    Variable_Manager& vm = *varManager;
    SaveAndLoad& sl = *vm.saveLoad;
    const std::int32_t lang = vm.screenRes->languageDefault;
    const std::optional<std::int32_t> flies = total(sl.mainFliesUI, "fly");
    if (!flies)
        return;
    pending_ = true;
    // 1.
    itemType = kSkinPurchase;
    // 2.
    if (*flies < amtVal) {
        itemVal = -1;
        itemType = kShortOfFlies;
        shortOfFliesPrompt(sl.accessoriesPrompt, lang);
        return;
    }
    // 3. The prompt names the first skin on sale of that price.
    itemVal = amtVal;
    setText(vm.flyAmtTextForAccsory, withThousands(amtVal));
    const ItemPrompt* p = nullptr;
    for (std::int32_t i : kSoldSkins) {
        if (static_cast<std::size_t>(i) < vm.frogTextureCost.size() &&
            vm.frogTextureCost[static_cast<std::size_t>(i)] == amtVal) {
            p = &kSkinPrompts[static_cast<std::size_t>(i)];
            break;
        }
    }
    if (p == nullptr)
        LOG_WARN("store: %d flies is the price of no skin on sale; the prompt is empty", amtVal);
    itemOfferPrompt(sl.accessoriesPrompt, p, amtVal, lang);
}

void FunctionCalls::BuyTexturesForFliesPayment(std::int32_t itemValue) {
    SaveAndLoad& sl = *varManager->saveLoad;
    // 1. Paid, as for an accessory; 2. owned and stored at once.
    if (!payForItem(sl, engine().services.store, itemAccessory, itemValue, "skin", sl.ownTex,
                    &SaveAndLoad::SaveFrogTexture))
        return;
    // 3. Its toggle alone is on.
    for (eng::Toggle* t : sl.texToggles) {
        if (t != nullptr)
            t->setIsOnWithoutNotify(t == thisToggle);
    }
    // 4.
    wearSkin(itemAccessory);
}

// Puts a skin on the frog in sl.frogNum and records it as the worn one. The slot must be one of
// that frog's three.
void FunctionCalls::wearSkin(std::int32_t slot) {
    SaveAndLoad& sl = *varManager->saveLoad;
    // The skin replaces the body material's texture of the frog in play.
    sl.applySkin(sl.frogNum, static_cast<std::size_t>(slot));
    // Walks the frog's three slots and leaves one flag set, so no two skins count as worn. For
    // frog 2 and slot 7, flags 6 and 8 become false and 7 true; the flags of the other frogs are
    // not touched.
    const std::int32_t first = sl.frogNum * 3;
    for (std::int32_t k = first; k < first + 3; ++k) setFlag(sl.eqTex, k, k == slot);
}

// Brings the accessory page and the visible accessories into line with the flags of the frog in
// view. The page has one set of three controls that the four frogs share, so it must be filled
// again after each change of frog.
void FunctionCalls::SetCorrectAccessories() {
    SaveAndLoad& sl = *varManager->saveLoad;
    if (sl.frogNum < 0 || sl.frogNum >= kFrogCount) {
        LOG_ERROR("store: frog %d has no accessory page", sl.frogNum);
        return;
    }
    // The first of the frog's three slots: 0, 3, 6 or 9.
    const std::size_t first = static_cast<std::size_t>(sl.frogNum) * 3;
    // 1. The icons of the frog in view.
    auto icons = [&](const auto& groupObjects, const std::vector<std::string>& sprites) {
        // One body serves both lists, whose elements may be toggles or plain objects. The choice
        // is made at compile time, because a game object would not compile in the toggle branch.
        for (std::size_t j = 0; j < groupObjects.size(); ++j) {
            eng::GameObject* o = nullptr;
            if constexpr (std::is_same_v<std::decay_t<decltype(groupObjects[j])>, eng::Toggle*>) {
                o = groupObjects[j] != nullptr ? groupObjects[j]->gameObject() : nullptr;
            } else {
                o = groupObjects[j];
            }
            // j counts the controls on the page and j + first the sprites of all frogs: for frog 1
            // the control at index 2 takes sprite 5. A sprite list that is too short leaves the
            // icon unchanged.
            if (o == nullptr || j + first >= sprites.size())
                continue;
            // Every image found for the control gets the same sprite.
            std::vector<eng::Image*> images;
            o->getComponentsInChildren(images, true);
            for (eng::Image* img : images) img->sprite = sprites[j + first];
        }
    };
    icons(sl.slot_G1Objects, sl.slot_G1Images);
    icons(sl.slot_G2Objects, sl.slot_G2Images);
    // 2. Accessories as worn.
    for (std::size_t k = 0; k < 3; ++k) {
        // k picks one of the three shared toggles, slot one of the twelve accessories. Using one
        // in place of the other would dress the wrong frog.
        const std::size_t slot = first + k;
        const bool worn = flag(sl.equiAcc, static_cast<std::int32_t>(slot));
        // Set without notifying, because a notification would count as a press and could take the
        // accessory off again.
        if (k < sl.accessToggles.size() && sl.accessToggles[k] != nullptr)
            sl.accessToggles[k]->setIsOnWithoutNotify(worn);
        if (slot < sl.physcialAccessories.size() && sl.physcialAccessories[slot] != nullptr)
            sl.physcialAccessories[slot]->setActive(worn);
    }
    // 3. The worn skin's toggle.
    for (std::size_t k = 0; k < 3; ++k) {
        if (flag(sl.eqTex, static_cast<std::int32_t>(first + k)) && k < sl.texToggles.size() &&
            sl.texToggles[k] != nullptr) {
            sl.texToggles[k]->setIsOnWithoutNotify(true);
        }
    }
    // 4.
    CheckAccsEquippedForAchvmnt();
}

// The status flag keeps the opening animation from being started again while the page already
// counts as open; this method sets the flag but does not clear it.
void FunctionCalls::SetAccessoryPage() {
    SaveAndLoad& sl = *varManager->saveLoad;
    if (sl.accessoryStatus)
        return;
    storePanelIn(sl.accessoryAnim);
    sl.accessoryStatus = true;
}

// ---------------------------------------------------------------- achievements and multipliers

void FunctionCalls::SetAchievementMultiplier() {
    // Chooses the fly and gem multipliers, and some skills, from the achievements of the frog in
    // sl.frogNum. Achievements are numbered like slots, three to a frog: 0 to 2 for Daz, 3 to 5
    // for Davo, 6 to 8 for Rerir and 9 to 11 for O'Rerir.
    SaveAndLoad& sl = *varManager->saveLoad;
    MainControl& mc = *varManager->mainControl;
    // An achievement beyond the saved list counts as not earned.
    auto earned = [&](std::int32_t i) { return flag(sl.achievementsSaved, i); };
    auto set = [&](float flies, float gems) {
        mc.fliesMultiplier = flies;
        mc.gemsMultiplier = gems;
    };
    switch (sl.frogNum) {
        case kFrogDaz:
            // The case with both achievements comes first, because the first true branch wins.
            // Both give 1.4 for flies and 1.3 for gems, number 2 alone gives 1.3 and 1.3, and
            // number 0 alone gives 1.1 and 1.0.
            if (earned(0) && earned(2)) {
                set(1.4f, 1.3f);
            } else if (earned(2)) {
                set(1.3f, 1.3f);
            } else if (earned(0)) {
                set(1.1f, 1.0f);
            }
            break;
        case kFrogDavo:
            // The two achievements are independent: number 3 raises the gem multiplier, number 4
            // sets the underwater speed, and both may apply.
            if (earned(3))
                set(1.0f, 1.1f);
            if (earned(4))
                mc.underwaterSpeed = 2;
            break;
        case kFrogRerir:
            if (earned(6))
                set(1.2f, 1.0f);
            if (earned(7) && sl.rerirSkillButton != nullptr)
                sl.rerirSkillButton->setActive(true);
            break;
        case kFrogORerir:
            // Again the pair is tested before the single ones. Here the effects simply combine: 9
            // brings 1.4 for flies, 10 brings 1.2 for gems, and together they give both.
            if (earned(9) && earned(10)) {
                set(1.4f, 1.2f);
            } else if (earned(9)) {
                set(1.4f, 1.0f);
            } else if (earned(10)) {
                set(1.0f, 1.2f);
            }
            break;
        default:
            set(1.0f, 1.0f);
            break;
    }
}

// Shows which of the frog's three achievements are earned. The images are first set to the icon
// for a missing one and the earned ones are then replaced, so nothing of the frog viewed before
// remains.
void FunctionCalls::SetAchievementsUI() {
    SaveAndLoad& sl = *varManager->saveLoad;
    // The index just after the twelve achievement icons, 0 to 11. If the sprite list ends before
    // it, the images keep what they show.
    constexpr std::size_t kMissing = 12;
    for (eng::Image* img : sl.skillImages) {
        if (img != nullptr && kMissing < sl.skill_Images.size())
            img->sprite = sl.skill_Images[kMissing];
    }
    if (sl.frogNum < 0 || sl.frogNum >= kFrogCount)
        return;
    const std::int32_t first = sl.frogNum * 3;
    // j is the achievement number and pos its place on the screen. For frog 2 the loop runs from 6
    // to 8, so an earned achievement 7 puts sprite 7 into the image at index 1.
    for (std::int32_t j = first; j < first + 3; ++j) {
        const auto pos = static_cast<std::size_t>(j - first);
        if (flag(sl.achievementsSaved, j) && pos < sl.skillImages.size() &&
            sl.skillImages[pos] != nullptr &&
            static_cast<std::size_t>(j) < sl.skill_Images.size()) {
            sl.skillImages[pos]->sprite = sl.skill_Images[static_cast<std::size_t>(j)];
        }
    }
}

// Works out which skill the frog in view has from the accessories it wears. It must be called
// after each change to sl.equiAcc or to the frog, since it is the worn flags that it reads.
void FunctionCalls::CheckAccsEquippedForAchvmnt() {
    SaveAndLoad& sl = *varManager->saveLoad;
    MainControl& mc = *varManager->mainControl;
    // 1. A skill is there only while its frog wears all three of its accessories.
    mc.jetPackActive = false;
    mc.camoflaugeActive = false;
    mc.slowmoActive = false;
    // The three skills have been switched off by now, so each early return below leaves the frog
    // without one.
    const std::int32_t f = sl.frogNum;
    if (f < 0 || f >= kFrogCount)
        return;
    // 2.
    if (!(flag(sl.equiAcc, 3 * f) && flag(sl.equiAcc, 3 * f + 1) && flag(sl.equiAcc, 3 * f + 2)))
        return;
    // The third achievement of each frog (2, 5, 8 or 11) stands for the full set. While it is not
    // in the saved list it is only reported, and the skill flags stay off for this call; the skill
    // comes with a later call that finds it saved.
    if (!flag(sl.achievementsSaved, 3 * f + 2)) {
        if (mc.gC != nullptr)
            mc.gC->ReportAchievement(3 * f + 2);
        return;
    }
    // At most one of these applies, because f is a single frog. Daz has no skill flag here; his
    // full set counts through achievement 2 in SetAchievementMultiplier().
    if (f == kFrogDavo)
        mc.jetPackActive = true;
    if (f == kFrogRerir)
        mc.camoflaugeActive = true;
    if (f == kFrogORerir)
        mc.slowmoActive = true;
}

}  // namespace lily
