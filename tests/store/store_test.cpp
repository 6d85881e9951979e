// The store: fly offers and the confirmation step, the frog roster, accessories and skins, and
// the achievements with their multipliers, driven through the scene's own controls where a
// player would press them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render_components.h"
#include "run/function_calls.h"
#include "startup/screen_resolutions.h"
#include "startup/variable_manager.h"
#include "store/game_center.h"
#include "support/main_scene_fixture.h"
#include "world/id_0.h"
#include "world/player_death.h"
#include "world/position_choice.h"

namespace lily::testing {
namespace {

// Plays the store, the frog screen and the achievements of the main scene by queued presses or
// direct calls, then compares labels, flags and prompts with tables of expected values. An offer
// first records a pending kind and value in FunctionCalls, and a later confirm acts on that
// record, so most purchase tests have two stages with a pause between them. The Store fixture
// takes its pointers from the scene after the first frame, and Dressing adds the steps that open a
// frog's accessory page. Tables that spend or buy rebuild the scene for each case with reset() and
// then SetUp(), in that order, because the cached pointers must be fetched again.
constexpr std::int32_t kEn = ScreenResolutions::kEnglish;
constexpr std::int32_t kZh = ScreenResolutions::kChinese;

// Gives the tests short names for the scene's controllers and labels. The gem and fly totals are
// read and written as label text, so a test sets its starting money by writing the labels and
// checks the outcome as exact strings.
class Store : public MainSceneTest {
  protected:
    void SetUp() override {
        MainSceneTest::SetUp();
        // One frame runs before anything is read through mc, so the pointers below are taken from
        // a scene that has already had its first update.
        frames(1);
        sl = mc->saveLoad;
        // The frogs' tongues would catch the flies that drift by the first pad and move the
        // fly total under the tests' feet.
        for (std::int32_t f = 0; f < 4; ++f) {
            // A frog without a sensor is passed over, because the test only needs the ones that
            // exist to be switched off.
            if (eng::GameObject* sensor = mc->saveLoad->frogRoot(f)->find("FlySensor"))
                sensor->setActive(false);
        }
        fn = mc->fnCalls;
        vm = fn->varManager;
        gc = mc->gC;
    }
    // Gems come first, flies second. The arguments are strings so that a test can also plant text
    // that is no number, such as "lots".
    void totals(const char* g, const char* f) {
        sl->totalGemsText->setText(g);
        sl->mainFliesUI->setText(f);
    }
    // Returns the label as it stands, so comparisons are exact: a total of 22345 is expected as
    // "22345", without the comma that the price labels carry.
    std::string gems() const { return sl->totalGemsText->text; }
    std::string flies() const { return sl->mainFliesUI->text; }
    std::string storePrompt() const {
        return vm->storeMessagePrompt->getComponent<eng::Text>()->text;
    }
    std::string frogPrompt() const {
        return vm->frogMessagePrompt->getComponent<eng::Text>()->text;
    }
    eng::GameObject* gemPage() const { return scene->find("UI/Store/GemPage"); }
    eng::GameObject* flyPage() const { return scene->find("UI/Store/FlyPage"); }
    // Takes effect for prompts made after the call. A value other than the two constants above,
    // such as 3, stands for a language the store has no prompt text for.
    void lang(std::int32_t l) { vm->screenRes->languageDefault = l; }
    // A press of a control, as a finger gives it, delivered in the next frame.
    void press(const char* path) {
        eng::GameObject* o = scene->find(path);
        // A wrong path ends only this helper, not the calling test: the failure is recorded and
        // the test runs on with the press not made.
        ASSERT_NE(o, nullptr) << path;
        // A Button is looked for first and a Toggle is taken for granted otherwise, so the path
        // must name an object that has one of the two.
        if (auto* b = o->getComponent<eng::Button>()) {
            engine().queueClick(*b);
        } else {
            engine().queuePress(*o->getComponent<eng::Toggle>());
        }
        // The queued press does nothing until a frame runs. Running it here lets the caller check
        // the result on its next line.
        frames(1);
    }
    // Shows frog f on the frog screen through the right arrow.
    void showFrog(std::int32_t f) {
        while (sl->frogNum != f) press("UI/Selector_Frogs/Right");
    }
    // k is the place on the page, 0 to 2, not the item number. The same three toggles serve
    // whichever frog is in view, so with frog 1 shown, toggle 1 stands for accessory 3 * 1 + 1 =
    // 4.
    eng::Toggle* accToggle(int k) const { return sl->accessToggles[static_cast<std::size_t>(k)]; }
    eng::Toggle* skinToggle(int k) const { return sl->texToggles[static_cast<std::size_t>(k)]; }
    eng::Animator* buyPromptAnim() const {
        return vm->frogBuyPrompt->getComponent<eng::Animator>();
    }

    // Borrowed from the scene and not owned here. SetUp() fills them, and it must run again after
    // each reset() before they are used.
    SaveAndLoad* sl = nullptr;
    FunctionCalls* fn = nullptr;
    Variable_Manager* vm = nullptr;
    GameCenter* gc = nullptr;
};

// ---------------------------------------------------------------- currencies and the fly store

TEST_F(Store, FlyOffersChargeOnlyWhatIsThereAndConfirmActsOnThePendingKind) {
    // lang, the two totals and the price are the input. itemType and itemVal are what the offer
    // must leave pending: 4 with the price for an affordable offer, 0 with -1 when the gems fall
    // short. The rest is the state after the confirm.
    struct Case {
        std::int32_t lang;
        const char* gemsBefore;
        const char* fliesBefore;
        std::int32_t price;
        std::int32_t itemType, itemVal;
        const char* prompt;
        const char* gemsAfter;
        const char* fliesAfter;
        bool gemPageAfter;
    };
    // The first two rows stand on either side of the limit: 79 gems do not buy an offer of 80, and
    // 80 gems do and leave 0. In the third, 1000 - 730 leaves 270 gems and 12345 + 10000 gives
    // 22345 flies.
    const Case cases[] = {
        {kEn, "79", "5", 80, 0, -1,
         "Uh Oh, You don't have enough gems, purchase more gems from the gem store?", "79", "5",
         true},
        {kEn, "80", "5", 80, 4, 80, "Do you want to buy 1000 flies for 80 gems?", "0", "1005",
         false},
        {kEn, "1000", "12345", 730, 4, 730, "Do you want to buy 10,000 flies for 730 gems?", "270",
         "22345", false},
        {kZh, "150", "0", 150, 4, 150, "你想要花费150块宝石来购买2000个苍蝇吗?", "0", "2000",
         false},
        {kZh, "369", "0", 370, 0, -1, "啊哦, 你没有足够的宝石, 想要去宝石商店买一些吗?", "369", "0",
         true},
        {kEn, "500", "7", 370, 4, 370, "Do you want to buy 5000 flies for 370 gems?", "130", "5007",
         false},
        // A price that is none of the offers: an empty prompt, and a confirm that changes nothing.
        {kEn, "500", "7", 100, 4, 100, "", "500", "7", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.price) + " gems with " + c.gemsBefore);
        // Each case starts from a new scene, so neither the money nor the pending offer of the
        // case before can leak in.
        reset();
        SetUp();
        lang(c.lang);
        press("UI/Menu/Store");
        seconds(0.5);
        totals(c.gemsBefore, c.fliesBefore);
        // Planted so that the row with an empty prompt proves the text was cleared; without it, a
        // prompt that was never written could pass as well.
        vm->storeMessagePrompt->getComponent<eng::Text>()->setText("stale");
        if (c.price == 100) {
            // No control leads to this price, so the method is called directly. The click on
            // Offer_80 then brings up the prompt through its button, and the second call replaces
            // the pending 80 with 100. Without that second call the confirm would buy the 80 gem
            // offer.
            fn->PurchaseFliesWithGems(100);  // no button offers it
            engine().queueClick(
                *scene->find("UI/Store/FlyPage/Offer_80")->getComponent<eng::Button>());
            frames(1);
            fn->PurchaseFliesWithGems(100);
        } else {
            press(("UI/Store/FlyPage/Offer_" + std::to_string(c.price)).c_str());
        }
        EXPECT_EQ(fn->itemType, c.itemType);
        EXPECT_EQ(fn->itemVal, c.itemVal);
        EXPECT_EQ(storePrompt(), c.prompt);
        seconds(0.5);
        // What the confirm does depends on the pending kind: 4 exchanges gems for flies, while 0
        // spends nothing and turns the store to its gem page.
        press("UI/Store/StorePrompt/Confirm");
        EXPECT_EQ(gems(), c.gemsAfter);
        EXPECT_EQ(flies(), c.fliesAfter);
        EXPECT_EQ(vm->storeButtonTab->isOn(), c.gemPageAfter);
        EXPECT_EQ(gemPage()->activeSelf(), c.gemPageAfter);
        // The two pages exclude each other, so one expected value serves for both, negated for the
        // fly page.
        EXPECT_EQ(flyPage()->activeSelf(), !c.gemPageAfter);
    }
}

TEST_F(Store, OtherLanguagesKeepThePromptButRecordThePurchase) {
    // Neither English nor Chinese, so no prompt text is chosen, yet the offer must still become
    // pending.
    lang(3);
    totals("100", "0");
    vm->storeMessagePrompt->getComponent<eng::Text>()->setText("as it was");
    fn->PurchaseFliesWithGems(80);
    EXPECT_EQ(storePrompt(), "as it was");
    EXPECT_EQ(fn->itemType, 4);
    // The confirm works from the pending record and not from the prompt's words: 100 - 80 leaves
    // 20 gems and 0 + 1000 gives 1000 flies.
    fn->PromptBuyButton();
    EXPECT_EQ(gems(), "20");
    EXPECT_EQ(flies(), "1000");
}

TEST_F(Store, BadInputChangesNoTotal) {
    // Confirm before anything was chosen.
    totals("500", "500");
    // Nothing is pending yet, so neither total may move and the store may not turn to the gem
    // page, although 500 gems would pay for an offer.
    fn->PromptBuyButton();
    EXPECT_EQ(gems(), "500");
    EXPECT_EQ(flies(), "500");
    EXPECT_FALSE(vm->storeButtonTab->isOn());
    // A fly label that shows no number: nothing is exchanged, the gems stay, and the log says so.
    expectError("the fly label shows \"lots\", not a number");
    totals("500", "lots");
    // The 500 gems cover the price of 80, so only the unreadable fly label can stop the exchange.
    // Both the offer and the payment step are called, and the gems must survive the two of them.
    fn->PurchaseFliesWithGems(80);
    fn->CheckGemsToFliesPayment(80);
    EXPECT_EQ(gems(), "500");
    EXPECT_EQ(flies(), "lots");
    // A fly total that would not fit a 32-bit number is refused whole.
    totals("500", "2147480000");
    fn->CheckGemsToFliesPayment(730);
    EXPECT_EQ(gems(), "500");
    EXPECT_EQ(flies(), "2147480000");
}

TEST_F(Store, ShortOfFliesClosesThePromptAndOpensTheFlyPageShortlyAfter) {
    press("UI/Menu/Frogs");
    seconds(0.5);
    totals("0", "10");
    press("UI/Selector_Frogs/AccessoriesButton");
    seconds(0.5);
    press("UI/Selector_Frogs/Accessories_Page/AccessoryIntro/OK");
    press("UI/Selector_Frogs/Accessories_Page/2_Acc");
    // -1 marks an offer that the flies do not cover. The confirm then leads to the store instead
    // of to a payment.
    EXPECT_EQ(fn->itemType, -1);
    EXPECT_EQ(sl->accessoriesPrompt->text,
              "Uh Oh, You don't have enough flies, purchase more flies from the store?");
    // With the gem tab on beforehand, the fly tab being on later shows that the confirm switched
    // pages and did not just find the right one open.
    vm->storeButtonTab->setIsOn(true);  // the store was left on its gem page
    seconds(0.5);
    press("UI/Selector_Frogs/BuyPrompt/Confirm");
    EXPECT_EQ(buyPromptAnim()->currentStateName(), "UI_bounceOut");
    // The back button tells whether the store has been opened. It is still off right after the
    // confirm and 0.15 s later, and on after another 0.1 s, so the store opens between about 0.15
    // and 0.25 s after the confirm.
    EXPECT_FALSE(vm->backBtn->gameObject()->activeSelf());
    seconds(0.15);
    EXPECT_FALSE(vm->backBtn->gameObject()->activeSelf());
    seconds(0.1);
    EXPECT_TRUE(vm->flyButtonTab->isOn());
    EXPECT_TRUE(flyPage()->activeSelf());
    EXPECT_TRUE(vm->backBtn->gameObject()->activeSelf());
    // The store was reached from the frog screen, so only one of the two back buttons shows, and
    // the way back leads to that screen.
    EXPECT_FALSE(vm->storeBackBtn->gameObject()->activeSelf());
    seconds(0.5);
    EXPECT_EQ(vm->storePopup->alpha, 1.0f);
    // Back to the frog screen it came from.
    press("UI/Store/BackToFrogs");
    seconds(0.5);
    EXPECT_EQ(vm->storePopup->alpha, 0.0f);
    EXPECT_EQ(scene->find("UI/Selector_Frogs")->getComponent<eng::CanvasGroup>()->alpha, 1.0f);
    EXPECT_EQ(flies(), "10");
}

TEST_F(Store, ShortOfFundsOnTheDeathPromptOpensTheStoreOverItAndLeavesTheMenuAway) {
    settlePool();
    ASSERT_TRUE(app::startRun(engine()));
    int lane = 0;
    while (lane == mc->posVal || lane == mc->hasRing) ++lane;
    // lane is now the lowest number that is neither mc->posVal nor mc->hasRing; with those at 0
    // and 1, for example, it is 2. The jump to it has to end the run, which the assertion below
    // makes sure of before the death prompt is used.
    mc->SetJump(lane, false);
    seconds(1.5);
    ASSERT_TRUE(mc->died);
    // With both totals at 0 the revive cannot be paid for, so pressing it has to lead to the
    // store.
    totals("0", "0");
    press("UI/DeathPrompt/ReviveFlies");
    seconds(0.5);
    EXPECT_EQ(vm->storePopup->alpha, 1.0f);
    EXPECT_TRUE(flyPage()->activeSelf());
    EXPECT_FALSE(scene->find("UI/Store/FrogsButton")->activeSelf());  // no frog change mid-run
    press("UI/Store/Back");
    seconds(0.5);
    EXPECT_EQ(vm->storePopup->alpha, 0.0f);
    // Leaving the store must return to the death prompt. The main menu stays off, and the canvas
    // group beside pm->uiAnim is still fully opaque.
    EXPECT_FALSE(scene->find("UI/Menu")->activeSelf());
    EXPECT_EQ(pm->uiAnim->gameObject()->getComponent<eng::CanvasGroup>()->alpha, 1.0f);
}

// ---------------------------------------------------------------- the frog roster

TEST_F(Store, ArrowsWrapRoundTheRosterWithExactlyOneFrogActive) {
    // The arrow to press and the frog that must be in view after it. Each step starts from where
    // the one before ended, so the rows cannot be reordered.
    struct Step {
        const char* arrow;
        std::int32_t frog;
    };
    // Frog 0 is in view at the start, so the first Left goes round the low end to 3 and the Right
    // after it goes round the high end back to 0. The last step leaves frog 2 in view, which the
    // check after the loop relies on.
    const Step steps[] = {{"Left", 3},  {"Right", 0}, {"Right", 1}, {"Right", 2},
                          {"Right", 3}, {"Right", 0}, {"Left", 3},  {"Left", 2}};
    press("UI/Menu/Frogs");
    seconds(0.5);
    for (const Step& st : steps) {
        SCOPED_TRACE(std::string(st.arrow) + " to " + std::to_string(st.frog));
        press((std::string("UI/Selector_Frogs/") + st.arrow).c_str());
        EXPECT_EQ(sl->frogNum, st.frog);
        int active = 0;
        for (std::int32_t f = 0; f < 4; ++f) active += sl->frogRoot(f)->activeSelf() ? 1 : 0;
        EXPECT_EQ(active, 1);
        EXPECT_TRUE(sl->frogRoot(st.frog)->activeSelf());
        // The run controller plays the frog in view.
        EXPECT_EQ(mc->player, sl->frogRoot(st.frog));
        // The frog's root, animator, collider and death script are held in separate places. All of
        // them must move together, or a run would steer one frog and animate or collide with
        // another.
        EXPECT_EQ(sl->frogMain, sl->frogRoot(st.frog));
        EXPECT_EQ(mc->anim, sl->frogRoot(st.frog)->getComponent<eng::Animator>());
        EXPECT_EQ(mc->bCol->gameObject(), sl->frogRoot(st.frog));
        EXPECT_EQ(mc->pChoices[0]->pDeath, mc->pScr);
        EXPECT_EQ(
            scene->find("UI/Selector_Frogs/Selector_BG/Frog_name")->getComponent<eng::Text>()->text,
            Variable_Manager::GetName()[static_cast<std::size_t>(st.frog)]);
        // Only Daz is owned: the others can be looked at, not left with or dressed.
        const bool locked = st.frog != 0;
        EXPECT_EQ(vm->unlockButton->gameObject()->activeSelf(), locked);
        EXPECT_EQ(vm->closeFrogBtn->interactable, !locked);
        EXPECT_EQ(vm->accessoriesButton->interactable, !locked);
        if (locked) {
            EXPECT_EQ(sl->frogAmount, vm->frogsCost[static_cast<std::size_t>(st.frog)]);
        }
    }
    // An arrow with neither word in its name only refreshes the screen.
    auto& other = scene->create("Middle").add<FunctionCalls>();
    // A component made by hand has no wiring from the scene, so it needs its variable manager
    // before FrogSwitch() is called.
    other.varManager = vm;
    other.FrogSwitch();
    EXPECT_EQ(sl->frogNum, 2);
    // A frog number that is none of the four comes back into the roster.
    for (std::int32_t bad : {9, -5}) {
        sl->frogNum = bad;
        other.FrogSwitch();
        // A number above the roster comes back as the first frog and one below it as the last: 9
        // becomes 0 and -5 becomes 3.
        EXPECT_EQ(sl->frogNum, bad > 3 ? 0 : 3);
        EXPECT_TRUE(sl->frogRoot(sl->frogNum)->activeSelf());
    }
}

TEST_F(Store, DazIsPlayableWithoutHisOwnershipFlag) {
    // With the flag cleared, the buttons below can only be right if frog 0 counts as owned
    // whatever the flag says. The others start out locked.
    sl->frogsObtained[0] = false;
    // Starting from 3, one press of the right arrow wraps to frog 0, so the screen is refreshed by
    // a real switch.
    sl->frogNum = 3;
    press("UI/Menu/Frogs");
    seconds(0.5);
    press("UI/Selector_Frogs/Right");
    EXPECT_EQ(sl->frogNum, 0);
    EXPECT_FALSE(vm->unlockButton->gameObject()->activeSelf());
    EXPECT_TRUE(vm->closeFrogBtn->interactable);
    EXPECT_TRUE(vm->accessoriesButton->interactable);
}

TEST_F(Store, FrogOffersNameTheFirstFrogOfThePriceInBothLanguages) {
    // cost replaces the whole price table, indexed by frog. amount is the price label, which
    // groups thousands with commas, while the prompt writes the same number without them.
    struct Case {
        std::int32_t lang;
        std::vector<std::int32_t> cost;
        const char* flies;
        std::int32_t shown;  // frog in view
        const char* amount;
        const char* prompt;
        std::int32_t itemType;
    };
    // 1500 flies are just enough for frog 1 and 1499 are one short, which gives the other prompt
    // and -1 as the pending kind. In the row with 2000 twice, frog 2 is in view but the search by
    // price meets frog 1 first, so the prompt names Davo.
    const Case cases[] = {
        {kEn,
         {0, 1500, 3000, 6000},
         "1500",
         1,
         "1,500",
         "Do you want to buy Davo the frog for 1500 flies ?",
         1},
        {kEn,
         {0, 1500, 3000, 6000},
         "99999",
         2,
         "3,000",
         "Do you want to buy Rerir the frog for 3000 flies ?",
         1},
        {kEn,
         {0, 1500, 3000, 6000},
         "6000",
         3,
         "6,000",
         "Do you want to buy O'Rerir the frog for 6000 flies?",
         1},
        {kZh, {0, 1500, 3000, 6000}, "6000", 3, "6,000", "你想要花6000苍蝇购买奥布莱恩吗?", 1},
        {kZh,
         {0, 1500, 3000, 6000},
         "2999",
         2,
         "3,000",
         "啊哦, 你没有足够的苍蝇, 想要去苍蝇商店买一些吗?",
         -1},
        {kEn,
         {0, 1500, 3000, 6000},
         "1499",
         1,
         "1,500",
         "Uh Oh, You don't have enough flies, purchase more flies from the fly store?",
         -1},
        // Two frogs of one price: the prompt names the first of them.
        {kEn,
         {0, 2000, 2000, 1234567},
         "5000",
         2,
         "2,000",
         "Do you want to buy Davo the frog for 2000 flies ?",
         1},
        {kEn,
         {0, 2000, 2000, 1234567},
         "9999999",
         3,
         "1,234,567",
         "Do you want to buy O'Rerir the frog for 1234567 flies?",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.prompt));
        reset();
        SetUp();
        lang(c.lang);
        // Set before the frog screen opens, so each price shown from here on comes from the case's
        // own table.
        vm->frogsCost = c.cost;
        totals("0", c.flies);
        press("UI/Menu/Frogs");
        seconds(0.5);
        showFrog(c.shown);
        press("UI/Selector_Frogs/Unlock");
        EXPECT_EQ(vm->flyAmountText->text, c.amount);
        EXPECT_EQ(frogPrompt(), c.prompt);
        EXPECT_EQ(fn->itemType, c.itemType);
    }
}

TEST_F(Store, BuyingAFrogPaysOnceOwnsTheFirstOfThePriceAndKeepsTheFrogInView) {
    struct Case {
        std::vector<std::int32_t> cost;
        std::int32_t shown;
        const char* flies;
        std::vector<bool> owned;
        const char* fliesAfter;
    };
    // The amount taken is the price of the frog in view: 7000 - 6000 leaves 1000. In the last row
    // 2500 - 2000 leaves 500, and the ownership flag set is that of frog 1 although frog 2 is
    // shown.
    const Case cases[] = {
        {{0, 1500, 3000, 6000}, 1, "1500", {true, true, false, false}, "0"},  // exactly enough
        {{0, 1500, 3000, 6000}, 3, "7000", {true, false, false, true}, "1000"},
        // Same price twice: the purchase goes to the first of them, whichever is shown.
        {{0, 2000, 2000, 6000}, 2, "2500", {true, true, false, false}, "500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.shown));
        reset();
        SetUp();
        vm->frogsCost = c.cost;
        totals("0", c.flies);
        press("UI/Menu/Frogs");
        seconds(0.5);
        showFrog(c.shown);
        press("UI/Selector_Frogs/Unlock");
        seconds(0.5);
        press("UI/Selector_Frogs/BuyPrompt/Confirm");
        EXPECT_EQ(sl->frogsObtained, c.owned);
        EXPECT_EQ(flies(), c.fliesAfter);
        // Buying must not move the view, even when the frog bought is not the one shown.
        EXPECT_EQ(sl->frogNum, c.shown);
        EXPECT_FALSE(vm->unlockButton->gameObject()->activeSelf());
        EXPECT_TRUE(vm->closeFrogBtn->interactable);
        EXPECT_TRUE(vm->accessoriesButton->interactable);
    }
}

TEST_F(Store, ShortOfFliesAtConfirmOpensTheGemPageAndAPriceOfNoFrogBuysNothing) {
    totals("0", "100");
    // Calls the payment step without the prompt before it. The step checks the total itself: 100
    // is less than 1500, so no flies go and the gem page opens.
    fn->BuyFrogForFliesPayment(1500);
    EXPECT_TRUE(vm->storeButtonTab->isOn());
    EXPECT_TRUE(gemPage()->activeSelf());
    EXPECT_EQ(flies(), "100");
    totals("0", "9000");
    // Puts the screen in its locked state first, so the last two checks can tell that the payment
    // step changed the buttons.
    vm->unlockButton->gameObject()->setActive(true);
    vm->closeFrogBtn->interactable = false;
    // No frog costs 4321, so no flag is set and no flies are taken, though 9000 would cover it.
    // The screen is still unlocked at the end.
    fn->BuyFrogForFliesPayment(4321);
    EXPECT_EQ(flies(), "9000");
    EXPECT_EQ(sl->frogsObtained, (std::vector<bool>{true, false, false, false}));
    EXPECT_FALSE(vm->unlockButton->gameObject()->activeSelf());
    EXPECT_TRUE(vm->closeFrogBtn->interactable);
}

// ---------------------------------------------------------------- accessories and skins

class Dressing : public Store {
  protected:
    // The accessory page of frog f open, its introduction dismissed.
    void openPage(std::int32_t f) {
        // A frog that is not owned has its accessories button disabled, so the page could not be
        // opened for it. Frog 0 needs no flag and is left out.
        for (std::int32_t i = 1; i < 4; ++i) sl->frogsObtained[static_cast<std::size_t>(i)] = true;
        press("UI/Menu/Frogs");
        seconds(0.5);
        showFrog(f);
        press("UI/Selector_Frogs/AccessoriesButton");
        seconds(0.5);
        press("UI/Selector_Frogs/Accessories_Page/AccessoryIntro/OK");
    }
    // k is the place on the page, 0 to 2. The digit leads the control's name, and the game reads
    // the slot from it.
    void pressAcc(int k) {
        press(("UI/Selector_Frogs/Accessories_Page/" + std::to_string(k) + "_Acc").c_str());
    }
    void pressSkin(int k) {
        press(("UI/Selector_Frogs/Accessories_Page/" + std::to_string(k) + "_Skin").c_str());
    }
    // Waits half a second first, so the prompt has had time to come in before its button is
    // pressed.
    void confirm() {
        seconds(0.5);
        press("UI/Selector_Frogs/BuyPrompt/Confirm");
    }
    // Ownership and wearing are flat lists of twelve with three entries for each frog, so frog 1
    // has 3, 4 and 5. f must be 0 to 3; the index is not checked.
    std::vector<bool> slots(const std::vector<bool>& v, std::int32_t f) const {
        return {v[3 * f], v[3 * f + 1], v[3 * f + 2]};
    }
};

TEST_F(Dressing, AccessoryAndSkinPromptsFollowTheirTablesInBothLanguages) {
    struct Case {
        std::int32_t lang;
        std::int32_t frog;
        bool skin;
        int k;
        const char* prompt;
        const char* amount;
    };
    // The item number is frog * 3 + k, so the cape of frog 3 at place 2 is 3 * 3 + 2 = 11. The
    // rows mix frogs, places and languages so that a wrong index shows up as a wrong name or
    // price.
    const Case cases[] = {
        {kEn, 0, false, 0, "Do you want to buy the glasses for 200 flies?", "200"},
        {kZh, 1, false, 1, "你想要花600苍蝇购买喷气式背包吗?", "600"},
        {kEn, 3, false, 0, "Do you want to buy the monacle for 1050 flies?", "1,050"},
        {kEn, 3, false, 2, "Do you want to buy the cape for 1200 flies?", "1,200"},
        {kEn, 2, true, 1, "Do you want to buy Rerir's red skin 600 flies?", "600"},
        {kEn, 3, true, 1, "Do you want to buy Dodizi's blue skin for 800 flies?", "800"},
        {kZh, 3, true, 2, "你想要花900苍蝇购买奥布莱恩的棕色皮肤吗?", "900"},
        {kEn, 0, true, 2, "Do you want to buy Daz's blue skin for 350 flies?", "350"},
        {kZh, 1, true, 2, "你想要花500苍蝇购买瑞安的黑色皮肤吗?", "500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prompt);
        reset();
        SetUp();
        lang(c.lang);
        // More than any price in the table, so no case ends in the text for too few flies.
        totals("0", "5000");
        openPage(c.frog);
        if (c.skin) {
            pressSkin(c.k);
        } else {
            pressAcc(c.k);
        }
        EXPECT_EQ(sl->accessoriesPrompt->text, c.prompt);
        EXPECT_EQ(vm->flyAmtTextForAccsory->text, c.amount);
        // The pending kind tells the confirm which list to buy from: 2 for an accessory, 3 for a
        // skin. itemAccessory holds the item number for both.
        EXPECT_EQ(fn->itemType, c.skin ? 3 : 2);
        EXPECT_EQ(fn->itemAccessory, c.frog * 3 + c.k);
        EXPECT_EQ(mc->accessories->currentStateName(), "UI_bounceIn");
    }
}

TEST_F(Dressing, WithNoFliesEveryOfferIsTheNotEnoughTextAndConfirmGoesToTheFlyStore) {
    for (std::int32_t l : {kEn, kZh}) {
        for (bool skin : {false, true}) {
            reset();
            SetUp();
            lang(l);
            totals("0", "0");
            openPage(1);
            if (skin) {
                pressSkin(1);
            } else {
                pressAcc(1);
            }
            EXPECT_EQ(sl->accessoriesPrompt->text,
                      l == kEn ? "Uh Oh, You don't have enough flies, purchase more flies from "
                                 "the store?"
                               : "啊哦, 你没有足够的苍蝇, 想要去苍蝇商店买一些吗?");
            EXPECT_EQ(fn->itemType, -1);
            EXPECT_EQ(fn->itemVal, -1);
            confirm();
            // The store opens a short moment after the confirm, so the checks wait for it. The
            // popup may still be fading in, which is why any opacity above 0 will do.
            seconds(0.3);
            EXPECT_TRUE(vm->flyButtonTab->isOn());
            EXPECT_GT(vm->storePopup->alpha, 0.0f);
            EXPECT_EQ(sl->ownAcc, std::vector<bool>(12, false));
        }
    }
}

// A prompt acts once per opening: a second YES while it bounces away (or in the same frame as
// the first) buys nothing more, and no purchase leaves a total below 0.
TEST_F(Dressing, ASecondYesWhileThePromptClosesBuysNothingMore) {
    // what picks the route to the prompt, and the totals after are those of exactly one purchase.
    struct Case {
        const char* what;
        const char* gems;
        const char* flies;
        int framesBetween;  // 0: both presses reach the same frame
        const char* gemsAfter;
        const char* fliesAfter;
    };
    // Most totals would pay twice, so only the guard on the prompt can stop a second purchase: 200
    // gems would otherwise fall to 40 and 3000 flies to 0. The glasses rows start with the bare
    // price, where a second payment would leave -200.
    const Case cases[] = {
        {"offer 80", "200", "0", 0, "120", "1000"}, {"offer 80", "200", "0", 5, "120", "1000"},
        {"Davo", "0", "3000", 5, "0", "1500"},      {"glasses", "0", "200", 0, "0", "0"},
        {"glasses", "0", "200", 5, "0", "0"},       {"red skin", "0", "800", 5, "0", "500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(c.framesBetween) + " frames");
        reset();
        SetUp();
        totals(c.gems, c.flies);
        std::string confirmPath = "UI/Selector_Frogs/BuyPrompt/Confirm";
        const std::string what = c.what;
        if (what == "offer 80") {
            press("UI/Menu/Store");
            seconds(0.5);
            press("UI/Store/FlyPage/Offer_80");
            confirmPath = "UI/Store/StorePrompt/Confirm";
        } else if (what == "Davo") {
            press("UI/Menu/Frogs");
            seconds(0.5);
            showFrog(1);
            press("UI/Selector_Frogs/Unlock");
        } else {
            openPage(0);
            if (what == "glasses") {
                pressAcc(0);
            } else {
                pressSkin(1);
            }
        }
        seconds(0.5);
        eng::Button& yes = *scene->find(confirmPath)->getComponent<eng::Button>();
        engine().queueClick(yes);
        if (c.framesBetween > 0)
            frames(c.framesBetween);
        // With framesBetween at 0 no frame has run since the first click, so both are delivered
        // together. With 5, the first has been handled and the prompt is on its way out.
        engine().queueClick(yes);
        seconds(0.5);
        EXPECT_EQ(gems(), c.gemsAfter);
        EXPECT_EQ(flies(), c.fliesAfter);
        // The prompt must also end up fully hidden: the second press may not bring it back or stop
        // it from closing.
        EXPECT_EQ(yes.gameObject()->getComponentInParent<eng::CanvasGroup>()->alpha, 0.0f);
    }
}

TEST_F(Dressing, APaymentThatWouldLeaveATotalBelowZeroIsRefused) {
    totals("0", "150");
    openPage(0);
    // Sets the pending item by hand and calls the payments directly, since the prompts would not
    // offer what 150 flies cannot buy. The payments must do their own check against 200 and 300.
    fn->itemAccessory = 0;
    fn->BuyAccessoriesForFliesPayment(200);
    fn->itemAccessory = 1;
    fn->BuyTexturesForFliesPayment(300);
    EXPECT_EQ(flies(), "150");
    EXPECT_FALSE(sl->ownAcc[0]);
    EXPECT_FALSE(sl->ownTex[1]);
}

TEST_F(Dressing, AnOwnedAccessoryComesOffAndGoesBackWithEachPress) {
    totals("0", "5000");
    openPage(0);
    pressAcc(1);
    EXPECT_FALSE(accToggle(1)->isOn());  // offered, not yet worn
    confirm();
    // The price is taken once, 5000 - 300 = 4700, and the purchase also puts the accessory on. The
    // same total is checked again after the loop, because wearing an owned item costs nothing.
    EXPECT_EQ(flies(), "4700");
    EXPECT_TRUE(sl->ownAcc[1]);
    EXPECT_TRUE(sl->equiAcc[1]);
    EXPECT_TRUE(accToggle(1)->isOn());
    EXPECT_TRUE(sl->physcialAccessories[1]->activeSelf());
    // The accessory is on after the purchase, so the first press takes it off. The saved flag, the
    // toggle, the model and the toggle's mark must agree after each press.
    for (bool worn : {false, true, false}) {
        pressAcc(1);
        EXPECT_EQ(sl->equiAcc[1], worn);
        EXPECT_EQ(accToggle(1)->isOn(), worn);
        EXPECT_EQ(sl->physcialAccessories[1]->activeSelf(), worn);
        EXPECT_TRUE(accToggle(1)->graphic->enabled == worn);
    }
    EXPECT_EQ(flies(), "4700");
}

TEST_F(Dressing, DavosSetGivesTheJetpackWhileAllThreeAreWornAndReportsOnce) {
    totals("0", "5000");
    openPage(1);
    for (int k = 0; k < 3; ++k) {
        // Checked before each purchase, so one or two pieces are shown not to be enough; the third
        // completes the set.
        EXPECT_FALSE(mc->jetPackActive);
        pressAcc(k);
        confirm();
    }
    EXPECT_TRUE(sl->achievementsSaved[5]);
    EXPECT_TRUE(mc->jetPackActive);
    EXPECT_EQ(sl->skillImages[2]->sprite, "skill_5");
    // A second report would set the icon again.
    sl->skillImages[2]->sprite = "marked";
    // Taking off one piece ends the effect and putting it back restores it, but the achievement
    // was already recorded, so the planted icon name must still be there afterwards.
    pressAcc(2);
    EXPECT_FALSE(mc->jetPackActive);  // at once
    pressAcc(2);
    EXPECT_TRUE(mc->jetPackActive);
    EXPECT_EQ(sl->skillImages[2]->sprite, "marked");
    EXPECT_FALSE(mc->camoflaugeActive);
    EXPECT_FALSE(mc->slowmoActive);
}

TEST_F(Dressing, ASkinIsWornAloneAndAnUnownedOneLeavesTheWornOneSelected) {
    totals("0", "5000");
    // Each frog's first skin is owned and worn, as the load makes it.
    sl->ownTex[3] = sl->eqTex[3] = true;
    openPage(1);
    EXPECT_TRUE(skinToggle(0)->isOn());
    // Not owned: offered, the worn skin stays selected.
    pressSkin(2);
    EXPECT_TRUE(skinToggle(0)->isOn());
    EXPECT_FALSE(skinToggle(2)->isOn());
    EXPECT_EQ(fn->itemType, 3);
    confirm();
    EXPECT_EQ(flies(), "4500");
    // Buying a skin also puts it on, and only one skin can be worn: the flag moves from item 3 to
    // item 5. Item 3 stays owned, as the next check shows.
    EXPECT_EQ(slots(sl->eqTex, 1), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(slots(sl->ownTex, 1), (std::vector<bool>{true, false, true}));
    EXPECT_FALSE(skinToggle(0)->isOn());
    EXPECT_TRUE(skinToggle(2)->isOn());
    // The body shows the skin.
    auto* body = sl->frogRoot(1)->getComponent<eng::MeshRenderer>();
    // The renderer counts skins within the frog, so item 5 of the flat list is skin 2 here.
    EXPECT_EQ(body->skin, 2);
    // An owned skin is worn at a press.
    pressSkin(0);
    EXPECT_EQ(slots(sl->eqTex, 1), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(body->skin, 0);
    EXPECT_TRUE(skinToggle(0)->isOn());
    EXPECT_FALSE(skinToggle(2)->isOn());
    // The first skin is worn by the frog shown, not by Daz.
    EXPECT_EQ(slots(sl->eqTex, 0), (std::vector<bool>{false, false, false}));
}

TEST_F(Dressing, SharedPricesNameTheLowerSlotButTheItemPressedIsBought) {
    // Gives all three of frog 0's accessories one price, so a search by price cannot tell them
    // apart.
    vm->frogAccessoryCost = {250, 250, 250, 500, 600, 700, 800, 900, 1000, 1050, 1100, 1200};
    totals("0", "5000");
    openPage(0);
    pressAcc(2);
    EXPECT_EQ(sl->accessoriesPrompt->text, "Do you want to buy the glasses for 250 flies?");
    confirm();
    // The prompt's text is found by price and names place 0, but the purchase goes by the item
    // number recorded at the press, so place 2 is the one owned.
    EXPECT_EQ(slots(sl->ownAcc, 0), (std::vector<bool>{false, false, true}));
}

TEST_F(Dressing, BadTogglesAndSlotsAreRefusedWithNothingBought) {
    totals("0", "5000");
    openPage(0);
    // Each refusal is logged.
    expectError("the pressed control Hat is not named with its slot digit first");
    expectError("7_Acc of frog 3 is slot 16");
    expectError("accessory slot 12 is not one of 0 to 11");
    expectError("skin slot 12 is not one of 0 to 11");
    // The expected messages are all registered before the calls that cause them.
    expectError("frog 7 has no accessory page");
    auto& noDigit = scene->create("Hat").add<eng::Toggle>();
    fn->CheckOwnedOrBuyAccessory(noDigit.gameObject());
    fn->CheckOwnedOrBuyTexture(&noDigit);
    auto& beyond = scene->create("7_Acc").add<eng::Toggle>();
    sl->frogNum = 3;  // 3 x 3 + 7 is past slot 11
    fn->CheckOwnedOrBuyAccessory(beyond.gameObject());
    // The first number past the end of the twelve slots. Both payments must refuse it before
    // taking any flies, though 5000 would cover the price.
    fn->itemAccessory = 12;
    fn->BuyAccessoriesForFliesPayment(200);
    fn->BuyTexturesForFliesPayment(200);
    sl->frogNum = 7;
    // Frog 7 would lead to items from 21 on, far past the lists, so each of the three calls has to
    // cope with a frog number outside the roster.
    fn->SetCorrectAccessories();
    fn->SetAchievementsUI();
    fn->CheckAccsEquippedForAchvmnt();
    EXPECT_EQ(flies(), "5000");
    EXPECT_EQ(sl->ownAcc, std::vector<bool>(12, false));
    EXPECT_EQ(sl->equiAcc, std::vector<bool>(12, false));
}

TEST_F(Dressing, ThePageShowsWhatTheFrogInViewWears) {
    // Items 4 and 5 belong to frog 1, at places 1 and 2, so opening that frog's page must turn on
    // accessory toggle 1 and skin toggle 2.
    sl->ownAcc[4] = sl->equiAcc[4] = true;
    sl->ownTex[5] = true;
    // Clears frog 1's first skin so that only one of its skins is marked as worn when the page
    // opens.
    sl->eqTex[3] = false;
    sl->eqTex[5] = true;
    openPage(1);
    EXPECT_EQ(std::vector<bool>({accToggle(0)->isOn(), accToggle(1)->isOn(), accToggle(2)->isOn()}),
              (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(sl->physcialAccessories[4]->activeSelf());
    // Worn on Davo's posed body, so it hops with him.
    auto* jetpack = sl->physcialAccessories[4]->getComponent<eng::MeshRenderer>();
    EXPECT_EQ(jetpack->follow, sl->frogRoot(1)->getComponent<eng::MeshRenderer>());
    EXPECT_GE(jetpack->followPart, 0);
    EXPECT_TRUE(skinToggle(2)->isOn());
    EXPECT_FALSE(skinToggle(0)->isOn());
    // Davo's icons.
    EXPECT_EQ(accToggle(0)->gameObject()->getComponent<eng::Image>()->sprite, sl->slot_G1Images[3]);
    // The icon lists are flat like the ownership lists, so place 2 of frog 1 takes picture 5.
    EXPECT_EQ(sl->slot_G2Objects[2]->getComponent<eng::Image>()->sprite, sl->slot_G2Images[5]);
    // The introduction shows once and is remembered.
    EXPECT_TRUE(sl->accessoryStatus);
    press("UI/Selector_Frogs/Accessories_Page/Close");
    seconds(0.5);
    press("UI/Selector_Frogs/AccessoriesButton");
    seconds(0.5);
    // On the second opening the introduction stays hidden, because the status flag was set when it
    // was first shown.
    EXPECT_EQ(sl->accessoryAnim->currentStateName(), "Hidden");
}

// ---------------------------------------------------------------- achievements and multipliers

TEST_F(Store, MultipliersFollowTheFrogAndItsAchievements) {
    // earned lists achievement numbers, three to a frog. A frog is judged by its own three only.
    struct Case {
        std::int32_t frog;
        std::vector<int> earned;
        float flies, gems;  // the values after, from 9 and 9
        std::int32_t underwaterSpeed;
        bool rerirButton;
    };
    // An expected 9 means the multiplier was left alone, since 9 is planted before each call. Once
    // a frog has earned either of its multiplier achievements both values are written, as in the
    // second row, where gems become 1.0. A frog outside the roster gets 1.0 for both.
    const Case cases[] = {
        {0, {}, 9.0f, 9.0f, 1, false},  // keep
        {0, {0}, 1.1f, 1.0f, 1, false},
        {0, {2}, 1.3f, 1.3f, 1, false},
        {0, {0, 2}, 1.4f, 1.3f, 1, false},
        {0, {1, 3, 6, 9}, 9.0f, 9.0f, 1, false},  // other frogs' achievements count for nothing
        {1, {3}, 1.0f, 1.1f, 1, false},
        {1, {}, 9.0f, 9.0f, 1, false},
        {1, {4}, 9.0f, 9.0f, 2, false},
        {1, {3, 4}, 1.0f, 1.1f, 2, false},
        {2, {6}, 1.2f, 1.0f, 1, false},
        {2, {}, 9.0f, 9.0f, 1, false},
        {2, {7}, 9.0f, 9.0f, 1, true},
        {2, {6, 7}, 1.2f, 1.0f, 1, true},
        {3, {}, 9.0f, 9.0f, 1, false},
        {3, {9}, 1.4f, 1.0f, 1, false},
        {3, {10}, 1.0f, 1.2f, 1, false},
        {3, {9, 10}, 1.4f, 1.2f, 1, false},
        {4, {0, 2}, 1.0f, 1.0f, 1, false},  // no such frog
        {-1, {}, 1.0f, 1.0f, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("frog " + std::to_string(c.frog) + ", " + std::to_string(c.earned.size()) +
                     " earned");
        // The scene is not rebuilt between these cases, so everything the call reads or may change
        // is set again first.
        sl->achievementsSaved.assign(12, false);
        for (int i : c.earned) sl->achievementsSaved[static_cast<std::size_t>(i)] = true;
        sl->frogNum = c.frog;
        mc->fliesMultiplier = 9.0f;
        mc->gemsMultiplier = 9.0f;
        mc->underwaterSpeed = 1;
        sl->rerirSkillButton->setActive(false);
        fn->SetAchievementMultiplier();
        EXPECT_FLOAT_EQ(mc->fliesMultiplier, c.flies);
        EXPECT_FLOAT_EQ(mc->gemsMultiplier, c.gems);
        EXPECT_EQ(mc->underwaterSpeed, c.underwaterSpeed);
        EXPECT_EQ(sl->rerirSkillButton->activeSelf(), c.rerirButton);
    }
}

TEST_F(Store, SwitchingFromDazToDavoWithoutGemsKeepsDazsMultipliers) {
    sl->achievementsSaved[0] = sl->achievementsSaved[2] = true;
    fn->SetAchievementMultiplier();
    EXPECT_FLOAT_EQ(mc->fliesMultiplier, 1.4f);
    EXPECT_FLOAT_EQ(mc->gemsMultiplier, 1.3f);
    press("UI/Menu/Frogs");
    seconds(0.5);
    press("UI/Selector_Frogs/Right");
    EXPECT_EQ(sl->frogNum, 1);
    // Davo has earned nothing here, and in that case the recomputation on the switch writes
    // neither value, so the numbers worked out for Daz carry over.
    EXPECT_FLOAT_EQ(mc->fliesMultiplier, 1.4f);
    EXPECT_FLOAT_EQ(mc->gemsMultiplier, 1.3f);
}

TEST_F(Store, EarningSetsTheIconTheFlagAndTheEffect) {
    struct Case {
        std::int32_t frog;
        std::int32_t index;
        float flies;
        bool jetpack, camo, slowmo;
        const char* icon0;  // the frog screen's icons after
        const char* icon1;
        const char* icon2;
    };
    // Three achievements belong to each frog and the remainder picks the icon: 8 is frog 2, place
    // 2. Number 6 also belongs to frog 2, so with frog 0 in view it is recorded but no icon
    // changes.
    const Case cases[] = {
        {0, 0, 1.1f, false, false, false, "skill_0", "skill_locked", "skill_locked"},
        {0, 1, 5.0f, false, false, false, "skill_locked", "skill_1", "skill_locked"},
        {1, 5, 5.0f, true, false, false, "skill_locked", "skill_locked", "skill_5"},
        {2, 8, 5.0f, false, true, false, "skill_locked", "skill_locked", "skill_8"},
        {3, 11, 5.0f, false, false, true, "skill_locked", "skill_locked", "skill_11"},
        {3, 9, 1.4f, false, false, false, "skill_9", "skill_locked", "skill_locked"},
        // Another frog's achievement has no icon on this frog's screen.
        {0, 6, 5.0f, false, false, false, "skill_locked", "skill_locked", "skill_locked"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        sl->achievementsSaved.assign(12, false);
        sl->frogNum = c.frog;
        // Redraws the icons with nothing earned, so an icon set by the case before cannot pass for
        // this one's.
        fn->SetAchievementsUI();
        // 5 is a value no achievement gives, so finding it afterwards shows that the multiplier
        // was not touched.
        mc->fliesMultiplier = 5.0f;
        mc->jetPackActive = mc->camoflaugeActive = mc->slowmoActive = false;
        gc->AchvForAll(c.index);
        EXPECT_TRUE(sl->achievementsSaved[static_cast<std::size_t>(c.index)]);
        EXPECT_FLOAT_EQ(mc->fliesMultiplier, c.flies);
        EXPECT_EQ(mc->jetPackActive, c.jetpack);
        EXPECT_EQ(mc->camoflaugeActive, c.camo);
        EXPECT_EQ(mc->slowmoActive, c.slowmo);
        EXPECT_EQ(sl->skillImages[0]->sprite, c.icon0);
        EXPECT_EQ(sl->skillImages[1]->sprite, c.icon1);
        EXPECT_EQ(sl->skillImages[2]->sprite, c.icon2);
    }
    // Out of range: nothing recorded, and the log says so.
    expectError("achievement 12 reported");
    // These are the numbers just outside the range 0 to 11, one at each end.
    expectError("achievement -1 reported");
    sl->achievementsSaved.assign(12, false);
    gc->AchvForAll(12);
    gc->AchvForAll(-1);
    EXPECT_EQ(sl->achievementsSaved, std::vector<bool>(12, false));
    EXPECT_EQ(gc->achID.size(), 12u);
    EXPECT_FALSE(gc->leaderboardID.empty());
}

TEST_F(Store, RerirsFreeReviveShowsOnlyAtTheNextRecomputation) {
    sl->frogsObtained[2] = true;
    press("UI/Menu/Frogs");
    seconds(0.5);
    showFrog(2);
    sl->rerirSkillButton->setActive(false);
    gc->AchvForAll(7);
    EXPECT_FALSE(sl->rerirSkillButton->activeSelf());
    // Going to frog 3 and back to frog 2 makes the game work out the frog's effects again, and
    // that is what shows the button. Earning the achievement alone does not.
    press("UI/Selector_Frogs/Right");
    press("UI/Selector_Frogs/Left");
    EXPECT_TRUE(sl->rerirSkillButton->activeSelf());
}

TEST_F(Store, DazsFlyAchievementMakesEveryHopAHighJump) {
    // A single tap off a pad where a crocodile waits: bitten, unless Daz has earned it.
    for (bool earned : {false, true}) {
        SCOPED_TRACE(earned);
        reset();
        SetUp();
        settlePool();
        ASSERT_TRUE(app::startRun(engine()));
        // The first jump stays in the lane and serves to get the frog onto a pad, since the
        // crocodile has to be placed on the pad it stands on.
        mc->SetJump(mc->posVal, false);
        seconds(1.5);
        ASSERT_FALSE(mc->died);
        ASSERT_NE(mc->currentLilyID, nullptr);
        if (earned)
            gc->AchvForAll(1);
        mc->currentLilyID->hasCroc = true;
        mc->SetJump(mc->posVal, false);
        // No time passes between the jump and this check, so the bite is decided inside SetJump()
        // itself and not when the frog lands.
        EXPECT_EQ(mc->died, !earned);
    }
}

}  // namespace
}  // namespace lily::testing
