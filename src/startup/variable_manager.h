// The hub of the main scene: the built-in texts in English and Chinese (frog names and
// descriptions, the eleven tutorial messages), the current language, the store prices, two
// tuning values, and the scene references through which the command class and the other
// behaviours reach the rest of the game.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/media.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace lily {

class MainControl;
class SaveAndLoad;
class ScreenResolutions;
class VurazAttack;

class Variable_Manager : public eng::Behaviour {
  public:
    using FrogTexts = std::array<std::string, 4>;  // index = frog number

    Variable_Manager();
    const char* typeName() const override { return "Variable_Manager"; }
    void describe(eng::FieldTable& t) override;
    void awake() override;

    // --- texts shared by the whole process (filled once, when the class is first used)
    static const FrogTexts frogNameEng;
    static const FrogTexts frogDescEng;
    static const FrogTexts frogNameChinese;
    static const FrogTexts frogDescChinese;
    // The frog texts of the current language.
    static const FrogTexts& GetName() { return *frogName; }
    static const FrogTexts& GetDesc() { return *frogDesc; }

    // 2 Chinese, 1 English; any other number changes nothing.
    void SetLangStrings(std::int32_t num);

    // --- instance texts and tuning values
    std::vector<std::string> messsagesEng;
    std::vector<std::string> messagesChinese;
    // The distance unit by which the camera holder is put behind the frog after a revive.
    float restartDistance = 5.0f;
    // The long intro cinematic is still to be shown (cleared once it has started, and at home).
    bool enableCinematics = true;

    // --- prices in flies (scene values)
    std::vector<std::int32_t> frogsCost;          // by frog number; Daz's entry is never read
    std::vector<std::int32_t> frogAccessoryCost;  // frog * 3 + accessory slot
    std::vector<std::int32_t> frogTextureCost;  // frog * 3 + skin; skins 0, 3, 6, 9 are never sold

    // --- shared references (scene values)
    SaveAndLoad* saveLoad = nullptr;
    MainControl* mainControl = nullptr;
    ScreenResolutions* screenRes = nullptr;
    VurazAttack* vurazAttack = nullptr;
    const eng::PostProfile* ppProfileMain = nullptr;
    const eng::PostProfile* ppProfileIntro = nullptr;
    const eng::PostProfile* ppUnderwater = nullptr;
    eng::GameObject* mainCamHolder = nullptr;
    eng::GameObject* mainCam = nullptr;
    eng::GameObject* skipIntroButton = nullptr;
    // frog screen
    eng::Button* unlockButton = nullptr;
    eng::Button* closeFrogBtn = nullptr;
    eng::Button* accessoriesButton = nullptr;
    eng::GameObject* frogBuyPrompt = nullptr;
    // store
    eng::Button* backBtn = nullptr;
    eng::Button* storeBackBtn = nullptr;
    eng::Button* mainStoreButton = nullptr;
    eng::Button* storeButton = nullptr;
    eng::Toggle* storeButtonTab = nullptr;
    eng::Toggle* flyButtonTab = nullptr;
    eng::GameObject* storeMessagePrompt = nullptr;
    eng::GameObject* frogMessagePrompt = nullptr;
    eng::Text* flyAmountText = nullptr;
    eng::Text* flyAmtTextForAccsory = nullptr;
    // settings and the privacy page
    eng::Button* settingsButton = nullptr;
    eng::Button* privacyButton = nullptr;
    eng::Toggle* otherToggle = nullptr;
    eng::Toggle* audioToggle = nullptr;
    eng::Button* settingBtnExit = nullptr;
    eng::Button* storeBtnExit = nullptr;
    // settings and sounds
    eng::Toggle* hapticsToggle = nullptr;
    std::vector<eng::AudioSource*> music;
    std::vector<eng::AudioSource*> soundEffects;
    // interface particles and prompts
    eng::GameObject* GemsUI = nullptr;
    eng::CanvasGroup* storePopup = nullptr;
    eng::CanvasGroup* deathPrmptCnGrp = nullptr;
    // held for the scene; the game's code does not use them
    eng::GameObject* androidManager = nullptr;
    eng::Vec3 _introCamDefPos{0.0f};
    eng::Vec3 _introCamDefEulAng{0.0f};
    eng::Vec3 introCamFrogSelectPos{0.0f};
    eng::Vec3 introCamFroSelectEuAng{0.0f};
    eng::Button* playBtn = nullptr;
    eng::Button* frogButton = nullptr;

  private:
    static const FrogTexts* frogName;
    static const FrogTexts* frogDesc;
};

}  // namespace lily
