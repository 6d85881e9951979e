/*
 * Binds two named calls to the run controller; each handler reads its pointers when called, so
 * they can be set after construction, and without a controller does nothing.
 */
#include "content/croc_voice.h"

#include "platform/fields.h"
#include "run/main_control.h"

namespace lily::content {

CrocVoice::CrocVoice() {
    registerCall("PlayCrocSound", [this] {
        if (mainControl != nullptr)
            mainControl->PlayCrocSound(voice);
    });
    registerCall("PlayCrocGrumble", [this] {
        if (mainControl != nullptr)
            mainControl->PlayCrocGrumble(voice);
    });
}

void CrocVoice::describe(eng::FieldTable& t) {
    t.addRef("mainControl", mainControl);
    t.addRef("voice", voice);
}

}  // namespace lily::content
