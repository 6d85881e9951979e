/*
 * Turns the gem collected last about a pivot and runs its collect effect. CollectedGem starts the
 * animator state and raises gemCollected; from then on update plays the sound once, speeds up the
 * turn late in the state, and near its end hides the gem and clears both flags for the next one.
 * The gained speed stays until ResetRotate puts back the value that start saved. SetPos is
 * independent of this and moves the holder to one of its anchors.
 */
#include "world/rotate_item.h"

#include "platform/engine.h"

namespace lily {

namespace {
constexpr std::uint32_t kGemState = eng::stateHash("Gem");
}

RotateItem::RotateItem() {
    registerCall("ResetRotate", [this] { ResetRotate(); });
}

void RotateItem::start() {
    defRotSpeed = rotateSpeed;
}

void RotateItem::update() {
    const float dt = engine().time.deltaTime;
    if (thisItem != nullptr && thisItem->activeSelf() && rotatePoint != nullptr) {
        // A turn about the vertical axis through the pivot: position and facing both turn.
        eng::Quat q = glm::angleAxis(glm::radians(dt * rotateSpeed), eng::Vec3(0.0f, 1.0f, 0.0f));
        eng::Vec3 pivot = rotatePoint->position();
        thisItem->setPosition(pivot + q * (thisItem->position() - pivot));
        thisItem->setRotation(q * thisItem->rotation());
    }
    if (!gemCollected)
        return;
    if (!soundPlayed) {
        if (gemAudio != nullptr)
            gemAudio->playOneShot(aC);
        soundPlayed = true;
    }
    // The state test keeps the progress of some other animation from being taken for that of the
    // collect effect.
    if (anim != nullptr && anim->currentStateHash(0) == kGemState &&
        anim->normalizedTime(0) > kSpinUpAt) {
        // Added per frame and not scaled by dt: ten frames add 50 degrees per second, however long
        // they took.
        rotateSpeed += kSpinUpStep;
        if (anim->normalizedTime(0) > kVanishAt) {
            if (thisItem != nullptr)
                thisItem->setActive(false);
            gemCollected = false;
            soundPlayed = false;
        }
    }
}

void RotateItem::CollectedGem() {
    if (anim != nullptr)
        anim->play(kGemState, 0, 0.0f);
    gemCollected = true;
}

void RotateItem::ResetRotate() {
    rotateSpeed = defRotSpeed;
}

void RotateItem::SetPos() {
    SetPos(engine().random.next());
}

void RotateItem::SetPos(std::uint32_t pick) {
    if (pointPos.empty())
        return;
    int i = eng::Random::mapRange(pick, 0, static_cast<int>(pointPos.size()));
    gameObject()->setPosition(pointPos[static_cast<std::size_t>(i)]->position());
}

void RotateItem::describe(eng::FieldTable& t) {
    t.addRef("rotatePoint", rotatePoint);
    t.addRef("anim", anim);
    t.addRef("gemAudio", gemAudio);
    t.add("aC",
          [this](std::size_t) {
              return eng::FieldValue{aC != nullptr ? aC->name : "null", false, 0};
          },
          {});
    t.addRefs("pointPos", pointPos);
    t.add("rotateSpeed", rotateSpeed);
    t.add("defRotSpeed", defRotSpeed);
    t.addRef("thisItem", thisItem);
    t.add("gemCollected", gemCollected);
    t.add("soundPlayed", soundPlayed);
}

}  // namespace lily
