/*
 * Plays the end of a caught frog, from the approach to the death prompt. StartCrocAttack shows the
 * model and starts a routine that moves this holder step by step toward the frog, sets the attack
 * flag once it is close, and waits for the bite. The bite marks the run as died, hides the frog
 * and opens the prompt. Disabling the object stops the routine and restores holder, model and
 * speed.
 */
#include "world/vuraz_attack.h"

#include "persist/save_and_load.h"
#include "platform/engine.h"
#include "run/function_calls.h"
#include "run/main_control.h"
#include "shared/audio_slots.h"
#include "world/procedural_manager.h"

namespace lily {

VurazAttack::VurazAttack() {
    registerRoutine("CrocAttack", [this] { return CrocAttack(); });
}

void VurazAttack::start() {
    thisPos = gameObject()->localPosition();
    thisRot = gameObject()->localEulerAngles();
}

void VurazAttack::onDisable() {
    // Stopped before the reset, so that no later step moves the holder off its restored place.
    stopAllRoutines();
    ResetMainVuraz();
}

void VurazAttack::StartCrocAttack() {
    frogTarget = saveLoad->frogMain;
    mainVuraz->setActive(true);
    startRoutine("CrocAttack");
}

eng::Routine VurazAttack::CrocAttack() {
    if (static_cast<std::size_t>(kClipCrocGrumble) < mC->clips.size())
        aS->playOneShot(mC->clips[kClipCrocGrumble]);
    for (;;) {
        co_await eng::waitSeconds(kAttackWait);
        // The speed starts negative, so Vuraz first backs off before it lunges.
        if (speed < kSpeedMax)
            speed += kSpeedStep;
        eng::Vec3 target = frogTarget->position() - offset;
        eng::GameObject& holder = *gameObject();
        // A negative step moves away from the target. From -3 the speed gains 0.5 first, so five
        // moves go back (-2.5 to -0.5), the sixth stands still and the seventh starts to close in.
        holder.setPosition(
            eng::moveTowards(holder.position(), target, speed * engine().time.deltaTime));
        eng::Vec3 d = holder.position() - target;
        if (glm::dot(d, d) < kAttackRangeSq)
            anim->setBool("attack", true);
        // The flag only asks for the attack; the bite waits until the animator is in that state
        // and past its middle.
        if (anim->currentStateName(0) == "Swim_attack_front" && anim->normalizedTime(0) > kBiteAt) {
            particleDeath->setActive(true);
            // The same source is passed to PlayCrocSound next, so stopping it afterwards could cut
            // the new sound.
            aS->stop();
            mC->PlayCrocSound(aS);
            mC->died = true;
            saveLoad->frogMain->setActive(false);
            saveLoad->fnCalls->SoundThemeSwitch(kThemeDeath);
            prMan->PromptUser();
            anim->setBool("attack", false);
            stopRoutine("CrocAttack");
            co_return;
        }
    }
}

void VurazAttack::ResetMainVuraz() {
    mainVuraz->setLocalPosition(crocStartPos);
    mainVuraz->setLocalEulerAngles(crocStartRot);
    mainVuraz->setActive(false);
    gameObject()->setLocalPosition(thisPos);
    gameObject()->setLocalEulerAngles(thisRot);
    speed = -3.0f;
}

void VurazAttack::describe(eng::FieldTable& t) {
    t.addRef("mainVuraz", mainVuraz);
    t.addRef("saveLoad", saveLoad);
    t.addRef("prMan", prMan);
    t.addRef("mC", mC);
    t.addRef("anim", anim);
    t.addRef("aS", aS);
    t.addRef("particleDeath", particleDeath);
    t.add("speed", speed);
    t.add("offset", offset);
    t.addRef("frogTarget", frogTarget);
    t.add("crocStartPos", crocStartPos);
    t.add("crocStartRot", crocStartRot);
    t.add("thisPos", thisPos);
    t.add("thisRot", thisRot);
}

}  // namespace lily
