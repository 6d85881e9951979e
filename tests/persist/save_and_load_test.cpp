// The save hub on the real main scene and a real store in a temporary folder: first run and the
// welcome bonus, the load, the privacy flag, the full reset, the full save and the label watch.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

#include "app/game.h"
#include "persist/encryptor_decryptor.h"
#include "persist/save_and_load.h"
#include "persist/save_codec.h"
#include "persist/save_dump.h"
#include "persist/save_tables.h"
#include "platform/engine.h"
#include "platform/key_value_store.h"
#include "platform/log.h"
#include "platform/utf16.h"
#include "run/main_control.h"
#include "support/error_watch.h"
#include "support/returning_player.h"
#include "support/temp_dir.h"

namespace lily::testing {
namespace {

using eng::KeyValueStore;

class SaveAndLoadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        errorWatch.start();
        eng::setLogLevel(eng::LogLevel::Error);
        ASSERT_FALSE(tmp.path().empty());
        dir = tmp.path();
        store = std::make_unique<KeyValueStore>(dir, lily::saveTables());
        ASSERT_TRUE(store->persistent());
    }
    void TearDown() override {
        enginePtr.reset();
        store.reset();
        errorWatch.stop();
        eng::setLogLevel(eng::LogLevel::Info);
    }
    // The test provokes an error whose line contains `part`; it fails if none comes.
    void expectError(std::string part) { errorWatch.expectError(std::move(part)); }

    // A new engine on the same store, the main scene loaded and its first frame run (the start
    // sequence and the first label watch).
    void boot(std::uint64_t seed = 7) {
        enginePtr.reset();
        enginePtr = std::make_unique<eng::Engine>(seed);
        engine().services.store = store.get();
        app::registerScenes(engine());
        // A first start's privacy page opens the store, which takes its notice badge away; the
        // tests of what the menu shows start as a returning player.
        if (returningPlayer) {
            ASSERT_TRUE(loadAsReturningPlayer(engine()));
        } else {
            ASSERT_TRUE(app::loadMainScene(engine()));
        }
        engine().frame();
        findHubs();
    }
    bool returningPlayer = false;
    void findHubs() {
        sl = engine().scene()->findObjectOfType<SaveAndLoad>(true);
        mc = engine().scene()->findObjectOfType<MainControl>(true);
        ASSERT_NE(sl, nullptr);
        ASSERT_NE(mc, nullptr);
    }
    // The application closes: the quit callback saves; then the store file is opened afresh.
    void quitAndReopen() {
        engine().applicationQuit();
        enginePtr.reset();
        store = std::make_unique<KeyValueStore>(dir, lily::saveTables());
    }
    eng::Engine& engine() { return *enginePtr; }

    // Entries by logical name, under the current per-install key.
    std::u16string nameOf(std::u16string_view logical) const {
        return EncryptorDecryptor::EncryptDecrypt(SaveAndLoad::key, logical);
    }
    std::string entry(std::u16string_view logical) {
        return eng::toUtf8(
            EncryptorDecryptor::EncryptDecrypt(SaveAndLoad::key, store->get(nameOf(logical))));
    }
    bool has(std::u16string_view logical) { return store->has(nameOf(logical)); }
    void put(std::u16string_view logical, std::string_view value) {
        ASSERT_TRUE(store->set(nameOf(logical), EncryptorDecryptor::EncryptDecrypt(
                                                    SaveAndLoad::key, eng::toUtf16(value))));
    }
    // Stores entries as a player's earlier sessions would have, then starts again.
    void bootWith(std::initializer_list<std::pair<std::u16string_view, std::string_view>> entries) {
        boot();
        quitAndReopen();
        for (const auto& [name, value] : entries) put(name, value);
        boot();
    }

    const std::string& label(const char* path) {
        return engine().scene()->find(path)->getComponent<eng::Text>()->text;
    }
    void setLabel(const char* path, const char* t) {
        engine().scene()->find(path)->getComponent<eng::Text>()->setText(t);
    }

    ErrorWatch errorWatch;
    TempDir tmp{"lilyhop-saveload"};  // removed with the fixture
    std::filesystem::path dir;
    std::unique_ptr<KeyValueStore> store;
    std::unique_ptr<eng::Engine> enginePtr;
    SaveAndLoad* sl = nullptr;
    MainControl* mc = nullptr;
};

// The day's best is kept with its date: it survives a save and reload, a new day starts it at
// 0, and a stored value the game cannot read is left for a fresh one.
TEST_F(SaveAndLoadTest, TheDaysBestSurvivesAReloadAndStartsAgainOnANewDay) {
    boot();
    EXPECT_EQ(sl->DayBestOf("2026-12-23"), 0);
    EXPECT_FALSE(has(u"DayBest"));  // no daily run yet, nothing stored
    sl->SetDayBestValue("2026-12-23", 12);
    sl->SetDayBestValue("2026-12-23", 7);  // a lower score leaves the best
    EXPECT_EQ(sl->DayBestOf("2026-12-23"), 12);
    quitAndReopen();
    EXPECT_EQ(entry(u"DayBest"), "2026-12-23,12");

    boot();
    EXPECT_EQ(sl->DayBestOf("2026-12-23"), 12);
    EXPECT_EQ(sl->DayBestOf("2026-12-24"), 0);
    // The next day's first daily run starts that day afresh, even below yesterday's best.
    sl->SetDayBestValue("2026-12-24", 3);
    EXPECT_EQ(sl->DayBestOf("2026-12-24"), 3);
    EXPECT_EQ(sl->DayBestOf("2026-12-23"), 0);
    quitAndReopen();
    EXPECT_EQ(entry(u"DayBest"), "2026-12-24,3");

    bootWith({{u"DayBest", "yesterday,99"}});
    EXPECT_EQ(sl->DayBestOf("2026-12-24"), 0);
    EXPECT_EQ(sl->dayBestDate, "");
}

// A new best of the day's river goes in with its path: the day's best is in that transaction,
// not left for the next full save; a best of another river leaves the stored day's best alone.
TEST_F(SaveAndLoadTest, ADailyRunsBestIsStoredWithItsPath) {
    boot();
    const std::vector<std::uint8_t> path{1, 2, 3};
    sl->SetDayBestValue("2026-12-23", 40);
    ASSERT_TRUE(sl->SaveRunBest(20261223, 40, true, path, 0));
    EXPECT_EQ(entry(u"DayBest"), "2026-12-23,40");

    sl->SetDayBestValue("2026-12-23", 55);
    ASSERT_TRUE(sl->SaveRunBest(424242, 55, false, path, 0));
    EXPECT_EQ(entry(u"DayBest"), "2026-12-23,40");
}

TEST_F(SaveAndLoadTest, FirstRunPaysTheWelcomeBonusOnceAndStoresScrambledNames) {
    boot();
    EXPECT_GE(SaveAndLoad::key, 128);
    EXPECT_LT(SaveAndLoad::key, 256);
    EXPECT_EQ(store->get(u"SavedData"), u"saved");
    EXPECT_EQ(label("UI/HUD/Gems"), "20");
    EXPECT_EQ(label("UI/HUD/Flies"), "100");
    EXPECT_EQ(label("UI/HUD/HighScore"), "0");
    EXPECT_TRUE(sl->welcomeN_page->gameObject()->activeSelf());
    EXPECT_EQ(entry(u"WelcomePage"), "1");
    // The bonus is stored in the same transaction as the page's entry, both totals at once.
    EXPECT_EQ(entry(u"TotalGemsText"), "20");
    EXPECT_EQ(entry(u"TotalFliesText"), "100");
    // Every stored name but the marker is scrambled into 128..255.
    for (const auto& [name, value] : store->entries()) {
        if (name == u"SavedData")
            continue;
        for (char16_t u : name) {
            EXPECT_GE(u, 128);
            EXPECT_LT(u, 256);
        }
    }
    const std::int32_t firstKey = SaveAndLoad::key;

    quitAndReopen();
    boot(99);  // another seed would draw another key: the stored one must be used
    EXPECT_EQ(SaveAndLoad::key, firstKey);
    EXPECT_EQ(label("UI/HUD/Gems"), "20");
    EXPECT_EQ(label("UI/HUD/Flies"), "100");
}

TEST_F(SaveAndLoadTest, FliesOfAKilledSessionAreLostButGemsAndTheWelcomeBonusAreNot) {
    boot();
    setLabel("UI/HUD/Gems", "33");
    setLabel("UI/HUD/Flies", "444");
    engine().frame();
    // No pause and no quit: the process dies here.
    enginePtr.reset();
    store = std::make_unique<KeyValueStore>(dir, lily::saveTables());
    boot();
    EXPECT_EQ(label("UI/HUD/Gems"), "33");
    // The flies caught since wait for a full save; the welcome flies were stored with the page.
    EXPECT_EQ(label("UI/HUD/Flies"), "100");
}

TEST_F(SaveAndLoadTest, TheLabelWatchStoresGemsAtOnceAndCopiesBothTotals) {
    boot();
    setLabel("UI/HUD/Gems", "42");
    setLabel("UI/HUD/Flies", "77");
    EXPECT_EQ(entry(u"TotalGemsText"), "20");
    engine().frame();
    EXPECT_EQ(entry(u"TotalGemsText"), "42");
    EXPECT_EQ(sl->gemsInFrogsUI->text, "42");
    EXPECT_EQ(sl->gemsInDeathUI->text, "42");
    EXPECT_EQ(sl->fliesUI_1->text, "77");
    EXPECT_EQ(sl->fliesUI_2->text, "77");
    EXPECT_EQ(entry(u"TotalFliesText"), "100") << "the fly total waits for a full save";
    EXPECT_EQ(sl->fullSaves, 0);
}

TEST_F(SaveAndLoadTest, PauseAndResumeMakeTwoFullSaves) {
    boot();
    setLabel("UI/HUD/Flies", "345");
    engine().applicationPause(true);
    EXPECT_EQ(entry(u"TotalFliesText"), "345");
    setLabel("UI/HUD/Flies", "346");
    setLabel("UI/HUD/HighScore", "12");
    mc->flyAmountDaz = 37.5f;
    engine().applicationPause(false);
    EXPECT_EQ(sl->fullSaves, 2);
    EXPECT_EQ(sl->fullSavesCommitted, 2);
    EXPECT_EQ(entry(u"TotalFliesText"), "346");
    EXPECT_EQ(entry(u"HighScore"), "12");
    EXPECT_EQ(entry(u"FlyAmountDaz"), "37.5");
}

TEST_F(SaveAndLoadTest, ALockedFrogOnScreenAtAPauseIsNotSavedAsTheFrogInUse) {
    boot();
    engine().applicationPause(true);
    EXPECT_EQ(entry(u"FrogEquipped"), "0");
    sl->frogNum = 2;  // Rerir, looked at in the store but not owned
    engine().applicationPause(true);
    EXPECT_EQ(entry(u"FrogEquipped"), "0");
    sl->SaveFrogsObtained("Rerir");
    engine().applicationPause(true);
    EXPECT_EQ(entry(u"FrogEquipped"), "2");
}

TEST_F(SaveAndLoadTest, FrogPurchasesAreStoredAtOnceByExactName) {
    struct Case {
        const char* frogName;
        int flag;  // -1: none changes
    };
    const Case cases[] = {{"Davo", 1}, {"Rerir", 2}, {"O'Rerir", 3},
                          {"Daz", -1}, {"davo", -1}, {"", -1}};
    boot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frogName);
        std::fill(sl->frogsObtained.begin(), sl->frogsObtained.end(), false);
        sl->frogsObtained[0] = true;
        sl->SaveFrogsObtained(c.frogName);
        std::vector<bool> want{true, false, false, false};
        if (c.flag >= 0)
            want[static_cast<std::size_t>(c.flag)] = true;
        EXPECT_EQ(sl->frogsObtained, want);
        EXPECT_EQ(entry(u"FrogsObtained"), eng::toUtf8(encodeFlagList(want)));
    }
    sl->ownAcc[4] = true;
    sl->SaveFrogAccessory();
    EXPECT_EQ(entry(u"FrogAccessories"),
              "False,False,False,False,True,False,False,False,False,False,False,False,");
    sl->ownTex[5] = true;
    sl->SaveFrogTexture();
    EXPECT_EQ(entry(u"FrogTextures"),
              "True,False,False,True,False,True,True,False,False,True,False,False,");
}

TEST_F(SaveAndLoadTest, DazAndEveryFirstSkinAreAlwaysOwned) {
    bootWith({{u"FrogsObtained", "False,False,True,False,"},
              {u"FrogTextures",
               "False,True,False,False,False,False,False,False,False,False,False,False,"}});
    EXPECT_EQ(sl->frogsObtained, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(sl->ownTex, (std::vector<bool>{true, true, false, true, false, false, true, false,
                                             false, true, false, false}));
}

TEST_F(SaveAndLoadTest, EarnedAchievementsStopTheirCountersFromBeingRead) {
    struct Case {
        std::size_t achievement;
        std::u16string_view entryName;
        float MainControl::*counter;
    };
    const Case cases[] = {
        {1, u"FlyAmountDaz", &MainControl::flyAmountDaz},
        {3, u"GemAmountDavo", &MainControl::collectedGemsDavo},
        {4, u"SwimDavo", &MainControl::forwardDistDavo},
        {10, u"SwimORerir", &MainControl::forwardDistORerir},
    };
    for (const Case& c : cases) {
        for (bool earned : {false, true}) {
            SCOPED_TRACE(eng::toUtf8(c.entryName) + (earned ? " earned" : " not earned"));
            std::vector<bool> ach(12, false);
            ach[c.achievement] = earned;
            const std::string list = eng::toUtf8(encodeFlagList(ach));
            // "," as the decimal separator, as a store written with such a number format holds.
            bootWith({{u"AchievementsCompleted", list},
                      {c.entryName, "512,5"},
                      {u"FlyAmountRerir", "9.25"}});
            EXPECT_EQ(mc->*c.counter, earned ? 0.0f : 512.5f);
            // Rerir's fly count is read whatever is earned.
            EXPECT_EQ(mc->flyAmountRerir, 9.25f);
            TearDown();
            SetUp();
        }
    }
}

TEST_F(SaveAndLoadTest, TheFrogInUseComesBackWithWhatItWears) {
    returningPlayer = true;
    bootWith({{u"FrogsObtained", "True,True,False,False,"},
              {u"FrogEquipped", "1"},
              {u"FrogAccsEquipped",
               "False,False,False,True,True,True,False,False,False,False,False,False,"},
              {u"FrogTexEquipped",
               "True,False,False,False,True,False,True,False,False,True,False,False,"},
              {u"WelcomePage", "0"},
              {u"StoreNoticeIcon", "True"},
              {u"AccessoryPage", "True"},
              {u"PopupsPlayed", "True,False,True,"},
              {u"UserPreferences", "False,True,False,True,"}});
    EXPECT_EQ(sl->frogNum, 1);
    EXPECT_FALSE(sl->frogRoot(0)->activeSelf());
    EXPECT_TRUE(sl->frogRoot(1)->activeSelf());
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(sl->accessToggles[static_cast<std::size_t>(k)]->isOn());
        EXPECT_TRUE(sl->physcialAccessories[static_cast<std::size_t>(3 + k)]->activeSelf());
        EXPECT_FALSE(sl->physcialAccessories[static_cast<std::size_t>(k)]->activeSelf());
    }
    EXPECT_EQ(sl->frogSkinShown[1], 1);  // Davo's second skin
    EXPECT_TRUE(sl->texToggles[1]->isOn());
    EXPECT_TRUE(mc->jetPackActive);  // all three of Davo's accessories worn, no achievement needed
    EXPECT_FALSE(mc->camoflaugeActive);
    // A closed welcome page stays closed and pays nothing.
    EXPECT_FALSE(sl->welcomeN_page->gameObject()->activeSelf());
    EXPECT_EQ(sl->welcomeN_page->alpha, 0.0f);
    EXPECT_EQ(label("UI/HUD/Flies"), "100");
    EXPECT_TRUE(sl->storeNoticeIcon->activeSelf());
    EXPECT_TRUE(sl->accessoryStatus);
    EXPECT_FALSE(sl->accessoryAnim->gameObject()->activeSelf());
    // A shorter stored list sets what it has; the rest keep the scene's values.
    EXPECT_EQ(sl->popupMessagesPlayed, (std::vector<bool>{true, false, true, false, false}));
    EXPECT_EQ(sl->savedUserPrefs,
              (std::vector<bool>{false, true, false, true, false, false, false}));
    EXPECT_TRUE(sl->userPrefsToggle[1]->isOn());
    EXPECT_FALSE(sl->userPrefsToggle[0]->isOn());
}

TEST_F(SaveAndLoadTest, AFrogNumberThatIsNoFrogLeavesDazInUse) {
    for (const char* bad : {"7", "-1", "Rerir", "1.0"}) {
        SCOPED_TRACE(bad);
        bootWith({{u"FrogEquipped", bad},
                  {u"FrogAccsEquipped",
                   "True,True,True,True,True,True,True,True,True,True,True,True,"}});
        EXPECT_EQ(sl->frogNum, 0);
        EXPECT_TRUE(sl->frogRoot(0)->activeSelf());
        EXPECT_FALSE(sl->accessToggles[0]->isOn());
        // The rest of the load still ran.
        EXPECT_EQ(label("UI/HUD/Gems"), "20");
        TearDown();
        SetUp();
    }
}

TEST_F(SaveAndLoadTest, ThePrivacyFlagFollowsTheStoredAcceptance) {
    boot();
    EXPECT_TRUE(sl->enc_has_loaded.empty());
    sl->HasAcceptedPrivacy();
    const std::u16string flag = sl->enc_has_loaded;
    EXPECT_EQ(flag, nameOf(u"Accepted"));
    EXPECT_EQ(store->get(flag), flag);  // name and value are the same scrambled text
    sl->HasAcceptedPrivacy();
    EXPECT_EQ(sl->enc_has_loaded, flag);
    quitAndReopen();
    boot();
    EXPECT_EQ(sl->enc_has_loaded, flag);
}

TEST_F(SaveAndLoadTest, AFullResetStartsAFirstRunWithANewKey) {
    boot();
    setLabel("UI/HUD/HighScore", "999");
    setLabel("UI/HUD/Gems", "500");
    sl->HasAcceptedPrivacy();
    sl->SaveFrogsObtained("Davo");
    engine().applicationPause(true);
    const std::int32_t oldKey = SaveAndLoad::key;
    const std::u16string oldHighScore = nameOf(u"HighScore");
    std::vector<std::u16string> oldNames;
    for (const SaveEntry& e : kSaveEntries) oldNames.push_back(nameOf(e.logicalName));

    sl->DeleteAndResetGame();  // outside a frame the first scene loads at once
    ASSERT_TRUE(app::loadMainScene(engine()));
    engine().frame();
    findHubs();

    EXPECT_NE(SaveAndLoad::key, oldKey);
    EXPECT_EQ(label("UI/HUD/HighScore"), "0");
    EXPECT_EQ(label("UI/HUD/Gems"), "20");
    EXPECT_EQ(label("UI/HUD/Flies"), "100");
    EXPECT_TRUE(sl->enc_has_loaded.empty());
    EXPECT_EQ(sl->frogsObtained, (std::vector<bool>{true, false, false, false}));
    // Everything of the old key is gone except its best score.
    for (const std::u16string& n : oldNames) {
        if (n == oldHighScore)
            continue;
        EXPECT_FALSE(store->has(n));
    }
    EXPECT_TRUE(store->has(oldHighScore));
}

TEST_F(SaveAndLoadTest, TheResetFlagAtStartFindsTheEntriesOfTheStoredKey) {
    boot();
    sl->SaveFrogsObtained("Davo");
    const std::u16string frogs = nameOf(u"FrogsObtained");
    quitAndReopen();
    boot();
    sl->deleteAllSavedData = true;
    sl->ResetAllSavedValues();
    EXPECT_FALSE(store->has(frogs));
    EXPECT_FALSE(store->has(u"SavedData"));
}

// A lost or garbled key entry: the key is read off the other entries' names and the progress is
// kept; only a store with no entry to read it from starts as a first run.
TEST_F(SaveAndLoadTest, ALostKeyEntryIsRecoveredFromTheOtherEntries) {
    const std::u16string keyEntry =
        EncryptorDecryptor::EncryptDecrypt(SaveAndLoad::standardKey, u"SavedKey");
    struct Case {
        const char* what;
        const char16_t* keyValue;  // nullptr: the entry is deleted
    };
    const Case cases[] = {{"deleted", nullptr}, {"garbled", u"\u00e9\u00e9x"}};
    // The garbled entry is reported before the key is found again.
    expectError("the key entry holds");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [name, value] : store->entries()) store->remove(name);
        boot();
        setLabel("UI/HUD/Gems", "55");
        setLabel("UI/HUD/Flies", "1234");
        quitAndReopen();
        const std::int32_t key = SaveAndLoad::key;
        if (c.keyValue == nullptr) {
            store->remove(keyEntry);
        } else {
            store->set(keyEntry, c.keyValue);
        }
        boot(99);  // a seed that would draw another key
        EXPECT_EQ(SaveAndLoad::key, key);
        EXPECT_EQ(label("UI/HUD/Gems"), "55");
        EXPECT_EQ(label("UI/HUD/Flies"), "1234");
        // The key entry is written again, so the next start reads it as usual.
        EXPECT_EQ(
            EncryptorDecryptor::EncryptDecrypt(SaveAndLoad::standardKey, store->get(keyEntry)),
            eng::toUtf16(std::to_string(key)));
    }
}

TEST_F(SaveAndLoadTest, ALostKeyWithNothingToReadItFromStartsAFirstRun) {
    boot();
    quitAndReopen();
    const std::int32_t lostKey = SaveAndLoad::key;
    for (const auto& [name, value] : store->entries()) {
        if (name != u"SavedData")
            store->remove(name);
    }
    boot(99);  // a seed that draws another key
    ASSERT_NE(SaveAndLoad::key, lostKey);
    EXPECT_EQ(label("UI/HUD/Gems"), "20");
    EXPECT_FALSE(store->has(u""));
    EXPECT_TRUE(store->has(nameOf(u"TotalGemsText")));
}

TEST_F(SaveAndLoadTest, TheBestScoreRisesOnlyForALargerScore) {
    struct Case {
        const char* shown;
        std::int64_t score;
        const char* after;
    };
    const Case cases[] = {
        {"10", 10, "10"}, {"10", 11, "11"},
        {"10", 9, "10"},  {"9000000000", 9000000001, "9000000001"},  // beyond 32 bits
        {"", 5, "5"},  // no number shown: the score takes its place
    };
    boot();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shown) + " vs " + std::to_string(c.score));
        setLabel("UI/HUD/HighScore", c.shown);
        sl->SetHighScoreValue(c.score);
        EXPECT_EQ(label("UI/HUD/HighScore"), c.after);
    }
}

TEST_F(SaveAndLoadTest, TheDumpListsEveryEntryDecodedInTableOrder) {
    bootWith({{u"FlyAmountRerir", "37.5"}});
    std::ostringstream out;
    dumpSave(*store, SaveAndLoad::standardKey, out);
    const std::string d = out.str();
    EXPECT_NE(d.find("SavedData = saved\n"), std::string::npos);
    EXPECT_NE(d.find("SavedKey = " + std::to_string(SaveAndLoad::key) + "\n"), std::string::npos);
    EXPECT_NE(d.find("TotalGemsText = 20\n"), std::string::npos);
    EXPECT_NE(d.find("FlyAmountRerir = 37.5\n"), std::string::npos);
    EXPECT_NE(d.find("Accepted is absent\n"), std::string::npos);
    EXPECT_NE(d.find("PackFour is absent\n"), std::string::npos);
    EXPECT_LT(d.find("TotalGemsText"), d.find("HighScore"));
    EXPECT_LT(d.find("AccessoryPage"), d.find("PackOne"));
}

// Hand-edited values: the dump shows the text as stored and, beside it, what the game makes of
// it, through the game's own readers; what the game reads as stored gets no note.
TEST_F(SaveAndLoadTest, TheDumpShowsTheStoredTextAndTheGamesReading) {
    struct Case {
        std::u16string_view entry;
        const char* stored;
        const char* line;
    };
    const Case cases[] = {
        {u"FrogEquipped", "2", "FrogEquipped = 2\n"},
        {u"FrogEquipped", "4", "FrogEquipped = 4   (the game cannot read it: not a frog"},
        {u"FrogEquipped", "-1", "FrogEquipped = -1   (the game cannot read it: not a frog"},
        {u"FrogEquipped", "+2", "FrogEquipped = +2   (the game reads 2)\n"},
        {u"TotalGemsText", "2147483648",
         "TotalGemsText = 2147483648   (the game cannot read it: not a 32-bit total"},
        {u"TotalFliesText", "+2", "TotalFliesText = +2   (the game reads 2)\n"},
        {u"HighScore", "9000000000", "HighScore = 9000000000\n"},
        {u"HighScore", "99999999999999999999",
         "HighScore = 99999999999999999999   (the game cannot read it: not a score"},
        {u"FlyAmountDaz", "1e5", "FlyAmountDaz = 1e5   (the game reads 100000)\n"},
        {u"FlyAmountDaz", "37,5", "FlyAmountDaz = 37,5   (the game reads 37.5)\n"},
        {u"FlyAmountDaz", "x", "FlyAmountDaz = x   (the game cannot read it: not a number"},
        {u"FrogsObtained", "True,False,True,False,", "FrogsObtained = True,False,True,False,\n"},
        {u"FrogsObtained", "True,False,True,False",
         "FrogsObtained = True,False,True,False   (the game reads True,False,True,False,)\n"},
        {u"FrogsObtained", "True,true,",
         "FrogsObtained = True,true,   (the game reads True,False,-,-,)\n"},
        {u"StoreNoticeIcon", "true", "StoreNoticeIcon = true   (the game reads False)\n"},
    };
    boot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        put(c.entry, c.stored);
        std::ostringstream out;
        dumpSave(*store, SaveAndLoad::standardKey, out);
        EXPECT_NE(out.str().find(c.line), std::string::npos) << out.str();
    }
}

// The real executable, twice on one data folder: progress survives quitting and restarting.
TEST_F(SaveAndLoadTest, ProgressSurvivesQuittingAndRestartingTheGame) {
    store.reset();  // the game opens the folder itself
    auto run = [this](const std::string& script, const std::string& extra = "") {
        const std::filesystem::path file = dir / "run.lhs";
        std::ofstream(file) << script;
        const std::string cmd = std::string(LILYHOP_BINARY) +
                                " --headless --seed 7 --time-url http://127.0.0.1:1/ --data-dir " +
                                dir.string() + " " + extra + " --script " + file.string() + " > " +
                                (dir / "out.txt").string() + " 2>&1";
        return std::system(cmd.c_str());
    };
    ASSERT_EQ(run("frames 2\n"
                  "set @UI/HUD/Gems.text 61\n"
                  "set @UI/HUD/Flies.text 1234\n"
                  "set @UI/HUD/HighScore.text 88\n"
                  "set SaveAndLoad.frogsObtained[2] true\n"
                  "set SaveAndLoad.frogNum 2\n"
                  "frames 1\n"
                  "quit\n"),
              0);
    ASSERT_EQ(run("frames 1\n"
                  "expect @UI/HUD/Gems.text == 61\n"
                  "expect @UI/HUD/Flies.text == 1234\n"
                  "expect @UI/HUD/HighScore.text == 88\n"
                  "expect SaveAndLoad.frogNum == 2\n"
                  "expect @UI/SavedProgress/WelcomePage.active == true\n"),
              0)
        << std::ifstream(dir / "out.txt").rdbuf();
    const std::string dump = std::string(LILYHOP_BINARY) + " --dump-save --data-dir " +
                             dir.string() + " > " + (dir / "dump.txt").string();
    ASSERT_EQ(std::system(dump.c_str()), 0);
    std::stringstream d;
    d << std::ifstream(dir / "dump.txt").rdbuf();
    EXPECT_NE(d.str().find("TotalFliesText = 1234\n"), std::string::npos) << d.str();
    EXPECT_NE(d.str().find("FrogEquipped = 2\n"), std::string::npos) << d.str();
}

// --dump-save opens the store read-only: it changes no byte, mode or file in the folder, and
// says plainly, with exit 1, when the file is damaged or not a save of this game.
TEST_F(SaveAndLoadTest, TheDumpCommandReadsWithoutWriting) {
    boot();
    quitAndReopen();
    store.reset();
    const std::filesystem::path file = dir / KeyValueStore::kFileName;
    auto read = [](const std::filesystem::path& p) {
        std::stringstream ss;
        ss << std::ifstream(p, std::ios::binary).rdbuf();
        return ss.str();
    };
    auto listing = [this] {
        std::string names;
        for (const auto& e : std::filesystem::directory_iterator(dir))
            names += e.path().filename().string() + " ";
        return names;
    };
    auto dump = [&](std::string& out) {
        const std::filesystem::path txt = dir.parent_path() / (dir.filename().string() + ".txt");
        const std::string cmd = std::string(LILYHOP_BINARY) + " --dump-save --data-dir " +
                                dir.string() + " > " + txt.string() + " 2>&1";
        const int status = std::system(cmd.c_str());
        out = read(txt);
        std::filesystem::remove(txt);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    struct Case {
        const char* what;
        void (*prepare)(const std::filesystem::path& file);
        int code;
        const char* says;
    };
    const Case cases[] = {
        {"a healthy store", [](const std::filesystem::path&) {}, 0, "TotalGemsText = 20"},
        {"a damaged store",
         [](const std::filesystem::path& f) {
             std::filesystem::resize_file(f, std::filesystem::file_size(f) / 2);
         },
         1, "cannot be shown: damaged"},
        {"another program's file",
         [](const std::filesystem::path& f) {
             std::filesystem::remove(f);
             sqlite3* db = nullptr;
             sqlite3_open(f.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE notes(body TEXT)", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         },
         1, "not a save of this game"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare(file);
        ::chmod(file.c_str(), 0644);
        const std::string bytes = read(file);
        const std::string before = listing();
        std::string out;
        EXPECT_EQ(dump(out), c.code) << out;
        EXPECT_NE(out.find(c.says), std::string::npos) << out;
        EXPECT_EQ(read(file), bytes);
        EXPECT_EQ(listing(), before);
        struct stat st {};
        ::stat(file.c_str(), &st);
        EXPECT_EQ(st.st_mode & 0777, 0644u);
    }
}

}  // namespace
}  // namespace lily::testing
