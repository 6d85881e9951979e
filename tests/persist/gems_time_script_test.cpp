// The gem packs on the real main scene, with a real store in a temporary folder and a real time
// source on the loopback interface: which packs unlock after how many whole days of internet
// time, what the first check and a claim store, and what an unreachable or unreadable time
// source leaves.
#include "persist/gems_time_script.h"

#include <gtest/gtest.h>

#include <stdlib.h>  // Required for: mkdtemp()

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "app/game.h"
#include "persist/china_ads_script.h"
#include "persist/encryptor_decryptor.h"
#include "persist/save_and_load.h"
#include "persist/save_codec.h"
#include "persist/save_tables.h"
#include "platform/engine.h"
#include "platform/http_client.h"
#include "platform/key_value_store.h"
#include "platform/log.h"
#include "platform/utf16.h"
#include "support/loopback_servers.h"
#include "support/returning_player.h"

namespace lily::testing {
namespace {

using namespace std::chrono_literals;
using std::chrono::sys_seconds;

// A start time for the packs, and dates around it.
const sys_seconds kT0 = std::chrono::sys_days{std::chrono::year{2026} / 3 / 1} + 9h;
std::string at(sys_seconds t) {
    return formatHttpDate(t);
}

class GemPacks : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::setLogLevel(eng::LogLevel::Error);
        char tmpl[] = "/tmp/lilyhop-gempacks-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        store = std::make_unique<eng::KeyValueStore>(dir, lily::saveTables());
        eng::HttpLimits limits;
        limits.connectTimeoutMs = 500;
        limits.totalTimeoutMs = 1500;
        http = std::make_unique<eng::HttpClient>(limits);
        GemsTimeScript::timeSource = server.url();
    }
    void TearDown() override {
        enginePtr.reset();
        store.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        GemsTimeScript::timeSource = GemsTimeScript::kDefaultTimeSource;
        eng::setLogLevel(eng::LogLevel::Info);
    }

    // The game starts on the same store (a new engine and scene), and its load's time check
    // runs to its end. The player is a returning one: a first start accepts the privacy terms
    // (unless told not to), so the later starts find them accepted.
    void boot(bool acceptTerms = true) {
        quit();
        enginePtr = std::make_unique<eng::Engine>(7);
        engine().services.store = store.get();
        engine().services.http = http.get();
        app::registerScenes(engine());
        if (acceptTerms) {
            ASSERT_TRUE(loadAsReturningPlayer(engine()));
        } else {
            ASSERT_TRUE(app::loadMainScene(engine()));
        }
        engine().frame();
        timer = engine().scene()->findObjectOfType<GemsTimeScript>(true);
        sl = engine().scene()->findObjectOfType<SaveAndLoad>(true);
        ads = engine().scene()->findObjectOfType<ChinaAdsScript>(true);
        ASSERT_NE(timer, nullptr);
        if (acceptTerms && !sl->hasAcceptedTerms())
            sl->HasAcceptedPrivacy();
        untilChecked();
    }
    void quit() {
        if (enginePtr != nullptr)
            engine().applicationQuit();
        enginePtr.reset();
    }
    // Runs frames while a check waits on the network (real time passes between them).
    void untilChecked() {
        for (int i = 0; i < 5000 && timer->isRoutineRunning("GetInternetTime"); ++i) {
            engine().frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_FALSE(timer->isRoutineRunning("GetInternetTime"));
    }
    eng::Engine& engine() { return *enginePtr; }
    // An empty save folder: the next boot is a first run.
    void freshStore() {
        quit();
        store.reset();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        store = std::make_unique<eng::KeyValueStore>(dir, lily::saveTables());
    }

    // The stored start time of a pack, as its text; empty when absent.
    std::string packEntry(int pack) {
        return eng::toUtf8(EncryptorDecryptor::EncryptDecrypt(
            SaveAndLoad::key, store->get(sl->enc_gem_packs[static_cast<std::size_t>(pack - 1)])));
    }
    // "LCCL": each pack locked or claimable, as its button and lock badge show it; they must agree.
    std::string states() {
        std::string out;
        for (std::size_t i = 0; i < GemsTimeScript::kPacks; ++i) {
            const bool open = timer->gems_btns[i]->interactable;
            EXPECT_EQ(timer->lock_icons[i]->activeSelf(), !open) << "pack " << i + 1;
            out += open ? 'C' : 'L';
        }
        return out;
    }
    // A pack claimed as a player claims it: its button, then the video to its end.
    void claim(int pack) {
        // The store from the main menu, then its gem tab.
        engine().queueClick(*engine().scene()->find("UI/Menu/Store")->getComponent<eng::Button>());
        for (int i = 0; i < 60; ++i) engine().frame();  // the store bounces in
        engine().queueToggle(
            *engine().scene()->find("UI/Store/GemTab")->getComponent<eng::Toggle>(), true);
        for (int i = 0; i < 60; ++i) engine().frame();
        EXPECT_TRUE(engine().scene()->find("UI/Store/GemPage")->activeInHierarchy());
        engine().queueClick(*timer->gems_btns[static_cast<std::size_t>(pack - 1)]);
        const double end = engine().time.unscaledTime + 0.5 + 5.0 + 0.2;
        while (engine().time.unscaledTime < end) engine().frame();
        ASSERT_EQ(engine().services.rewardedVideo.completions, 1u);
        untilChecked();
    }

    std::filesystem::path dir;
    std::unique_ptr<eng::KeyValueStore> store;
    std::unique_ptr<eng::HttpClient> http;
    std::unique_ptr<eng::Engine> enginePtr;
    DateServer server;
    GemsTimeScript* timer = nullptr;
    SaveAndLoad* sl = nullptr;
    ChinaAdsScript* ads = nullptr;
};

TEST_F(GemPacks, TheFirstCheckStartsAllFourPacksAtTheSameTimeAndLocked) {
    server.answer(200, at(kT0));
    boot();
    EXPECT_EQ(timer->checksAnswered, 1);
    for (int pack = 1; pack <= 4; ++pack) EXPECT_EQ(packEntry(pack), at(kT0)) << pack;
    EXPECT_EQ(states(), "LLLL");
    EXPECT_FALSE(timer->notificationIcon->activeSelf());
    EXPECT_FALSE(timer->noInternetIcon->activeSelf());
}

// Nothing leaves the machine before the player has accepted the privacy terms: no request, the
// packs locked, and the gem page says why. The acceptance starts the first check at once.
TEST_F(GemPacks, NoRequestIsMadeBeforeTheTermsAreAccepted) {
    server.answer(200, at(kT0));
    for (int start = 0; start < 2; ++start) {
        boot(false);
        for (int i = 0; i < 30; ++i) engine().frame();
        EXPECT_EQ(server.requests(), 0) << "start " << start;
        EXPECT_EQ(timer->checksWithheld, 1);
        EXPECT_TRUE(timer->termsPendingIcon->activeSelf());
        EXPECT_FALSE(timer->noInternetIcon->activeSelf());
        EXPECT_EQ(states(), "LLLL");
        EXPECT_EQ(packEntry(1), "");
    }
    sl->HasAcceptedPrivacy();
    untilChecked();
    EXPECT_EQ(server.requests(), 1);
    EXPECT_EQ(timer->checksAnswered, 1);
    EXPECT_FALSE(timer->termsPendingIcon->activeSelf());
    EXPECT_EQ(packEntry(1), at(kT0));
    // The next start finds the terms accepted and checks at once.
    boot(false);
    EXPECT_EQ(server.requests(), 2);
    EXPECT_EQ(timer->checksAnswered, 1);
}

// The settings' online time check, switched off, sends nothing at all and keeps the packs
// locked, said on the gem page, at once and at every later start; switched on again, a check
// runs at once.
TEST_F(GemPacks, TheTimeCheckSwitchedOffSendsNothingAndLocksThePacks) {
    server.answer(200, at(kT0));
    boot();
    server.answer(200, at(kT0 + 30h));
    boot();
    ASSERT_EQ(states(), "CLLL");
    const int asked = server.requests();
    eng::Toggle& off = *sl->userPrefsToggle[SaveAndLoad::kTimeCheckOffPref];
    off.setIsOn(true);
    EXPECT_EQ(states(), "LLLL");
    EXPECT_TRUE(timer->timeCheckOffIcon->activeSelf());
    EXPECT_TRUE(sl->savedUserPrefs[SaveAndLoad::kTimeCheckOffPref]);
    boot();
    for (int i = 0; i < 30; ++i) engine().frame();
    EXPECT_EQ(server.requests(), asked);
    eng::Toggle& offNow = *sl->userPrefsToggle[SaveAndLoad::kTimeCheckOffPref];
    EXPECT_TRUE(offNow.isOn());
    EXPECT_EQ(states(), "LLLL");
    EXPECT_TRUE(timer->timeCheckOffIcon->activeSelf());
    EXPECT_FALSE(timer->termsPendingIcon->activeSelf());
    offNow.setIsOn(false);
    untilChecked();
    EXPECT_EQ(server.requests(), asked + 1);
    EXPECT_FALSE(timer->timeCheckOffIcon->activeSelf());
    EXPECT_EQ(states(), "CLLL");
}

TEST_F(GemPacks, APackUnlocksOnceItsWholeDaysOfInternetTimeHavePassed) {
    struct Case {
        sys_seconds start;  // the first check's time
        std::chrono::seconds later;
        const char* states;
    };
    // Far in the past and far ahead of this machine's clock: only the "date" header counts.
    const sys_seconds past = std::chrono::sys_days{std::chrono::year{1999} / 12 / 31} + 23h;
    const sys_seconds ahead = std::chrono::sys_days{std::chrono::year{2099} / 7 / 4};
    const Case cases[] = {
        {kT0, 24h - 1s, "LLLL"},
        {kT0, 24h, "CLLL"},
        {kT0, 71h, "CLLL"},
        {kT0, 72h, "CCLL"},
        {kT0, 5 * 24h, "CCCL"},
        {kT0, 7 * 24h - 1s, "CCCL"},
        {kT0, 7 * 24h, "CCCC"},
        {kT0, 400 * 24h, "CCCC"},
        // A time source whose clock went back: a start time in the future unlocks nothing.
        {kT0, -(3 * 24h), "LLLL"},
        {past, 24h, "CLLL"},
        {ahead, 72h, "CCLL"},
    };
    for (const Case& c : cases) {
        freshStore();
        server.answer(200, at(c.start));
        boot();
        server.answer(200, at(c.start + c.later));
        boot();
        EXPECT_EQ(states(), std::string(c.states)) << at(c.start) << " + " << c.later.count();
        EXPECT_EQ(timer->notificationIcon->activeSelf(), std::string(c.states) != "LLLL");
        // A later check leaves the start times as the first one stored them.
        EXPECT_EQ(packEntry(2), at(c.start));
    }
}

TEST_F(GemPacks, AClaimPaysAndRestartsThePackFromTheCheckBeforeIt) {
    server.answer(200, at(kT0));
    boot();
    const sys_seconds check = kT0 + 26h;
    server.answer(200, at(check));
    boot();
    ASSERT_EQ(states(), "CLLL");
    sl->totalGemsText->setText("40");
    // The player watches the video a good while after the check: the new check then says so.
    server.answer(200, at(check + 5h));
    claim(1);
    EXPECT_EQ(sl->totalGemsText->text, "45");
    EXPECT_EQ(ads->packNum, -1);
    EXPECT_EQ(packEntry(1), at(check)) << "the claim stores the time of the check before it";
    EXPECT_EQ(packEntry(2), at(kT0));
    EXPECT_EQ(states(), "LLLL");
    // The notification badge is never taken down by a check.
    EXPECT_TRUE(timer->notificationIcon->activeSelf());
    engine().frame();  // the label watch stores the new total
    quit();
    store = std::make_unique<eng::KeyValueStore>(dir, lily::saveTables());
    // So the pack opens a day after that check, 5 h earlier than a day after the video.
    server.answer(200, at(check + 24h - 1s));
    boot();
    EXPECT_EQ(states(), "LLLL");
    EXPECT_EQ(sl->totalGemsText->text, "45");
    server.answer(200, at(check + 24h));
    boot();
    EXPECT_EQ(states(), "CLLL");
}

TEST_F(GemPacks, OfflineAtLoadLocksEverythingAndStoresNothing) {
    GemsTimeScript::timeSource = "http://127.0.0.1:" + std::to_string(closedLoopbackPort()) + "/";
    boot();
    EXPECT_EQ(timer->checksFailed, 1);
    EXPECT_EQ(states(), "LLLL");
    EXPECT_TRUE(timer->noInternetIcon->activeSelf());
    for (int pack = 1; pack <= 4; ++pack) EXPECT_EQ(packEntry(pack), "") << pack;
    // Back online at the next load: the first check stores the times and the badge goes.
    GemsTimeScript::timeSource = server.url();
    server.answer(200, at(kT0));
    boot();
    EXPECT_FALSE(timer->noInternetIcon->activeSelf());
    EXPECT_EQ(packEntry(1), at(kT0));
}

TEST_F(GemPacks, AnAnswerWithoutAReadableDateLeavesThePacksAsTheyWere) {
    struct Case {
        int status;
        std::optional<std::string> date;
        bool answered;  // the date counts
    };
    const Case cases[] = {
        {200, std::nullopt, false},
        {200, "yesterday", false},
        {200, "Sun, 06 Nov 1994 08:49:37 UTC", false},
        {200, "Mon, 06 Nov 1994 08:49:37 GMT", false},  // not a Monday
        {200, "Sun, 31 Feb 1994 08:49:37 GMT", false},
        // An error status with a date is an answer like any other.
        {500, at(kT0 + 8 * 24h), true},
        {404, at(kT0 + 8 * 24h), true},
    };
    for (const Case& c : cases) {
        freshStore();
        server.answer(200, at(kT0));
        boot();
        server.answer(200, at(kT0 + 4 * 24h));
        boot();
        ASSERT_EQ(states(), "CCLL");
        server.answer(c.status, c.date);
        timer->RunGemTimeScriptStart();
        untilChecked();
        EXPECT_EQ(states(), c.answered ? "CCCC" : "CCLL")
            << c.status << " " << c.date.value_or("-");
        EXPECT_EQ(timer->checksUnreadable, c.answered ? 0 : 1);
        EXPECT_FALSE(timer->noInternetIcon->activeSelf());
        EXPECT_EQ(packEntry(3), at(kT0)) << "nothing stored";
    }
}

// The claimed pack locks at the claim, not only when the next check answers: an answer without
// a date (or a check still on its way) must not leave it open to be claimed again.
TEST_F(GemPacks, AClaimedPackLocksAtTheClaimWhateverTheNextCheckSays) {
    server.answer(200, at(kT0));
    boot();
    server.answer(200, at(kT0 + 4 * 24h));
    boot();
    ASSERT_EQ(states(), "CCLL");
    sl->totalGemsText->setText("0");
    server.answer(200, std::nullopt);
    claim(1);
    EXPECT_EQ(states(), "LCLL");
    EXPECT_EQ(sl->totalGemsText->text, "5");
    engine().queueClick(*timer->gems_btns[0]);
    for (int i = 0; i < 60; ++i) engine().frame();
    EXPECT_EQ(engine().services.rewardedVideo.requests, 1u) << "no second video for pack 1";
}

TEST_F(GemPacks, AnUnreachableTimeSourceAfterALoadLocksThePacksAgain) {
    server.answer(200, at(kT0));
    boot();
    server.answer(200, at(kT0 + 8 * 24h));
    boot();
    ASSERT_EQ(states(), "CCCC");
    RawServer silent([](int fd, const std::atomic<bool>& stop) {
        RawServer::readRequest(fd);
        RawServer::pause(5000, stop);
    });
    GemsTimeScript::timeSource = silent.url();
    timer->RunGemTimeScriptStart();
    untilChecked();
    EXPECT_EQ(states(), "LLLL");
    EXPECT_TRUE(timer->noInternetIcon->activeSelf());
    EXPECT_EQ(packEntry(1), at(kT0));
}

TEST_F(GemPacks, AStoredStartTimeThatIsNoDateStartsThatPackAgain) {
    server.answer(200, at(kT0));
    boot();
    // A damaged entry: the pack would never open again if it were left.
    store->set(sl->enc_gem_packs[2], EncryptorDecryptor::EncryptDecrypt(SaveAndLoad::key, u"x"));
    server.answer(200, at(kT0 + 6 * 24h));
    boot();
    EXPECT_EQ(states(), "CCLL");
    EXPECT_EQ(packEntry(3), at(kT0 + 6 * 24h));
    EXPECT_EQ(packEntry(1), at(kT0));
}

TEST_F(GemPacks, OfTwoChecksInFlightTheFirstToEndStopsBoth) {
    server.answer(200, at(kT0));
    boot();
    RawServer silent([](int fd, const std::atomic<bool>& stop) {
        RawServer::readRequest(fd);
        RawServer::pause(5000, stop);
    });
    GemsTimeScript::timeSource = silent.url();
    timer->RunGemTimeScriptStart();
    for (int i = 0; i < 200 && silent.connections() == 0; ++i) {
        engine().frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(silent.connections(), 1);
    GemsTimeScript::timeSource = server.url();
    server.answer(200, at(kT0 + 24h));
    timer->RunGemTimeScriptStart();
    EXPECT_EQ(http->inFlight(), 2u);
    untilChecked();
    EXPECT_EQ(timer->checksAnswered, 2);
    EXPECT_EQ(timer->checksFailed, 0) << "the silent check was stopped, not failed";
    EXPECT_EQ(http->inFlight(), 0u) << "its request went with it";
    EXPECT_EQ(states(), "CLLL");
}

}  // namespace
}  // namespace lily::testing
