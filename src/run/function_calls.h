// The command class bound to interface controls, timeline signals and trigger volumes. Each
// subsystem defines the operations that belong to it in its own function_calls_*.cpp; their
// declarations are grouped here by subsystem.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/animator.h"
#include "platform/media.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/timeline.h"
#include "platform/ui.h"

namespace lily {

class Variable_Manager;
class Procedural_Manager;

class FunctionCalls : public eng::Behaviour {
  public:
    FunctionCalls();
    const char* typeName() const override { return "FunctionCalls"; }
    void describe(eng::FieldTable& t) override;

    Variable_Manager* varManager = nullptr;

    // ---- run: lane buttons and the pad-activation trigger (function_calls_run.cpp)
    void onTriggerEnter(eng::Collider& other) override;  // the pad-activation trigger
    void AddTapCount(std::int32_t pos);
    void TouchControls(std::int32_t dir, bool doubleTap);
    void ActivateLily(float pos);

    // ---- run: frog skills (function_calls_skills.cpp)

    // Locks the skill button and shows the icon of the frog's skill (false), or makes it usable
    // unless it is cooling down or a skill is running (true).
    void CheckAchvForSkillButton(bool active);
    // The skill button: fires the frog's skill and starts the button's 90 s cooldown.
    void ApplySkillAbility(eng::Button* thisButton);

    // ---- run: the death prompt's payments and the revives (function_calls_revive.cpp)

    // A paid revive makes the next one in the same currency this many times dearer.
    static constexpr std::int32_t kRevivePriceGrowth = 5;
    // The price after a paid revive. Prices only grow; one that would pass the largest 32-bit
    // number stays there instead of wrapping round to a negative (free) price.
    static std::int32_t GrownRevivePrice(std::int32_t price);
    // The price labels' units, in the player's language: English words in the English
    // interface, the Chinese units in the Chinese one.
    static constexpr const char* kFlyPriceSuffixEn = " flies";
    static constexpr const char* kGemPriceSuffixEn = " gems";
    static constexpr const char* kFlyPriceSuffixZh = " 个苍蝇";
    static constexpr const char* kGemPriceSuffixZh = " 宝石";

    // The price labels of the gem and fly revives show the next prices.
    void SetGemAndFlyReviveButtons();
    // Pays for a revive from the currency whose total `paymentType` shows ("Flies", "Gems" in
    // its object's name), or Rerir's free revive ("Rerir"), and revives; short of funds it opens
    // the store's page of that currency instead.
    void CheckPaymentAmount(eng::Text* paymentType);
    // A watched video's revive: the rewarded-video flow calls it with the prompt's animator.
    void ReviveFromAd(eng::Animator* deathPrmptAnim);
    void ResetFrogOnCurrentLilly();
    void ResetFrogUnderwater();
    // The frog as a fresh run starts it.
    void ResetFrog();

    // ---- flow: intro, countdown, restart and reset, menus, settings (function_calls_flow.cpp)

    // Intro timeline landmarks (seconds).
    static constexpr double kIntroCinematic = 25.1;     // start of the long cinematic
    static constexpr double kIntroSkipTo = 41.2;        // where the skip button lands
    static constexpr double kIntroLaterStart = 57.316;  // closing section on later starts

    // Timeline operations take the intro timeline. Called by name (timeline signals), they use
    // the timeline on this object, else the intro's.
    void LoopIntro(eng::Timeline* timeline);
    void ResumeIntro(eng::Timeline* timeline);
    void SkipIntro(eng::Timeline* timeline);
    void SwitchIntroCamToMainProfile();
    void SwitchMainToIntroProfile();
    void StartFrogSelected(eng::Animator* a);
    void StartFrogDeselected(eng::Animator* a);

    // Music and sound volumes (function_calls_audio.cpp): theme 0..4, fades of 0.02 a step.
    void SoundThemeSwitch(std::int32_t num);
    void FadeInSound(eng::AudioSource* audS, float vol);
    void FadeOutSound(eng::AudioSource* audS, float vol);
    void FadeInSFX(eng::AudioSource* audS, float vol);
    void SFXFadeSound(eng::AudioSource* auS);
    void ToggleSoundVol(std::int32_t val);

    // ---- flow: restart and reset (function_calls_reset.cpp)

    static constexpr float kResetDetectorDelay = 0.3f;  // s the float zone stays off after a reset
    static constexpr float kRestartedDelay = 0.1f;      // s until the camera check runs again
    static constexpr float kEnvActiveWait = 0.01f;      // s between two blocks coming back

    void ResetEnviro(eng::GameObject* environment);  // the prompt's restart
    void HomeButtonResetAll();                       // the prompt's way home
    void ResetEnviroToMainMenu(eng::GameObject* environment);
    void ResetEnvAll(Procedural_Manager* manager, eng::GameObject* environment);
    void ResetCamera();
    void ResetCrocPlayables(eng::GameObject* holder);
    void ResetDetector();
    void Restarted();
    void ResetUIMainContols();
    void ResetMainCam(eng::GameObject* object);
    void ReturnToMainGame(const std::string& sceneName);

    // ---- flow: the river of the next run (function_calls_river.cpp)
    // The prompt's "play this river again": the restart that follows lays the same river.
    void PlayRiverAgain();
    // The menu's daily button: lays the day's river in place of the menu's one; the play
    // button's start follows.
    void PlayDailyRiver();

    // ---- flow: menus and interface animation (function_calls_menus.cpp)
    // A frog-screen panel bounces out only while it shows, in only while it is not fully shown;
    // a death-prompt panel has its own exit.
    void PlayUI_Out(eng::Animator* uiAnim);
    void PlayUI_In(eng::Animator* uiAnim);
    void PlayUI_In_SV(eng::Animator* uiAnim);
    void FrogSelectUIIn(eng::Animator* anim);
    void FrogSelectUIOut(eng::Animator* anim);
    void MMStoreOut(eng::Animator* anim);
    void ToggleTabs(eng::GameObject* tabToggle);

    // ---- flow: settings, haptics and quality (function_calls_settings.cpp)
    // Each settings toggle is an off switch: on, its feature is off. Its state is kept in
    // SaveAndLoad.savedUserPrefs (0 effects, 1 music, 2 interface sounds, 3 haptics).
    void ToggleSFX(eng::Toggle* tgl);
    void ToggleMusic(eng::Toggle* tgl);
    void ToggleUIFX(eng::Toggle* tgl);
    // One haptic pulse unless the haptics toggle is on.
    void ApplyHaptics();
    // The ghost of the river's best run: off while the toggle is on; stored in entry 4.
    void ToggleGhost(eng::Toggle* tgl);
    // The gem packs' online time check: off while the toggle is on (no request at all, the
    // packs locked); switched back on, a check runs at once if the terms are accepted.
    void ToggleTimeCheck(eng::Toggle* tgl);
    // The marks on the pads a hop lands on: off while the toggle is on; stored in entry 6.
    void ToggleHopMarks(eng::Toggle* tgl);
    // Low ("1_L") and medium ("2_M") skin with two bones a vertex, high ("3_H") with four.
    void QualitySetting(eng::Toggle* thisToggle);

    // ---- store: currencies, frogs, accessories, skins (function_calls_store.cpp)

    // The purchase waiting for confirmation: its kind (0 short of gems, 1 a frog, 2 an
    // accessory, 3 a skin, 4 a fly offer, -1 short of flies), its price (-1 when unaffordable),
    // the accessory or skin slot, and the accessory or skin toggle last pressed.
    std::int32_t itemType = 0;
    std::int32_t itemVal = 0;
    std::int32_t itemAccessory = 0;
    eng::Toggle* thisToggle = nullptr;

    // Currencies and the fly store.
    void PurchaseFliesWithGems(std::int32_t amtVal);
    void PromptBuyButton();
    void CheckGemsToFliesPayment(std::int32_t purchaseAmt);
    void UIOutDelay();
    // The frog roster.
    void FrogSwitch();
    void SetFrogDescriptions(std::int32_t i);
    void SetFrogUnlockButton();
    void PurchaseFrogsWithFlies(std::int32_t amtVal);
    void BuyFrogForFliesPayment(std::int32_t purchaseAmt);
    void SetFrogBought(std::int32_t num, const std::string& longTxt, const std::string& nameTxt);
    void SetStoreToFrogSwitch(eng::Animator* anim);
    // Accessories and skins.
    void CheckOwnedOrBuyAccessory(eng::GameObject* thisButton);
    void SetPurchaseAccessoryAmount(std::int32_t amtVal);
    void BuyAccessoriesForFliesPayment(std::int32_t itemValue);
    void CheckOwnedOrBuyTexture(eng::Toggle* thisToggleItm);
    void SetPurchaseTextureAmount(std::int32_t amtVal);
    void BuyTexturesForFliesPayment(std::int32_t itemValue);
    void SetCorrectAccessories();
    void SetAccessoryPage();
    // Achievements and multipliers.
    void SetAchievementMultiplier();
    void SetAchievementsUI();
    void CheckAccsEquippedForAchvmnt();

  private:
    // Each subsystem registers its operations that are called by name.
    void registerRunCalls();
    void registerFlowCalls();
    void registerSkillCalls();
    // The jetpack's lift-off, one step a frame, until the flight steering takes over.
    eng::Routine MovePlayerUp();
    void registerStoreCalls();
    // A store panel bounces in (the accessory introduction, the purchase prompt).
    void storePanelIn(eng::Animator* uiAnim);
    // Wears skin `slot` on the frog in play, and marks it the frog's worn skin.
    void wearSkin(std::int32_t slot);
    // The slot of a pressed accessory or skin toggle's object (frog x 3 + its leading digit);
    // nothing, with a log line, when the name starts with no digit or the slot is not 0 to 11.
    std::optional<std::int32_t> pressedSlot(const eng::GameObject* o) const;
    // A store item was chosen and confirm may act on it.
    bool pending_ = false;
    eng::Timeline* introTimeline() const;
    void registerAudioCalls();
    eng::Routine FadeInRoutine(eng::AudioSource* audS, float vol, bool loop);
    eng::Routine FadeOutRoutine(eng::AudioSource* audS, float vol);
    // A fade on a source ends once a newer fade on the same source has begun: a fade-in
    // replaces whatever fade runs on its source.
    std::uint32_t beginFade(eng::AudioSource* audS);
    bool fadeCurrent(const eng::AudioSource* audS, std::uint32_t ticket) const;
    void endFade(const eng::AudioSource* audS, std::uint32_t ticket);
    struct FadeTicket {
        const eng::AudioSource* source = nullptr;
        std::uint32_t ticket = 0;
    };
    static constexpr std::size_t kFadeSources = 8;  // sources faded by one command object at once
    std::array<FadeTicket, kFadeSources> fadeTickets_{};
    std::uint32_t nextFadeTicket_ = 0;
    void storeUserPref(std::size_t entry, bool value);
    eng::Routine SetEnvActive(Procedural_Manager* manager);
    // The revives' common end: the prompt leaves, the post-processing comes back, the frog
    // returns to its pad or to its swim.
    void revive();
};

}  // namespace lily
