// An underwater crocodile of the pool: it wanders between random points of its zone, chases
// the frog that comes within its sensing volume, and snaps when the frog reaches its jaws.
#pragma once

#include <cstdint>

#include "platform/animator.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/timeline.h"

namespace lily {

class Procedural_Manager;
class SaveAndLoad;
class MainControl;

enum class CrocState : std::int32_t { Wander = 0, Chase = 1, Attack = 2 };

class CrocUnderwater : public eng::Behaviour {
  public:
    CrocUnderwater();
    const char* typeName() const override { return "CrocUnderwater"; }
    void describe(eng::FieldTable& t) override;
    void update() override;
    void onTriggerEnter(eng::Collider& other) override;
    void onTriggerExit(eng::Collider& other) override;

    // A wander frame re-picks a blocked destination at most this many times; a crocodile boxed
    // in on every side keeps its last pick and tries again next frame.
    static constexpr int kMaxRepicks = 8;
    static constexpr float kSnapStart = 0.25f;  // normalized start of "Baby_Croc_Snap"
    static constexpr float kDisablePlayerDelay = 0.55f;
    static constexpr float kEatPlayerDelay = 0.95f;
    static constexpr float kStopChaseDelay = 2.0f;

    eng::Vec3 _destination{0.0f};
    eng::Quat _desiredRotation{1.0f, 0.0f, 0.0f, 0.0f};
    eng::Vec3 _direction{0.0f};
    eng::GameObject* _target = nullptr;
    CrocState _currentState = CrocState::Wander;
    bool attacking = false;
    std::uint32_t _layerMask = 0;
    eng::Rigidbody* rB = nullptr;
    Procedural_Manager* prMan = nullptr;
    eng::GameObject* target = nullptr;  // the marker of the last destination
    SaveAndLoad* saveLoad = nullptr;
    eng::Animator* anim = nullptr;
    eng::GameObject* particleDeath = nullptr;
    eng::BoxCollider* crocZone = nullptr;
    float _rayDistance = 5.0f;
    float _stoppingDistance = 1.5f;
    float _speed = 1.1f;
    float _chaseSpeed = 0.0f;
    float _speedMax = 0.0f;
    float _rotationSpeed = 0.0f;

    void SetCurrentState(CrocState state);
    bool NeedsDestination() const;
    void GetDestination();
    bool IsPathBlocked() const;
    eng::Vec3 RandomPointInBounds(const eng::Aabb& bounds);
    void StopChase();
    void DisablePlayer();
    void EatPlayer();
    void Reset();
    // The wandering state, as the surfacing and the dive set it.
    void SetWandering() { SetCurrentState(CrocState::Wander); }
};

}  // namespace lily
