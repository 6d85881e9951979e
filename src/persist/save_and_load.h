// The persistence hub: decides at start whether this is the first run, recovers the per-install
// key, restores every piece of saved progress into the labels, flag arrays, counters and scene
// objects the game works with, records the privacy acceptance, performs the full reset, and
// writes progress back (the full save on pause, resume and quit; the label watch; purchases).
//
// The store is the engine's (`Services::store`); without one (tests of other parts) nothing is
// read or written and the scene keeps its own values.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "persist/encryptor_decryptor.h"
#include "persist/run_history.h"
#include "persist/save_entries.h"
#include "platform/animator.h"
#include "platform/media.h"
#include "platform/object.h"
#include "platform/ui.h"
#include "shared/frogs.h"

namespace eng {
class KeyValueStore;
}

namespace lily {

class FunctionCalls;
class MainControl;
class GameCenter;
class Procedural_Manager;
class GemsTimeScript;

class SaveAndLoad : public eng::Behaviour {
  public:
    // Array sizes of the save format.
    static constexpr std::size_t kFrogs = kFrogCount;  // Daz, Davo, Rerir, O'Rerir
    static constexpr std::size_t kSlots = kSlotCount;  // accessories, skins, achievements
    static constexpr std::size_t kPopups = 5;          // the tutorial popups
    // effects, music, interface sounds, haptics, the ghost, the online time check, the hop
    // marks (all "off")
    static constexpr std::size_t kUserPrefs = 7;
    // The settings flag that switches the online time check of the gem packs off.
    static constexpr std::size_t kTimeCheckOffPref = 5;
    // The settings flag that switches the marks on the pads a hop lands on off.
    static constexpr std::size_t kHopMarksOffPref = 6;
    static constexpr std::size_t kSkillSprites = 13;  // 0..11 the earned icon of each achievement
    static constexpr std::size_t kGemPacks = 4;

    SaveAndLoad();
    const char* typeName() const override { return "SaveAndLoad"; }
    void describe(eng::FieldTable& t) override;
    void start() override;
    void update() override;
    void onApplicationPause(bool paused) override;
    void onApplicationQuit() override;

    // ---- keys
    // Scrambles only the key entry. A setting with a fixed default: every build that shares a
    // store must keep it.
    static inline std::int32_t standardKey = kDefaultStandardKey;
    // The per-install key, drawn in [128, 256) on a first run.
    static inline std::int32_t key = 0;
    static std::int32_t Key() { return key; }
    // The engine's identifier of the frog material's texture slot.
    static inline const std::int32_t textureMain =
        static_cast<std::int32_t>(eng::stateHash("Texture2D_75FE6576"));

    // ---- scene references: labels whose texts are the only copy of these numbers
    eng::Text* totalGemsText = nullptr;
    eng::Text* mainFliesUI = nullptr;
    eng::Text* highScoreUI = nullptr;
    eng::Text* gemsInDeathUI = nullptr;
    eng::Text* gemsInFrogsUI = nullptr;
    eng::Text* fliesUI_1 = nullptr;
    eng::Text* fliesUI_2 = nullptr;

    // ---- scene values
    bool deleteAllSavedData = false;
    bool accessoryStatus = false;
    bool checkLoadPurchase = false;
    std::int32_t frogNum = 0;
    std::int32_t frogAmount = 4;

    // ---- the persisted flag arrays
    std::vector<bool> frogsObtained;
    std::vector<bool> ownAcc;
    std::vector<bool> equiAcc;
    std::vector<bool> ownTex;
    std::vector<bool> eqTex;
    std::vector<bool> achievementsSaved;
    // The UTC day each achievement was earned (yyyy-mm-dd), "" when it is not earned or was
    // earned before the days were kept.
    std::vector<std::string> achievementDates;
    std::vector<bool> popupMessagesPlayed;  // tutorial messages already shown
    std::vector<bool> savedUserPrefs;

    // ---- frogs, skins and accessories
    // The frogs' body meshes; the parent of each is that frog's root object.
    std::vector<eng::GameObject*> frogMeshes;
    eng::GameObject* frogMain = nullptr;  // the root object of the frog now played
    // Skin textures, index frog x 3 + skin: the skin number of the frog's model.
    std::vector<std::int32_t> frogTexture;
    // The texture now on each frog's body (material 0's `textureMain`). The renderer shows the
    // frog's model in this skin.
    std::vector<std::int32_t> frogSkinShown;
    // The material now on Rerir's body (MainControl.normalRerir or camoRerir).
    std::int32_t rerirBodyMaterial = 0;
    std::vector<eng::Toggle*> accessToggles;
    std::vector<eng::Toggle*> texToggles;
    std::vector<eng::GameObject*> physcialAccessories;
    std::vector<eng::Toggle*> slot_G1Objects;
    std::vector<eng::Toggle*> userPrefsToggle;
    std::vector<eng::Image*> skillImages;
    std::vector<std::string> skill_Images;  // sprite names
    eng::CanvasGroup* welcomeN_page = nullptr;
    eng::GameObject* storeNoticeIcon = nullptr;
    eng::GameObject* frogNoticeIcon = nullptr;
    eng::Animator* accessoryAnim = nullptr;

    // ---- hubs
    MainControl* mainControl = nullptr;
    FunctionCalls* fnCalls = nullptr;
    GemsTimeScript* gemtimeScr = nullptr;  // the gem-pack timer
    GameCenter* gC = nullptr;
    Procedural_Manager* prMan = nullptr;

    // ---- held for other parts of the game
    eng::CameraData* introCamData = nullptr;
    eng::CameraData* mainCamData = nullptr;  // the main camera's post-processing switch
    std::vector<eng::GameObject*> sceneLillies;
    std::vector<const eng::VideoClip*> videoClps;
    std::vector<const eng::AudioClip*> gameMusicThemes;
    eng::Text* accessoriesPrompt = nullptr;
    std::vector<eng::GameObject*> slot_G2Objects;
    std::vector<std::string> slot_G1Images;
    std::vector<std::string> slot_G2Images;
    eng::GameObject* selectorBG = nullptr;
    eng::Button* closeAccessoriesBtn = nullptr;
    eng::GameObject* davoSkillButton = nullptr;
    eng::GameObject* rerirSkillButton = nullptr;
    eng::Animator* animA = nullptr;
    eng::GameObject* intro = nullptr;
    eng::GameObject* cinematicCam = nullptr;
    eng::GameObject* distanceUI = nullptr;
    eng::GameObject* environment = nullptr;
    eng::RectTransform* controlType = nullptr;
    std::int32_t lockedFrogMat = 0;

    // ---- scrambled entry names, computed at each start once the key is known
    std::u16string enc_tot_gems, enc_main_flies, enc_high_score, enc_frogs_obtained,
        enc_frog_equipped, enc_accessory_obtained, enc_accessory_equipped, enc_texture_obtained,
        enc_tex_equipped, enc_achievements_completed, enc_fly_amount_daz, enc_fly_amount_rerir,
        enc_col_gems_davo, enc_swim_davo, enc_swim_ORerir, enc_popup_played, enc_user_prefs,
        enc_storeN_icon, enc_frogN_icon, enc_welcomeN_page, enc_accessories_page;
    std::array<std::u16string, kGemPacks> enc_gem_packs;
    std::u16string enc_day_best;
    std::u16string enc_achievement_dates;
    // The privacy flag: empty until the acceptance is stored, then the scrambled name of
    // "Accepted".
    std::u16string enc_has_loaded;

    // ---- the label watch: the label texts last handled (none before the first frame)
    std::optional<std::string> gemsTextUpdated;
    std::optional<std::string> fliesTextUpdated;

    // ---- loading, first run and reset
    void LoadSavedValues();
    void LoadFrogsObtained();
    void LoadFrogAccessory();
    void LoadFrogTexture();
    void LoadAchievements();
    void CheckAccsEquippedForAchvmntSaved();
    void LoadPopupsPlayed();
    void LoadUserPreferences();
    void LoadNoticeIcons();
    void LoadAccessoriesPage();
    void HasAcceptedPrivacy();
    // Whether the game may ask the internet for the time: only once the player has accepted
    // the privacy terms, and not while the online time check is switched off in the settings.
    bool hasAcceptedTerms() const { return !enc_has_loaded.empty(); }
    bool timeCheckSwitchedOff() const {
        return kTimeCheckOffPref < savedUserPrefs.size() && savedUserPrefs[kTimeCheckOffPref];
    }
    void ResetAllSavedValues();
    void DeleteAndResetGame();
    void ResetStart();
    void SetRerirSkillEnded();

    // ---- saving
    void SaveHighScore();  // the full save, as one transaction
    void SaveUnlockedFrog();
    void SaveEquippedAccessory();
    void SaveEquippedTexture();
    void SaveAchievementsCompleted();
    void SavePopupMessagesPlayed();
    void SaveNoticeIcons();
    void SaveSettingsPreferences();
    void SaveAccessoriesMessage();
    void SaveFrogsObtained(std::string_view frogName);
    void SaveFrogAccessory();
    void SaveFrogTexture();
    // A purchase stores the totals it left together with what it bought (see the store), so a
    // kill right after never keeps the item and forgets the price, or takes gems and gives no
    // flies.
    void SaveCurrencyTotals();
    void SetHighScoreValue(std::int64_t value);

    // ---- the day's best: the best score of the day's river, kept with its UTC date
    // ("yyyy-mm-dd"; empty before the first daily run), so a new day starts at 0.
    std::string dayBestDate;
    std::int32_t dayBest = 0;
    // Raises the day's best of `day` to `score`; a score of another day than the one kept
    // starts that day afresh.
    void SetDayBestValue(const std::string& day, std::int64_t score);
    // The day's best of `day`: 0 unless the kept one is of that day.
    std::int32_t DayBestOf(const std::string& day) const;
    void LoadDayBest();
    void SaveDayBest();  // writes the entry, inside the caller's batch
    // ---- the ghosts: the best run of each river with its path (save_and_load_ghosts.cpp)
    // Stores a river's new best run: the best-score entry and the run's path in one
    // transaction, so a kill leaves the old best with its path or the new one with its own.
    // `replayed` is the river last played again (a run that met its ghost): the trim keeps it.
    bool SaveRunBest(std::int64_t seed, std::int64_t score, bool daily,
                     std::span<const std::uint8_t> recording, std::int64_t replayed);
    // The stored path of a river's best run and its score; false when there is none.
    bool LoadRunBest(std::int64_t seed, std::vector<std::uint8_t>& recording, std::int64_t& score);
    // Adds a finished run to the history (one transaction with its trim); false when it was
    // not stored (no store, or the write failed: logged).
    bool SaveRunHistory(const RunRecord& run);
    // The newest `count` runs, newest first, and the totals of every run kept.
    std::vector<RunRecord> LoadRunHistory(int count);
    RunTotals LoadRunTotals();

    // ---- the gem packs' start times (save_and_load_packs.cpp)
    void CheckPacktime();
    void SavePackTime(std::int32_t pack);
    std::chrono::sys_seconds DateTimeDecrypted(std::int32_t pack);

    // ---- the store's operations the load calls (through the run controller and the command
    // class; nothing when they are not wired, as in tests of other parts)
    void pendingSwitchCorrectFrog(eng::GameObject* frogRoot);  // MainControl.SwitchCorrectFrog
    void pendingSetFrogDescriptions(std::int32_t frog);        // FunctionCalls.SetFrogDescriptions
    void pendingSetCorrectAccessories();     // FunctionCalls.SetCorrectAccessories
    void pendingEnableAccessoriesButton();   // Variable_Manager.accessoriesButton
    void pendingSetAchievementMultiplier();  // FunctionCalls.SetAchievementMultiplier
    void pendingPrivacyAcceptedEvents();     // Variable_Manager.audioToggle, settingBtnExit,
                                             // storeBtnExit

    // Counts for tests and the driver: full saves begun, and those the store committed.
    std::int32_t fullSaves = 0;
    std::int32_t fullSavesCommitted = 0;

    // The root object of frog f (the parent of its body mesh), or nullptr.
    eng::GameObject* frogRoot(std::int32_t f) const;
    // Puts skin texture `textureIndex` (a slot) on frog f's body.
    void applySkin(std::int32_t frog, std::size_t textureIndex);

  private:
    eng::KeyValueStore* store() const;
    // Scrambled with the per-install key.
    std::u16string scrambled(std::u16string_view logical) const;
    std::u16string& nameField(std::size_t entry);
    void computeEntryNames();
    std::u16string keyEntryName() const;
    // The unscrambled value of the entry under `name`; empty when absent.
    std::u16string read(const std::u16string& name);
    bool write(const std::u16string& name, std::u16string_view value);
    bool writeLabel(const std::u16string& name, const eng::Text* label);
    bool present(const std::u16string& name, std::u16string& value);
    std::optional<std::int32_t> equippedFrog();
    bool recoverKey();
    bool recoverKeyFromEntries();
    void firstRunStep(bool labelsAsShown);
    void addToLabel(eng::Text* label, std::int64_t amount);

    // Scratch texts for the label watch, so a gem pickup stores its total without allocating.
    std::u16string watchValue_;
    // The entry names have been computed from a known per-install key. Until then nothing is
    // written: an entry stored under an empty or wrong name would be lost.
    bool namesReady_ = false;
};

}  // namespace lily
