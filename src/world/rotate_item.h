// The holder of a block's gems: turns the collected gem about its pivot, spins it up while the
// collect effect plays and hides it near the effect's end; moves itself to an anchor point.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/animator.h"
#include "platform/media.h"
#include "platform/object.h"

namespace lily {

class RotateItem : public eng::Behaviour {
  public:
    RotateItem();
    const char* typeName() const override { return "RotateItem"; }
    void describe(eng::FieldTable& t) override;
    void start() override;
    void update() override;

    // Fractions of the collect state "Gem" at which the gem spins up and then disappears.
    static constexpr float kSpinUpAt = 0.45f;
    static constexpr float kVanishAt = 0.71f;
    // Degrees per second added on every frame of the spin-up.
    static constexpr float kSpinUpStep = 5.0f;
    static constexpr float kDefaultSpeed = 15.0f;  // degrees per second

    eng::GameObject* rotatePoint = nullptr;
    eng::Animator* anim = nullptr;
    eng::AudioSource* gemAudio = nullptr;
    const eng::AudioClip* aC = nullptr;
    std::vector<eng::GameObject*> pointPos;
    float rotateSpeed = kDefaultSpeed;
    // Taken from rotateSpeed before the first frame; starts at the same default so that a
    // re-lay before then cannot stop the gems.
    float defRotSpeed = kDefaultSpeed;
    eng::GameObject* thisItem = nullptr;  // the gem collected last (set by the gem contact)
    bool gemCollected = false;
    bool soundPlayed = false;

    void CollectedGem();
    void ResetRotate();
    void SetPos();
    // The same, with the anchor chosen by a raw draw (a river block's lay draws it).
    void SetPos(std::uint32_t pick);
};

}  // namespace lily
