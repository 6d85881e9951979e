/*
 * Holds the game's built-in texts in English and Chinese and decides which set is current. The
 * frog texts are static, and two static pointers select the set, so a language change copies no
 * frog text and GetName() and GetDesc() follow it at once. awake() points both back to English;
 * SetLangStrings() moves them as a pair and also assigns the matching tutorial messages to the
 * main control. A language chosen before awake() is therefore lost and has to be set again after
 * it. describe() lists the texts, prices and scene references in a field table under their member
 * names.
 */
#include "startup/variable_manager.h"

#include "persist/save_and_load.h"
#include "platform/log.h"
#include "run/main_control.h"
#include "startup/screen_resolutions.h"
#include "world/vuraz_attack.h"

namespace lily {

// "\n" breaks the line where the frog screen's description box is too narrow for it.
const Variable_Manager::FrogTexts Variable_Manager::frogNameEng = {"DAZ", "DAVO", "RERIR",
                                                                   "O'RERIR"};
// Each entry belongs to the frog with the same index in the name arrays. O'Rerir's text is written
// as two adjacent literals that join into one string, so a comma between them would give five
// entries and no longer fit the array.
const Variable_Manager::FrogTexts Variable_Manager::frogDescEng = {
    "Daz is quite a friendly treefrog, he likes to catch\n flies and hop around.",
    "Davo looks to the skies, speeding through the breeze\n is what inspires him.",
    "Rerir is cautious and curious about his surrounds. He is best know for his disguise.",
    "Born in a royal family, O'Rerir was once the King of frogs, though many questioned his "
    "appetite.",
};
const Variable_Manager::FrogTexts Variable_Manager::frogNameChinese = {"彦", "瑞安", "布莱恩",
                                                                       "奥布莱恩"};
// Keeps the frog order of the English array, because a frog number indexes whichever set is
// current.
const Variable_Manager::FrogTexts Variable_Manager::frogDescChinese = {
    "彦很友好, 他很愿意帮你抓一些苍蝇",
    "瑞安看向天空, 于微风中跳跃是他生活的灵感来源",
    "布莱恩对周围的环境保持谨慎和好奇, 他的伪装极其出名",
    "出生于皇室的奥布莱恩, 曾经是青蛙之王, 尽管很多蛙质疑过他的食量是不是国王级",
};

// English until a language is set.
const Variable_Manager::FrogTexts* Variable_Manager::frogName = &Variable_Manager::frogNameEng;
// Only an address is stored, so both pointers are set before any constructor runs. The strings
// behind them are built during start-up, so another file's static initializer must not read them
// yet.
const Variable_Manager::FrogTexts* Variable_Manager::frogDesc = &Variable_Manager::frogDescEng;

// Both lists hold eleven messages in the same order, so an index means the same message in either
// language. The repeated "Good Luck" takes up indexes 2 and 3; dropping one would shift every
// message after it.
Variable_Manager::Variable_Manager()
    : messsagesEng{
          "Tap the controls to move to either the left, middle or right rows",
          "Double Tap the buttons to do a high jump over the hungry crocs",
          "Good Luck",
          "Good Luck",
          "Underwater Mode",
          "Drag the left side to swim forward, drag the right to swim up and down",
          "Jump into the whirlpools to swim underwater. Watch out for crocs!",
          "Croc Alert",
          "Whirlpools",
          "Bubbles",
          "Swim into the bubbles to go back to the surface",
      },
      messagesChinese{
          "点击控件以移至左，中或右行",
          "双击按钮，在饥饿的鳄鱼上跳高",
          "祝好运",
          "祝好运",
          "水下模式",
          "拖动左侧以向前游泳，拖动右侧以向上游泳",
          "跳进漩涡中在水下游泳. 提防鳄鱼！",
          "鳄鱼警报",
          "漩涡池",
          "泡泡",
          "游进气泡回到表面",
      } {}

// The pointers are shared by the whole process and outlast this object, so a new instance starts
// by undoing the language an earlier one may have left.
void Variable_Manager::awake() {
    frogName = &frogNameEng;
    frogDesc = &frogDescEng;
}

// The frog texts change for the whole process, the tutorial messages only for the main control
// wired to this instance. Without a main control the frog texts still change.
void Variable_Manager::SetLangStrings(std::int32_t num) {
    if (num == 2) {
        frogName = &frogNameChinese;
        frogDesc = &frogDescChinese;
        if (mainControl != nullptr)
            mainControl->messages = messagesChinese;
    } else if (num == 1) {
        frogName = &frogNameEng;
        frogDesc = &frogDescEng;
        if (mainControl != nullptr)
            mainControl->messages = messsagesEng;
    }
}

namespace {
// A profile that is not wired is listed as the text "null", so the callbacks in describe() never
// read through a null pointer.
eng::FieldValue profileName(const eng::PostProfile* p) {
    return {p != nullptr ? p->name : "null", false, 0};
}
// The callbacks keep a reference to v, not a copy, so the array must outlive them. The four arrays
// passed in are static and meet this; a local array would not.
void addTexts(eng::FieldTable& t, const std::string& name, const Variable_Manager::FrogTexts& v) {
    t.addArray(
        name,
        [&v](std::size_t i) {
            return eng::FieldValue{v[i], false, 0};
        },
        {}, [&v] { return v.size(); });
}
}  // namespace

void Variable_Manager::describe(eng::FieldTable& t) {
    addTexts(t, "frogNameEng", frogNameEng);
    addTexts(t, "frogDescEng", frogDescEng);
    addTexts(t, "frogNameChinese", frogNameChinese);
    addTexts(t, "frogDescChinese", frogDescChinese);
    // This entry and the next go through GetName() and GetDesc() on each call, so they show the
    // language current at that moment, unlike the four fixed arrays above.
    t.addArray(
        "frogName",
        [](std::size_t i) {
            return eng::FieldValue{GetName()[i], false, 0};
        },
        {}, [] { return GetName().size(); });
    t.addArray(
        "frogDesc",
        [](std::size_t i) {
            return eng::FieldValue{GetDesc()[i], false, 0};
        },
        {}, [] { return GetDesc().size(); });
    t.add("messsagesEng", messsagesEng);
    t.add("messagesChinese", messagesChinese);
    t.add("restartDistance", restartDistance);
    t.add("enableCinematics", enableCinematics);
    t.add("frogsCost", frogsCost);
    t.add("frogAccessoryCost", frogAccessoryCost);
    t.add("frogTextureCost", frogTextureCost);

    t.addRef("saveLoad", saveLoad);
    t.addRef("mainControl", mainControl);
    t.addRef("screenRes", screenRes);
    t.addRef("vurazAttack", vurazAttack);
    // The three profiles are listed by name, not as references. The pointer is read through this
    // when the callback runs, so a profile changed later shows its new name.
    t.add("ppProfileMain", [this](std::size_t) { return profileName(ppProfileMain); }, {});
    t.add("ppProfileIntro", [this](std::size_t) { return profileName(ppProfileIntro); }, {});
    t.add("ppUnderwater", [this](std::size_t) { return profileName(ppUnderwater); }, {});
    t.addRef("mainCamHolder", mainCamHolder);
    t.addRef("mainCam", mainCam);
    t.addRef("skipIntroButton", skipIntroButton);
    t.addRef("unlockButton", unlockButton);
    t.addRef("closeFrogBtn", closeFrogBtn);
    t.addRef("accessoriesButton", accessoriesButton);
    t.addRef("frogBuyPrompt", frogBuyPrompt);
    t.addRef("backBtn", backBtn);
    t.addRef("storeBackBtn", storeBackBtn);
    t.addRef("mainStoreButton", mainStoreButton);
    t.addRef("storeButton", storeButton);
    t.addRef("storeButtonTab", storeButtonTab);
    t.addRef("flyButtonTab", flyButtonTab);
    t.addRef("storeMessagePrompt", storeMessagePrompt);
    t.addRef("frogMessagePrompt", frogMessagePrompt);
    t.addRef("flyAmountText", flyAmountText);
    t.addRef("flyAmtTextForAccsory", flyAmtTextForAccsory);
    t.addRef("settingsButton", settingsButton);
    t.addRef("privacyButton", privacyButton);
    t.addRef("otherToggle", otherToggle);
    t.addRef("audioToggle", audioToggle);
    t.addRef("settingBtnExit", settingBtnExit);
    t.addRef("storeBtnExit", storeBtnExit);
    t.addRef("hapticsToggle", hapticsToggle);
    t.addRefs("music", music);
    t.addRefs("soundEffects", soundEffects);
    t.addRef("GemsUI", GemsUI);
    t.addRef("storePopup", storePopup);
    t.addRef("deathPrmptCnGrp", deathPrmptCnGrp);
    t.addRef("androidManager", androidManager);
    t.add("_introCamDefPos", _introCamDefPos);
    t.add("_introCamDefEulAng", _introCamDefEulAng);
    t.add("introCamFrogSelectPos", introCamFrogSelectPos);
    t.add("introCamFroSelectEuAng", introCamFroSelectEuAng);
    t.addRef("playBtn", playBtn);
    t.addRef("frogButton", frogButton);
}

}  // namespace lily
