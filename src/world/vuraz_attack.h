// Vuraz, the big crocodile that eats a frog the camera has caught.
#pragma once

#include "platform/animator.h"
#include "platform/media.h"
#include "platform/object.h"

namespace lily {

class SaveAndLoad;
class Procedural_Manager;
class MainControl;

class VurazAttack : public eng::Behaviour {
  public:
    VurazAttack();
    const char* typeName() const override { return "VurazAttack"; }
    void describe(eng::FieldTable& t) override;
    void start() override;
    void onDisable() override;

    static constexpr float kAttackWait = 0.01f;     // one step per frame in practice
    static constexpr float kSpeedStep = 0.5f;       // approach speed added per step
    static constexpr float kSpeedMax = 9.0f;        // units per second
    static constexpr float kAttackRangeSq = 5.29f;  // 2.3 units, squared
    static constexpr float kBiteAt = 0.5f;          // normalized time of the bite

    eng::GameObject* mainVuraz = nullptr;
    SaveAndLoad* saveLoad = nullptr;
    Procedural_Manager* prMan = nullptr;
    MainControl* mC = nullptr;
    eng::Animator* anim = nullptr;
    eng::AudioSource* aS = nullptr;
    eng::GameObject* particleDeath = nullptr;
    float speed = -3.0f;
    eng::Vec3 offset{0.0f};
    eng::GameObject* frogTarget = nullptr;
    eng::Vec3 crocStartPos{-0.038f, -1.236f, -1.211f};
    eng::Vec3 crocStartRot{-16.211f, 0.0f, 0.0f};
    eng::Vec3 thisPos{0.0f};
    eng::Vec3 thisRot{0.0f};

    void StartCrocAttack();
    void StopAllRoutinesCroc() { stopAllRoutines(); }
    void ResetMainVuraz();

  private:
    eng::Routine CrocAttack();
};

}  // namespace lily
