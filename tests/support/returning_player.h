// The game as a returning player starts it: the privacy terms accepted (and stored, when the
// engine has a store) before the loading overlay goes, so no privacy page comes up. Tests that
// start the game for something else use it; tests of the first start use app::loadMainScene.
#pragma once

#include "app/game.h"
#include "persist/save_and_load.h"
#include "platform/engine.h"

namespace lily::testing {

// The main scene just built, before its first frame (tests of what its start does), as a
// returning player's game without a store has it: the privacy flag set, so the loading overlay,
// when it goes, opens no page. With a store the save hub reads the flag at its start: use
// loadAsReturningPlayer.
inline bool openAsReturningPlayer(eng::Engine& engine) {
    if (!app::openMainScene(engine))
        return false;
    auto* sl = engine.scene()->findObjectOfType<SaveAndLoad>(true);
    if (sl != nullptr && engine.services.store == nullptr)
        sl->enc_has_loaded = u"Accepted";
    return true;
}

inline bool loadAsReturningPlayer(eng::Engine& engine) {
    if (!app::openMainScene(engine))
        return false;
    // The save hub reads the store before its first frame; the acceptance comes after that.
    engine.frame();
    if (auto* sl = engine.scene()->findObjectOfType<SaveAndLoad>(true);
        sl != nullptr && !sl->hasAcceptedTerms()) {
        sl->HasAcceptedPrivacy();
    }
    return app::waitForMenu(engine);
}

}  // namespace lily::testing
