#include "flow/fade_out_image.h"

namespace lily {

void FadeOutImage::describe(eng::FieldTable& t) {
    t.addRef("texts", texts);
    t.addRefs("icons", icons);
    t.addRef("group", group);
    t.add("fadeSpeed", fadeSpeed);
    t.add("fading", fading);
}

void FadeOutImage::SetAlphasToDefVal(int val) {
    for (std::size_t i = 0; i < icons.size(); ++i) icons[i]->enabled = static_cast<int>(i) == val;
    if (group != nullptr)
        group->alpha = 1.0f;
    fading = true;
}

void FadeOutImage::update() {
    if (!fading || group == nullptr)
        return;
    group->alpha -= fadeSpeed;
    if (group->alpha <= 0.0f) {
        group->alpha = 0.0f;
        fading = false;
    }
}

}  // namespace lily
