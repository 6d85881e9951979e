#include "persist/save_and_load.h"

#include <algorithm>  // Required for: std::clamp
#include <limits>     // Required for: std::numeric_limits

#include "persist/gems_time_script.h"
#include "persist/ghost_table.h"
#include "persist/run_history.h"
#include "persist/save_codec.h"
#include "persist/save_key.h"
#include "persist/save_reading.h"
#include "platform/engine.h"
#include "platform/key_value_store.h"
#include "platform/log.h"
#include "platform/render_components.h"
#include "platform/utf16.h"
#include "run/function_calls.h"
#include "run/main_control.h"
#include "shared/frogs.h"
#include "shared/label_number.h"
#include "shared/river_seed.h"
#include "startup/variable_manager.h"
#include "store/game_center.h"
#include "world/procedural_manager.h"

namespace lily {

namespace {

// The per-install key is drawn in [128, 256): every unit of a scrambled ASCII text then lies in
// 128..255, so no scrambled name can equal the plain "SavedData".
constexpr int kKeyLow = 128;
constexpr int kKeyHigh = 256;  // excluded
// The welcome bonus of a first load: gems and flies.
constexpr std::int64_t kWelcomeGems = 20;
constexpr std::int64_t kWelcomeFlies = 100;
// A welcome page at or below this alpha counts as closed.
constexpr float kWelcomeShownAlpha = 0.05f;
// Achievements whose counters stop being read once earned.
constexpr std::size_t kAchFlyAmountDaz = 1;
constexpr std::size_t kAchGemAmountDavo = 3;
constexpr std::size_t kAchSwimDavo = 4;
constexpr std::size_t kAchSwimORerir = 10;
constexpr std::u16string_view kAcceptedName = u"Accepted";

bool flagAt(const std::vector<bool>& v, std::size_t i) {
    return i < v.size() && v[i];
}

}  // namespace

SaveAndLoad::SaveAndLoad()
    : frogsObtained(kFrogs, false),
      ownAcc(kSlots, false),
      equiAcc(kSlots, false),
      ownTex(kSlots, false),
      eqTex(kSlots, false),
      achievementsSaved(kSlots, false),
      achievementDates(kSlots),
      popupMessagesPlayed(kPopups, false),
      savedUserPrefs(kUserPrefs, false),
      frogMeshes(kFrogs, nullptr),
      frogTexture(kSlots, 0),
      frogSkinShown(kFrogs, 0),
      physcialAccessories(kSlots, nullptr),
      skill_Images(kSkillSprites) {
    // Skin k of every frog is its model's skin k.
    for (std::size_t i = 0; i < kSlots; ++i)
        frogTexture[i] = static_cast<std::int32_t>(i % kSlotsPerFrog);
    watchValue_.reserve(64);
    // Operations bound to scene controls.
    registerCall("HasAcceptedPrivacy", [this] { HasAcceptedPrivacy(); });
    registerCall("DeleteAndResetGame", [this] { DeleteAndResetGame(); });
    registerCall("ResetStart", [this] { ResetStart(); });
    registerCall("SetRerirSkillEnded", [this] { SetRerirSkillEnded(); });
    registerCall("SaveHighScore", [this] { SaveHighScore(); });
    registerCall("SaveFrogAccessory", [this] { SaveFrogAccessory(); });
    registerCall("SaveFrogTexture", [this] { SaveFrogTexture(); });
}

// ---------------------------------------------------------------- store access

eng::KeyValueStore* SaveAndLoad::store() const {
    return gameObject() != nullptr ? engine().services.store : nullptr;
}

std::u16string SaveAndLoad::scrambled(std::u16string_view logical) const {
    return EncryptorDecryptor::EncryptDecrypt(key, logical);
}

std::u16string SaveAndLoad::keyEntryName() const {
    return EncryptorDecryptor::EncryptDecrypt(standardKey, kSavedKeyName);
}

std::u16string& SaveAndLoad::nameField(std::size_t entry) {
    switch (entry) {
        case kTotalGemsText:
            return enc_tot_gems;
        case kTotalFliesText:
            return enc_main_flies;
        case kHighScore:
            return enc_high_score;
        case kFrogsObtained:
            return enc_frogs_obtained;
        case kFrogEquipped:
            return enc_frog_equipped;
        case kFrogAccessories:
            return enc_accessory_obtained;
        case kFrogAccsEquipped:
            return enc_accessory_equipped;
        case kFrogTextures:
            return enc_texture_obtained;
        case kFrogTexEquipped:
            return enc_tex_equipped;
        case kAchievementsCompleted:
            return enc_achievements_completed;
        case kFlyAmountDaz:
            return enc_fly_amount_daz;
        case kFlyAmountRerir:
            return enc_fly_amount_rerir;
        case kGemAmountDavo:
            return enc_col_gems_davo;
        case kSwimDavo:
            return enc_swim_davo;
        case kSwimORerir:
            return enc_swim_ORerir;
        case kPopupsPlayed:
            return enc_popup_played;
        case kUserPreferences:
            return enc_user_prefs;
        case kStoreNoticeIcon:
            return enc_storeN_icon;
        case kFrogNoticeIcon:
            return enc_frogN_icon;
        case kWelcomePage:
            return enc_welcomeN_page;
        case kAccessoryPage:
            return enc_accessories_page;
        case kPackOne:
        case kPackTwo:
        case kPackThree:
        case kPackFour:
            return enc_gem_packs[entry - kPackOne];
        case kDayBest:
            return enc_day_best;
        case kAchievementDates:
            return enc_achievement_dates;
        default:
            break;
    }
    // "Accepted" has no name field of its own: its name lives in the privacy flag once stored.
    return enc_has_loaded;
}

void SaveAndLoad::computeEntryNames() {
    for (std::size_t i = 0; i < kEntryCount; ++i) {
        if (i == kAccepted)
            continue;
        nameField(i) = scrambled(kSaveEntries[i].logicalName);
    }
    namesReady_ = true;
}

std::u16string SaveAndLoad::read(const std::u16string& name) {
    eng::KeyValueStore* s = store();
    if (s == nullptr || !namesReady_)
        return {};
    return EncryptorDecryptor::EncryptDecrypt(key, s->get(name));
}

bool SaveAndLoad::present(const std::u16string& name, std::u16string& value) {
    value = read(name);
    return !value.empty();
}

bool SaveAndLoad::write(const std::u16string& name, std::u16string_view value) {
    eng::KeyValueStore* s = store();
    if (s == nullptr || !namesReady_)
        return false;
    return s->set(name, EncryptorDecryptor::EncryptDecrypt(key, value));
}

bool SaveAndLoad::writeLabel(const std::u16string& name, const eng::Text* label) {
    if (label == nullptr)
        return false;
    return write(name, encodeLabelText(label->text));
}

// Reads the per-install key from the key entry; false when it is absent or not a number.
bool SaveAndLoad::recoverKey() {
    eng::KeyValueStore* s = store();
    if (s == nullptr)
        return false;
    const std::u16string text =
        EncryptorDecryptor::EncryptDecrypt(standardKey, s->get(keyEntryName()));
    if (text.empty())
        return false;
    const std::optional<std::int32_t> k = decodeInt32(text);
    if (!k) {
        LOG_ERROR(
            "save store: the key entry holds \"%s\", not a number; the saved progress cannot be "
            "read",
            eng::toUtf8(text).c_str());
        return false;
    }
    key = *k;
    computeEntryNames();
    return true;
}

// The key entry is lost or garbled, but the other entries still carry the key in their names:
// read it off them and write the key entry again, so the progress is kept rather than replaced
// by a first run.
bool SaveAndLoad::recoverKeyFromEntries() {
    eng::KeyValueStore* s = store();
    if (s == nullptr)
        return false;
    const std::optional<FoundKey> found = findKeyFromEntries(*s);
    if (!found)
        return false;
    key = found->key;
    computeEntryNames();
    LOG_WARN("save store: the key entry was lost; the key was recovered from %d stored entries",
             found->entries);
    if (!s->set(keyEntryName(),
                EncryptorDecryptor::EncryptDecrypt(standardKey, encodeInteger(key))))
        LOG_WARN(
            "save store: the recovered key could not be stored again; it holds for this session");
    return true;
}

// Draws a new per-install key and initialises the store: the key entry first, then the three
// label entries, then "SavedData", all in one transaction so a kill leaves either nothing or a
// whole first run. `labelsAsShown`: store the labels' texts; otherwise "0" (the second start
// entry's variant).
void SaveAndLoad::firstRunStep(bool labelsAsShown) {
    eng::KeyValueStore* s = store();
    if (s == nullptr)
        return;
    key = engine().random.range(kKeyLow, kKeyHigh);
    s->beginBatch();
    s->set(keyEntryName(), EncryptorDecryptor::EncryptDecrypt(standardKey, encodeInteger(key)));
    computeEntryNames();
    const eng::Text* labels[] = {totalGemsText, mainFliesUI, highScoreUI};
    const std::u16string* names[] = {&enc_tot_gems, &enc_main_flies, &enc_high_score};
    for (int i = 0; i < 3; ++i) {
        if (labelsAsShown) {
            writeLabel(*names[i], labels[i]);
        } else {
            write(*names[i], u"0");
        }
    }
    s->set(kSavedDataName, kSavedDataValue);
    if (!s->commitBatch())
        LOG_ERROR("save store: the first run could not be stored; progress lives in memory only");
}

// ---------------------------------------------------------------- start sequence

void SaveAndLoad::start() {
    // Daz is always owned.
    frogsObtained[0] = true;
    if (deleteAllSavedData)
        ResetAllSavedValues();
    eng::KeyValueStore* s = store();
    if (s != nullptr) {
        bool firstRun = s->get(kSavedDataName).empty();
        if (!firstRun && !recoverKey() && !recoverKeyFromEntries()) {
            // Nothing stored under a lost key could be matched, so starting afresh loses
            // nothing readable, and the game does not write under names it cannot compute.
            LOG_WARN(
                "save store: no usable per-install key although the store was initialised; "
                "starting as a first run");
            firstRun = true;
        }
        if (firstRun)
            firstRunStep(true);
        // The load step runs when the key entry can be read back (always so when the store works).
        if (recoverKey()) {
            // The privacy flag: the name of "Accepted" once the acceptance is stored, else empty.
            const std::u16string accepted = scrambled(kAcceptedName);
            if (s->get(accepted).empty()) {
                enc_has_loaded.clear();
            } else {
                enc_has_loaded = accepted;
            }
            LoadSavedValues();
        }
    }
    SetRerirSkillEnded();
}

void SaveAndLoad::LoadSavedValues() {
    // The three labels take the stored texts as they are.
    if (totalGemsText != nullptr)
        totalGemsText->setText(decodeLabelText(read(enc_tot_gems)));
    if (mainFliesUI != nullptr)
        mainFliesUI->setText(decodeLabelText(read(enc_main_flies)));
    if (highScoreUI != nullptr)
        highScoreUI->setText(decodeLabelText(read(enc_high_score)));
    LoadFrogsObtained();
    LoadFrogAccessory();
    LoadFrogTexture();
    LoadAchievements();
    LoadPopupsPlayed();
    LoadUserPreferences();
    LoadNoticeIcons();
    LoadAccessoriesPage();
    LoadDayBest();
    pendingSetAchievementMultiplier();
    if (gemtimeScr != nullptr)
        gemtimeScr->RunGemTimeScriptStart();
}

void SaveAndLoad::pendingSwitchCorrectFrog(eng::GameObject* frogRoot) {
    if (mainControl != nullptr && frogRoot != nullptr)
        mainControl->SwitchCorrectFrog(frogRoot);
}

void SaveAndLoad::pendingSetFrogDescriptions(std::int32_t frog) {
    if (fnCalls != nullptr && fnCalls->varManager != nullptr)
        fnCalls->SetFrogDescriptions(frog);
}

void SaveAndLoad::pendingSetCorrectAccessories() {
    if (fnCalls != nullptr && fnCalls->varManager != nullptr)
        fnCalls->SetCorrectAccessories();
}

void SaveAndLoad::pendingEnableAccessoriesButton() {
    if (fnCalls != nullptr && fnCalls->varManager != nullptr &&
        fnCalls->varManager->accessoriesButton != nullptr) {
        fnCalls->varManager->accessoriesButton->interactable = true;
    }
}

void SaveAndLoad::pendingPrivacyAcceptedEvents() {
    Variable_Manager* vm = fnCalls != nullptr ? fnCalls->varManager : nullptr;
    if (vm == nullptr)
        return;
    // Back the way the privacy page was reached: the settings' sound tab, out of the settings,
    // out of the store.
    if (vm->audioToggle != nullptr)
        vm->audioToggle->setIsOn(true);
    if (vm->settingBtnExit != nullptr)
        vm->settingBtnExit->click();
    if (vm->storeBtnExit != nullptr)
        vm->storeBtnExit->click();
}

void SaveAndLoad::pendingSetAchievementMultiplier() {
    if (fnCalls != nullptr && fnCalls->varManager != nullptr)
        fnCalls->SetAchievementMultiplier();
}

eng::GameObject* SaveAndLoad::frogRoot(std::int32_t f) const {
    if (f < 0 || static_cast<std::size_t>(f) >= frogMeshes.size())
        return nullptr;
    eng::GameObject* mesh = frogMeshes[static_cast<std::size_t>(f)];
    return mesh != nullptr ? mesh->parent() : nullptr;
}

// "FrogEquipped" as a frog number; nothing when absent, not a number, or not one of the frogs.
std::optional<std::int32_t> SaveAndLoad::equippedFrog() {
    std::u16string text;
    if (!present(enc_frog_equipped, text))
        return std::nullopt;
    const std::optional<std::int32_t> f = readFrogNumber(text);
    if (!f) {
        LOG_WARN("save store: FrogEquipped holds \"%s\", not a frog; frog 0 stays in use",
                 eng::toUtf8(text).c_str());
        return std::nullopt;
    }
    return f;
}

void SaveAndLoad::LoadFrogsObtained() {
    std::u16string text;
    if (present(enc_frogs_obtained, text))
        decodeFlagList(text, frogsObtained);
    // Daz stays owned whatever the stored list says.
    frogsObtained[0] = true;
    pendingSwitchCorrectFrog(frogRoot(0));
    const std::optional<std::int32_t> f = equippedFrog();
    if (!f)
        return;
    pendingSwitchCorrectFrog(frogRoot(*f));
    frogNum = *f;
    pendingSetFrogDescriptions(frogNum);
    pendingSetCorrectAccessories();
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(kFrogs); ++i) {
        if (eng::GameObject* root = frogRoot(i))
            root->setActive(i == frogNum);
    }
    if (flagAt(frogsObtained, static_cast<std::size_t>(frogNum)))
        pendingEnableAccessoriesButton();
}

void SaveAndLoad::LoadFrogAccessory() {
    std::u16string text;
    if (present(enc_accessory_obtained, text))
        decodeFlagList(text, ownAcc);
    if (!present(enc_accessory_equipped, text))
        return;
    decodeFlagList(text, equiAcc);
    const std::optional<std::int32_t> f = equippedFrog();
    if (!f)
        return;
    frogNum = *f;
    for (std::size_t k = 0; k < kSlotsPerFrog; ++k) {
        const std::size_t slot = static_cast<std::size_t>(frogSlot(frogNum, 0)) + k;
        if (!flagAt(equiAcc, slot))
            continue;
        if (k < accessToggles.size() && accessToggles[k] != nullptr)
            accessToggles[k]->setIsOn(true);
        if (slot < physcialAccessories.size() && physcialAccessories[slot] != nullptr) {
            physcialAccessories[slot]->setActive(true);
        }
    }
}

void SaveAndLoad::applySkin(std::int32_t frog, std::size_t textureIndex) {
    if (frog < 0 || static_cast<std::size_t>(frog) >= frogSkinShown.size() ||
        textureIndex >= frogTexture.size()) {
        return;
    }
    frogSkinShown[static_cast<std::size_t>(frog)] = frogTexture[textureIndex];
    // The skin is a material swap on the frog's body: its mesh renderer draws skin k of the three.
    if (eng::GameObject* root = frogRoot(frog)) {
        if (auto* r = root->getComponent<eng::MeshRenderer>())
            r->skin = static_cast<int>(textureIndex % 3);
    }
}

void SaveAndLoad::LoadFrogTexture() {
    std::u16string text;
    if (present(enc_texture_obtained, text))
        decodeFlagList(text, ownTex);
    // Each frog's first skin is always owned, stored or not.
    for (std::size_t i = 0; i < ownTex.size(); i += 3) ownTex[i] = true;
    if (!present(enc_tex_equipped, text)) {
        for (std::size_t i = 0; i < eqTex.size(); i += 3) eqTex[i] = true;
        return;
    }
    decodeFlagList(text, eqTex);
    const std::optional<std::int32_t> f = equippedFrog();
    if (!f)
        return;
    const std::size_t first = static_cast<std::size_t>(frogSlot(*f, 0));
    // When several skins of the frog are flagged, the last one applied shows.
    for (std::size_t i = first; i < first + kSlotsPerFrog; ++i) {
        if (!flagAt(eqTex, i))
            continue;
        applySkin(*f, i);
        const std::size_t k = i - first;
        if (k < texToggles.size() && texToggles[k] != nullptr)
            texToggles[k]->setIsOn(true);
    }
}

void SaveAndLoad::LoadAchievements() {
    std::u16string text;
    if (mainControl != nullptr && present(enc_fly_amount_rerir, text)) {
        if (auto v = decodeFloat(text))
            mainControl->flyAmountRerir = *v;
    }
    if (present(enc_achievement_dates, text))
        decodeDateList(text, achievementDates);
    if (present(enc_achievements_completed, text)) {
        decodeFlagList(text, achievementsSaved);
        const std::size_t first = static_cast<std::size_t>(frogSlot(std::max(frogNum, 0), 0));
        for (std::size_t i = first; i < first + kSlotsPerFrog; ++i) {
            if (!flagAt(achievementsSaved, i))
                continue;
            const std::size_t k = i - first;
            if (k < skillImages.size() && skillImages[k] != nullptr && i < skill_Images.size()) {
                skillImages[k]->sprite = skill_Images[i];
            }
        }
    }
    if (mainControl != nullptr) {
        struct Counter {
            std::size_t achievement;
            const std::u16string* name;
            float* value;
        };
        const Counter counters[] = {
            {kAchFlyAmountDaz, &enc_fly_amount_daz, &mainControl->flyAmountDaz},
            {kAchGemAmountDavo, &enc_col_gems_davo, &mainControl->collectedGemsDavo},
            {kAchSwimDavo, &enc_swim_davo, &mainControl->forwardDistDavo},
            {kAchSwimORerir, &enc_swim_ORerir, &mainControl->forwardDistORerir},
        };
        // An earned achievement no longer counts: its counter is not read.
        for (const Counter& c : counters) {
            if (flagAt(achievementsSaved, c.achievement) || !present(*c.name, text))
                continue;
            if (auto v = decodeFloat(text)) {
                *c.value = *v;
            } else {
                LOG_WARN("save store: a counter holds \"%s\", not a number; it keeps %g",
                         eng::toUtf8(text).c_str(), static_cast<double>(*c.value));
            }
        }
    }
    CheckAccsEquippedForAchvmntSaved();
}

void SaveAndLoad::CheckAccsEquippedForAchvmntSaved() {
    if (mainControl == nullptr)
        return;
    auto allWorn = [this](int first) {
        const auto slot = static_cast<std::size_t>(first);
        return flagAt(equiAcc, slot) && flagAt(equiAcc, slot + 1) && flagAt(equiAcc, slot + 2);
    };
    // Nothing is cleared here, and Daz has no skill.
    if (frogNum == kFrogDavo && allWorn(frogSlot(kFrogDavo, 0)))
        mainControl->jetPackActive = true;
    if (frogNum == kFrogRerir && allWorn(frogSlot(kFrogRerir, 0)))
        mainControl->camoflaugeActive = true;
    if (frogNum == kFrogORerir && allWorn(frogSlot(kFrogORerir, 0)))
        mainControl->slowmoActive = true;
}

void SaveAndLoad::LoadPopupsPlayed() {
    std::u16string text;
    if (present(enc_popup_played, text))
        decodeFlagList(text, popupMessagesPlayed);
}

void SaveAndLoad::LoadUserPreferences() {
    std::u16string text;
    if (!present(enc_user_prefs, text))
        return;
    decodeFlagList(text, savedUserPrefs);
    // A toggle that changes runs its handler, which applies the setting.
    for (std::size_t k = 0; k < userPrefsToggle.size() && k < savedUserPrefs.size(); ++k) {
        if (userPrefsToggle[k] != nullptr)
            userPrefsToggle[k]->setIsOn(savedUserPrefs[k]);
    }
}

void SaveAndLoad::addToLabel(eng::Text* label, std::int64_t amount) {
    if (label == nullptr)
        return;
    const std::optional<std::int32_t> now = readLabelInt(*label);
    if (!now)
        LOG_WARN("label %s shows \"%s\", not a number; counted as 0",
                 label->gameObject()->path().c_str(), label->text.c_str());
    // Currency totals are 32-bit: the sum stops at the largest one rather than wrapping.
    const std::int64_t sum =
        std::clamp<std::int64_t>(now.value_or(0) + amount, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max());
    writeLabelInt(*label, sum);
}

void SaveAndLoad::LoadNoticeIcons() {
    std::u16string text;
    if (!present(enc_welcomeN_page, text)) {
        // The first load after a first run pays the welcome bonus, once per save store. The
        // totals are stored in the same transaction as the page's entry, so a kill before the
        // first full save cannot keep the "paid" mark and lose the bonus.
        addToLabel(mainFliesUI, kWelcomeFlies);
        addToLabel(totalGemsText, kWelcomeGems);
        eng::KeyValueStore* s = store();
        if (s != nullptr)
            s->beginBatch();
        writeLabel(enc_main_flies, mainFliesUI);
        writeLabel(enc_tot_gems, totalGemsText);
        write(enc_welcomeN_page, u"1");
        if (s != nullptr && !s->commitBatch())
            LOG_WARN("save store: the welcome bonus could not be stored now");
        text = u"1";
    }
    if (welcomeN_page != nullptr) {
        if (const std::optional<float> alpha = decodeFloat(text)) {
            if (*alpha > kWelcomeShownAlpha) {
                welcomeN_page->gameObject()->setActive(true);
            } else {
                welcomeN_page->gameObject()->setActive(false);
                welcomeN_page->alpha = 0.0f;
            }
        } else {
            LOG_WARN("save store: WelcomePage holds \"%s\", not a number; the page keeps its state",
                     eng::toUtf8(text).c_str());
        }
    }
    if (storeNoticeIcon != nullptr && present(enc_storeN_icon, text))
        storeNoticeIcon->setActive(decodeFlag(text));
    if (frogNoticeIcon != nullptr && present(enc_frogN_icon, text))
        frogNoticeIcon->setActive(decodeFlag(text));
}

void SaveAndLoad::LoadAccessoriesPage() {
    std::u16string text;
    if (!present(enc_accessories_page, text))
        return;
    accessoryStatus = decodeFlag(text);
    if (accessoryStatus && accessoryAnim != nullptr)
        accessoryAnim->gameObject()->setActive(false);
}

void SaveAndLoad::HasAcceptedPrivacy() {
    if (!enc_has_loaded.empty())
        return;
    enc_has_loaded = scrambled(kAcceptedName);
    // Name and value are the same scrambled text.
    eng::KeyValueStore* s = store();
    if (s != nullptr && namesReady_ && !s->set(enc_has_loaded, enc_has_loaded)) {
        LOG_WARN(
            "save store: the privacy acceptance could not be stored; it holds for this session");
    }
    pendingPrivacyAcceptedEvents();
    // Until now nothing left the machine; the gem packs' time check may run from here on.
    if (gemtimeScr != nullptr)
        gemtimeScr->RunGemTimeScriptStart();
}

void SaveAndLoad::ResetAllSavedValues() {
    eng::KeyValueStore* s = store();
    if (s != nullptr) {
        // A reset before the names are known (the reset flag at start) still has to find the
        // entries; otherwise they would linger and a new key equal to the old one would bring
        // them back.
        if (!namesReady_)
            recoverKey();
        s->beginBatch();
        s->remove(kSavedDataName);
        if (namesReady_) {
            const std::u16string accepted = scrambled(kAcceptedName);
            for (std::size_t i = 0; i < kEntryCount; ++i) {
                // The best score survives a reset; the next first run writes it afresh.
                if (i == kHighScore)
                    continue;
                s->remove(i == kAccepted ? accepted : nameField(i));
            }
        }
        // The ghosts go with the progress they raced against.
        GhostTable(*s).clear();
        RunHistory(*s).clear();
        s->remove(keyEntryName());
        if (!s->commitBatch())
            LOG_ERROR("save store: the reset could not be stored");
    }
    // Each frog back in its default skin, the first skin toggle on, the first icon group off.
    // This is done before the reload is requested: outside a frame the reload happens at once
    // and this scene is gone when it returns (inside a frame it waits for the frame's end, so
    // the order makes no difference there).
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(kFrogs); ++i) {
        applySkin(i, static_cast<std::size_t>(frogSlot(i, 0)));
        if (!texToggles.empty() && texToggles[0] != nullptr)
            texToggles[0]->setIsOn(true);
    }
    for (eng::Toggle* t : slot_G1Objects) {
        if (t != nullptr)
            t->setIsOn(false);
    }
    engine().loadScene(0);
}

void SaveAndLoad::DeleteAndResetGame() {
    ResetAllSavedValues();
}

void SaveAndLoad::ResetStart() {
    if (deleteAllSavedData)
        ResetAllSavedValues();
    eng::KeyValueStore* s = store();
    if (s == nullptr)
        return;
    if (s->get(kSavedDataName).empty())
        firstRunStep(false);
    // Every name is recomputed with the key read back, not only the three labels': the loads
    // that follow read the other entries too, and with a new key their old names find nothing.
    if (recoverKey())
        LoadSavedValues();
}

void SaveAndLoad::SetRerirSkillEnded() {
    if (mainControl == nullptr)
        return;
    mainControl->SetRerirBodyMaterial(mainControl->normalRerir);
    mainControl->isCamoflauged = false;
}

// ---------------------------------------------------------------- saving

void SaveAndLoad::onApplicationPause(bool /*paused*/) {
    SaveHighScore();
}

void SaveAndLoad::onApplicationQuit() {
    SaveHighScore();
}

void SaveAndLoad::SaveHighScore() {
    ++fullSaves;
    eng::KeyValueStore* s = store();
    if (s == nullptr || !namesReady_)
        return;
    // One transaction: a kill in the middle leaves the previous full save whole.
    s->beginBatch();
    writeLabel(enc_high_score, highScoreUI);
    writeLabel(enc_tot_gems, totalGemsText);
    writeLabel(enc_main_flies, mainFliesUI);
    SaveUnlockedFrog();
    SaveEquippedAccessory();
    SaveEquippedTexture();
    SaveAchievementsCompleted();
    SavePopupMessagesPlayed();
    SaveNoticeIcons();
    SaveSettingsPreferences();
    SaveAccessoriesMessage();
    SaveDayBest();
    if (s->commitBatch()) {
        ++fullSavesCommitted;
    } else {
        if (s->persistent()) {
            LOG_WARN(
                "save store: the full save was not stored; progress stays in memory and is "
                "written at the next one");
        } else {
            // The store already said it works in memory only: no later save writes it either.
            LOG_WARN("save store: the full save was not stored; progress stays in memory only");
        }
    }
}

void SaveAndLoad::SaveUnlockedFrog() {
    // A frog only being looked at in the store is not saved as the frog in use.
    if (frogNum >= 0 && flagAt(frogsObtained, static_cast<std::size_t>(frogNum))) {
        write(enc_frog_equipped, encodeInteger(frogNum));
    }
}

void SaveAndLoad::SaveEquippedAccessory() {
    write(enc_accessory_equipped, encodeFlagList(equiAcc));
}

void SaveAndLoad::SaveEquippedTexture() {
    write(enc_tex_equipped, encodeFlagList(eqTex));
}

void SaveAndLoad::SaveAchievementsCompleted() {
    write(enc_achievements_completed, encodeFlagList(achievementsSaved));
    write(enc_achievement_dates, encodeDateList(achievementDates));
    if (mainControl == nullptr)
        return;
    write(enc_fly_amount_daz, encodeFloat(mainControl->flyAmountDaz));
    write(enc_fly_amount_rerir, encodeFloat(mainControl->flyAmountRerir));
    write(enc_col_gems_davo, encodeFloat(mainControl->collectedGemsDavo));
    write(enc_swim_davo, encodeFloat(mainControl->forwardDistDavo));
    write(enc_swim_ORerir, encodeFloat(mainControl->forwardDistORerir));
}

void SaveAndLoad::SavePopupMessagesPlayed() {
    write(enc_popup_played, encodeFlagList(popupMessagesPlayed));
}

void SaveAndLoad::SaveNoticeIcons() {
    if (welcomeN_page != nullptr)
        write(enc_welcomeN_page, encodeFloat(welcomeN_page->alpha));
    if (storeNoticeIcon != nullptr)
        write(enc_storeN_icon, encodeFlag(storeNoticeIcon->activeSelf()));
    if (frogNoticeIcon != nullptr)
        write(enc_frogN_icon, encodeFlag(frogNoticeIcon->activeSelf()));
}

void SaveAndLoad::SaveSettingsPreferences() {
    write(enc_user_prefs, encodeFlagList(savedUserPrefs));
}

void SaveAndLoad::SaveAccessoriesMessage() {
    write(enc_accessories_page, encodeFlag(accessoryStatus));
}

void SaveAndLoad::SaveFrogsObtained(std::string_view frogName) {
    // Exact names; any other (Daz among them) rewrites the list unchanged.
    if (frogName == "Davo")
        frogsObtained[1] = true;
    if (frogName == "Rerir")
        frogsObtained[2] = true;
    if (frogName == "O'Rerir")
        frogsObtained[3] = true;
    if (!write(enc_frogs_obtained, encodeFlagList(frogsObtained)) && store() != nullptr) {
        LOG_WARN(
            "save store: the frogs owned could not be stored now; they are written again with the "
            "next purchase");
    }
}

void SaveAndLoad::SaveFrogAccessory() {
    write(enc_accessory_obtained, encodeFlagList(ownAcc));
}

void SaveAndLoad::SaveFrogTexture() {
    write(enc_texture_obtained, encodeFlagList(ownTex));
}

void SaveAndLoad::SaveCurrencyTotals() {
    writeLabel(enc_tot_gems, totalGemsText);
    writeLabel(enc_main_flies, mainFliesUI);
}

void SaveAndLoad::SetHighScoreValue(std::int64_t value) {
    if (highScoreUI == nullptr)
        return;
    const std::optional<std::int64_t> best = readLabelNumber<std::int64_t>(*highScoreUI);
    // A label that shows no number holds no best score yet: the run's score takes its place
    // rather than being lost for good.
    if (!best || *best < value)
        writeLabelInt(*highScoreUI, value);
}

void SaveAndLoad::SetDayBestValue(const std::string& day, std::int64_t score) {
    if (!parseIsoDate(day))
        return;
    const auto clamped = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(score, 0, std::numeric_limits<std::int32_t>::max()));
    if (day != dayBestDate) {
        dayBestDate = day;
        dayBest = clamped;
    } else if (clamped > dayBest) {
        dayBest = clamped;
    }
}

std::int32_t SaveAndLoad::DayBestOf(const std::string& day) const {
    return day == dayBestDate ? dayBest : 0;
}

// The day's best, once there is one (a player who never played the day's river has none).
void SaveAndLoad::SaveDayBest() {
    if (const std::optional<std::chrono::year_month_day> day = parseIsoDate(dayBestDate))
        write(enc_day_best, encodeDatedScore(*day, dayBest));
}

void SaveAndLoad::LoadDayBest() {
    std::u16string text;
    if (!present(enc_day_best, text))
        return;
    if (const std::optional<DatedScore> d = decodeDatedScore(text)) {
        dayBestDate = isoDate(d->day);
        dayBest = d->score;
    } else {
        LOG_WARN("save store: the day's best is not a dated score; it starts at 0");
    }
}

// ---------------------------------------------------------------- the label watch

void SaveAndLoad::update() {
    if (totalGemsText != nullptr && (!gemsTextUpdated || *gemsTextUpdated != totalGemsText->text)) {
        const std::string& gems = totalGemsText->text;
        eng::KeyValueStore* s = store();
        if (s != nullptr && namesReady_) {
            // Scrambled straight into a kept buffer: a gem picked up in a run stores the total
            // without allocating. Totals are ASCII digits; anything else takes the general path.
            watchValue_.clear();
            bool ascii = true;
            for (char c : gems) {
                if (static_cast<unsigned char>(c) > 0x7F)
                    ascii = false;
                watchValue_.push_back(EncryptorDecryptor::EncryptDecryptUnit(
                    key, static_cast<char16_t>(static_cast<unsigned char>(c))));
            }
            if (!ascii)
                watchValue_ = EncryptorDecryptor::EncryptDecrypt(key, encodeLabelText(gems));
            s->set(enc_tot_gems, watchValue_);
        }
        if (gemsInFrogsUI != nullptr)
            gemsInFrogsUI->setText(gems);
        if (gemsInDeathUI != nullptr)
            gemsInDeathUI->setText(gems);
        gemsTextUpdated = gems;
    }
    // The fly total is only copied here; it reaches the store with the full save.
    if (mainFliesUI != nullptr && (!fliesTextUpdated || *fliesTextUpdated != mainFliesUI->text)) {
        const std::string& flies = mainFliesUI->text;
        if (fliesUI_2 != nullptr)
            fliesUI_2->setText(flies);
        if (fliesUI_1 != nullptr)
            fliesUI_1->setText(flies);
        fliesTextUpdated = flies;
    }
}

// ---------------------------------------------------------------- fields

void SaveAndLoad::describe(eng::FieldTable& t) {
    t.add("standardKey", standardKey);
    t.add("key", key);
    t.add("textureMain", [](std::size_t) { return eng::FieldTable::number(textureMain); }, {});
    t.addRef("totalGemsText", totalGemsText);
    t.addRef("mainFliesUI", mainFliesUI);
    t.addRef("highScoreUI", highScoreUI);
    t.addRef("gemsInDeathUI", gemsInDeathUI);
    t.addRef("gemsInFrogsUI", gemsInFrogsUI);
    t.addRef("fliesUI_1", fliesUI_1);
    t.addRef("fliesUI_2", fliesUI_2);
    t.add("deleteAllSavedData", deleteAllSavedData);
    t.add("accessoryStatus", accessoryStatus);
    t.add("checkLoadPurchase", checkLoadPurchase);
    t.add("frogNum", frogNum);
    t.add("frogAmount", frogAmount);
    t.add("frogsObtained", frogsObtained);
    t.add("ownAcc", ownAcc);
    t.add("equiAcc", equiAcc);
    t.add("ownTex", ownTex);
    t.add("eqTex", eqTex);
    t.add("achievementsSaved", achievementsSaved);
    t.add("popupMessagesPlayed", popupMessagesPlayed);
    t.add("savedUserPrefs", savedUserPrefs);
    t.addRefs("frogMeshes", frogMeshes);
    t.addRef("frogMain", frogMain);
    t.add("frogTexture", frogTexture);
    t.add("frogSkinShown", frogSkinShown);
    t.add("rerirBodyMaterial", rerirBodyMaterial);
    t.addRefs("accessToggles", accessToggles);
    t.addRefs("texToggles", texToggles);
    t.addRefs("physcialAccessories", physcialAccessories);
    t.addRefs("slot_G1Objects", slot_G1Objects);
    t.addRefs("userPrefsToggle", userPrefsToggle);
    t.addRefs("skillImages", skillImages);
    t.add("skill_Images", skill_Images);
    t.addRef("welcomeN_page", welcomeN_page);
    t.addRef("storeNoticeIcon", storeNoticeIcon);
    t.addRef("frogNoticeIcon", frogNoticeIcon);
    t.addRef("accessoryAnim", accessoryAnim);
    t.addRef("mainControl", mainControl);
    t.addRef("fnCalls", fnCalls);
    // The gem-pack timer has no class in the game yet, so it is always null.
    t.addRef("gemtimeScr", gemtimeScr);
    t.addRef("gC", gC);
    t.addRef("prMan", prMan);
    t.addRef("introCamData", introCamData);
    t.addRef("mainCamData", mainCamData);
    t.addRefs("sceneLillies", sceneLillies);
    t.addArray(
        "videoClps",
        [this](std::size_t i) {
            return eng::FieldValue{videoClps[i] != nullptr ? videoClps[i]->name : "null", false, 0};
        },
        {}, [this] { return videoClps.size(); });
    t.addArray(
        "gameMusicThemes",
        [this](std::size_t i) {
            return eng::FieldValue{
                gameMusicThemes[i] != nullptr ? gameMusicThemes[i]->name : "null", false, 0};
        },
        {}, [this] { return gameMusicThemes.size(); });
    t.addRef("accessoriesPrompt", accessoriesPrompt);
    t.addRefs("slot_G2Objects", slot_G2Objects);
    t.add("slot_G1Images", slot_G1Images);
    t.add("slot_G2Images", slot_G2Images);
    t.addRef("selectorBG", selectorBG);
    t.addRef("closeAccessoriesBtn", closeAccessoriesBtn);
    t.addRef("davoSkillButton", davoSkillButton);
    t.addRef("rerirSkillButton", rerirSkillButton);
    t.addRef("animA", animA);
    t.addRef("intro", intro);
    t.addRef("cinematicCam", cinematicCam);
    t.addRef("distanceUI", distanceUI);
    t.addRef("environment", environment);
    t.addRef("controlType", controlType);
    t.add("lockedFrogMat", lockedFrogMat);
    // Scrambled names read as their units (128..255 show as Latin-1 letters); read-only.
    auto addName = [&t](const char* n, const std::u16string& v) {
        t.add(n, [&v](std::size_t) { return eng::FieldValue{eng::toUtf8(v), false, 0}; }, {});
    };
    addName("enc_tot_gems", enc_tot_gems);
    addName("enc_main_flies", enc_main_flies);
    addName("enc_high_score", enc_high_score);
    addName("enc_day_best", enc_day_best);
    addName("enc_achievement_dates", enc_achievement_dates);
    addName("enc_frogs_obtained", enc_frogs_obtained);
    addName("enc_frog_equipped", enc_frog_equipped);
    addName("enc_accessory_obtained", enc_accessory_obtained);
    addName("enc_accessory_equipped", enc_accessory_equipped);
    addName("enc_texture_obtained", enc_texture_obtained);
    addName("enc_tex_equipped", enc_tex_equipped);
    addName("enc_achievements_completed", enc_achievements_completed);
    addName("enc_fly_amount_daz", enc_fly_amount_daz);
    addName("enc_fly_amount_rerir", enc_fly_amount_rerir);
    addName("enc_col_gems_davo", enc_col_gems_davo);
    addName("enc_swim_davo", enc_swim_davo);
    addName("enc_swim_ORerir", enc_swim_ORerir);
    addName("enc_popup_played", enc_popup_played);
    addName("enc_user_prefs", enc_user_prefs);
    addName("enc_storeN_icon", enc_storeN_icon);
    addName("enc_frogN_icon", enc_frogN_icon);
    addName("enc_welcomeN_page", enc_welcomeN_page);
    addName("enc_accessories_page", enc_accessories_page);
    addName("enc_has_loaded", enc_has_loaded);
    t.addArray(
        "enc_gem_packs",
        [this](std::size_t i) {
            return eng::FieldValue{eng::toUtf8(enc_gem_packs[i]), false, 0};
        },
        {}, [] { return kGemPacks; });
    auto addWatched = [&t](const char* n, const std::optional<std::string>& v) {
        t.add(n,
              [&v](std::size_t) {
                  return eng::FieldValue{v ? *v : std::string("null"), false, 0};
              },
              {});
    };
    addWatched("gemsTextUpdated", gemsTextUpdated);
    addWatched("fliesTextUpdated", fliesTextUpdated);
    t.add("dayBestDate", dayBestDate);
    t.add("achievementDates", achievementDates);
    t.add("dayBest", dayBest);
    t.add("fullSaves", fullSaves);
    t.add("fullSavesCommitted", fullSavesCommitted);
}

}  // namespace lily
