/*
 * SetAlphasToDefVal arms the fade and update lowers the group's opacity each frame until it
 * reaches zero; a new call midway starts again from full.
 */
#include "flow/fade_out_image.h"

#include "platform/fields.h"
#include "platform/log.h"

namespace lily {

void FadeOutImage::describe(eng::FieldTable& t) {
    t.addRefs("images", images);
    t.add("imgSet", imgSet);
    t.addRef("texts", texts);
    t.addRef("cnGrp", cnGrp);
    t.add("fadeSpeed", fadeSpeed);
    t.add("fading", fading);
}

void FadeOutImage::SetAlphasToDefVal(int val) {
    if (val < 0 || static_cast<std::size_t>(val) >= imgSet.size()) {
        // A bad index changes only the icon choice: the notice still shows and fades.
        LOG_WARN("pick-up notice has no icon %d; the last one stays", val);
    } else if (!images.empty() && images[0] != nullptr) {
        images[0]->sprite = imgSet[static_cast<std::size_t>(val)];
    }
    if (cnGrp != nullptr)
        cnGrp->alpha = 1.0f;
    fading = true;
}

void FadeOutImage::update() {
    if (!fading || cnGrp == nullptr)
        return;
    cnGrp->alpha -= fadeSpeed;
    if (cnGrp->alpha <= 0.0f) {
        // The last step can overshoot below zero, so the opacity is pinned there.
        cnGrp->alpha = 0.0f;
        fading = false;
    }
}

}  // namespace lily
