/*
 * Switches the optional main animator with the component, and draws each firefly a fresh speed
 * between 0.9 and 1.5 on every enable.
 */
#include "world/firefly_group.h"

#include "platform/engine.h"

namespace lily {

void FireflyGroup::onEnable() {
    if (mainAnim != nullptr)
        mainAnim->enabled = true;
    for (eng::Animator* a : anims) a->speed = engine().random.range(kMinSpeed, kMaxSpeed);
}

void FireflyGroup::onDisable() {
    if (mainAnim != nullptr)
        mainAnim->enabled = false;
}

void FireflyGroup::describe(eng::FieldTable& t) {
    t.addRef("mainAnim", mainAnim);
    t.addRefs("anims", anims);
}

}  // namespace lily
