/*
 * Registers two named calls at construction: one hides the animated object and prompts the user,
 * the other passes the croak to the run controller.
 */
#include "world/disable_script.h"

#include "run/main_control.h"
#include "world/procedural_manager.h"

namespace lily {

DisableScript::DisableScript() {
    registerCall("DisableThis", [this] { DisableThis(); });
    registerCall("FrogCroak", [this] { FrogCroak(); });
}

void DisableScript::DisableThis() {
    MainControl* mc = prMan->mainControl;
    // While setUnderwater still holds, the object stays active and no prompt appears.
    if (mc->setUnderwater)
        return;
    anim->stopPlayback();
    anim->gameObject()->setActive(false);
    prMan->PromptUser();
}

void DisableScript::FrogCroak() {
    prMan->mainControl->FrogSFX();
}

void DisableScript::describe(eng::FieldTable& t) {
    t.addRef("anim", anim);
    t.addRef("prMan", prMan);
}

}  // namespace lily
