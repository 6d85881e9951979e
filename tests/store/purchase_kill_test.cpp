// A purchase is stored when it is confirmed: a game killed (SIGKILL, no pause, no quit) right
// after the confirm still owns what it bought, and has paid for it, after the restart.
#include <gtest/gtest.h>

#include <signal.h>    // Required for: raise(), SIGKILL
#include <stdlib.h>    // Required for: mkdtemp()
#include <sys/wait.h>  // Required for: waitpid()
#include <unistd.h>    // Required for: fork(), _exit()

#include <filesystem>
#include <memory>
#include <string>

#include "app/game.h"
#include "persist/save_and_load.h"
#include "persist/save_tables.h"
#include "platform/engine.h"
#include "platform/key_value_store.h"
#include "platform/log.h"
#include "run/function_calls.h"
#include "run/main_control.h"
#include "startup/variable_manager.h"
#include "support/returning_player.h"

namespace lily::testing {
namespace {

enum class Item { Frog, Accessory, Skin };

struct Game {
    explicit Game(const std::string& dir) : store(dir, lily::saveTables()) {
        engine.services.store = &store;
        app::registerScenes(engine);
        ok = lily::testing::loadAsReturningPlayer(engine);
        engine.frame();  // the start sequence: first run or load
        sl = engine.scene()->findObjectOfType<SaveAndLoad>(true);
        fn = sl->fnCalls;
    }
    eng::KeyValueStore store;
    eng::Engine engine{11};
    bool ok = false;
    SaveAndLoad* sl = nullptr;
    FunctionCalls* fn = nullptr;
};

// In the child: buys the item and confirms; the caller kills the process at once.
bool buy(Game& g, Item item) {
    SaveAndLoad& sl = *g.sl;
    FunctionCalls& fn = *g.fn;
    sl.mainFliesUI->setText("5000");
    sl.frogsObtained[1] = true;  // Davo is looked at for the accessory and the skin
    sl.frogNum = 1;
    switch (item) {
        case Item::Frog:
            sl.frogsObtained[1] = false;
            fn.FrogSwitch();  // shows Davo, locked
            fn.SetFrogUnlockButton();
            break;
        case Item::Accessory: {
            eng::Toggle* t = sl.accessToggles[1];
            t->setIsOnWithoutNotify(true);  // as the press leaves it
            fn.CheckOwnedOrBuyAccessory(t->gameObject());
            break;
        }
        case Item::Skin: {
            eng::Toggle* t = sl.texToggles[2];
            t->setIsOnWithoutNotify(true);
            fn.CheckOwnedOrBuyTexture(t);
            break;
        }
    }
    fn.PromptBuyButton();
    switch (item) {
        case Item::Frog:
            return sl.frogsObtained[1];
        case Item::Accessory:
            return sl.ownAcc[4];
        case Item::Skin:
            return sl.ownTex[5];
    }
    return false;
}

TEST(PurchaseKill, AConfirmedPurchaseSurvivesAKillAndIsPaidFor) {
    eng::setLogLevel(eng::LogLevel::Error);
    struct Case {
        Item item;
        const char* name;
    };
    const Case cases[] = {
        {Item::Frog, "frog"}, {Item::Accessory, "accessory"}, {Item::Skin, "skin"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char tmpl[] = "/tmp/lilyhop-purchase-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        const std::string dir = tmpl;
        std::int32_t price = 0;
        {
            // A first run, closed properly, so the kill hits a store that holds a whole save.
            Game g(dir);
            ASSERT_TRUE(g.ok);
            const Variable_Manager& vm = *g.fn->varManager;
            price = c.item == Item::Frog        ? vm.frogsCost[1]
                    : c.item == Item::Accessory ? vm.frogAccessoryCost[4]
                                                : vm.frogTextureCost[5];
            g.engine.applicationQuit();
        }
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            Game g(dir);
            if (g.ok && buy(g, c.item))
                ::raise(SIGKILL);
            ::_exit(1);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child could not make the purchase";
        Game after(dir);
        ASSERT_TRUE(after.ok);
        switch (c.item) {
            case Item::Frog:
                EXPECT_TRUE(after.sl->frogsObtained[1]);
                break;
            case Item::Accessory:
                EXPECT_TRUE(after.sl->ownAcc[4]);
                break;
            case Item::Skin:
                EXPECT_TRUE(after.sl->ownTex[5]);
                break;
        }
        EXPECT_EQ(after.sl->mainFliesUI->text, std::to_string(5000 - price));
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    eng::setLogLevel(eng::LogLevel::Info);
}

}  // namespace
}  // namespace lily::testing
