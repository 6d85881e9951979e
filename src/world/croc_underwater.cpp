/*
 * Drives the crocodile as a state machine stepped by update(). The trigger callbacks move it
 * between Wander and Chase, and Attack starts a snap whose consequences arrive through two delayed
 * calls, DisablePlayer and then EatPlayer. State, _target and _speed belong together, so code that
 * changes the state normally sets the other two as well. Wandering steers through the rigid body's
 * velocity, while chasing moves the transform directly.
 */
#include "world/croc_underwater.h"

#include "persist/save_and_load.h"
#include "platform/engine.h"
#include "run/function_calls.h"
#include "run/main_control.h"
#include "shared/audio_slots.h"
#include "shared/renderers.h"
#include "world/player_death.h"
#include "world/procedural_manager.h"

namespace lily {

// The delayed calls are found by these names, so each string must match the ones passed to invoke
// and cancelInvoke.
CrocUnderwater::CrocUnderwater() {
    registerCall("StopChase", [this] { StopChase(); });
    registerCall("DisablePlayer", [this] { DisablePlayer(); });
    registerCall("EatPlayer", [this] { EatPlayer(); });
}

// Attack keeps the current speed, while Chase and Wander each set their own. Any value other than
// Attack or Chase ends up as Wander.
void CrocUnderwater::SetCurrentState(CrocState state) {
    if (state == CrocState::Attack) {
        _target = saveLoad->frogMain;
        _currentState = CrocState::Attack;
    } else if (state == CrocState::Chase) {
        _target = saveLoad->frogMain;
        _speed = _chaseSpeed;
        _currentState = CrocState::Chase;
    } else {
        _target = nullptr;
        _speed = _speedMax;
        _currentState = CrocState::Wander;
    }
}

void CrocUnderwater::update() {
    const float s = prMan->mainControl->slowmoSpeed;
    const float dt = engine().time.deltaTime;
    eng::GameObject& self = *gameObject();
    // Playback follows both pace and slow motion in every state, the snap included: a speed of 1.1
    // with a slow-motion factor of 0.5 plays at 0.55.
    anim->speed = _speed * s;
    switch (_currentState) {
        case CrocState::Attack:
            // The flag lets the snap start once, although update() comes through here every frame
            // while the state lasts. It stays set until Reset clears it. The frog vanishes at 0.55
            // s and the death prompt follows at 0.95 s.
            if (!attacking) {
                anim->play("Baby_Croc_Snap", 0, kSnapStart);
                invoke("DisablePlayer", kDisablePlayerDelay);
                invoke("EatPlayer", kEatPlayerDelay);
                attacking = true;
            }
            return;
        case CrocState::Chase: {
            if (_target == nullptr) {
                _currentState = CrocState::Wander;  // speed unchanged
                return;
            }
            eng::Vec3 d = _target->position() - self.position();
            // A zero vector has no direction to look along, so the facing is kept. The crocodile
            // turns at twice the wandering rate and then moves along its own forward axis, not
            // straight at the frog, so it swings round in a curve.
            if (d != eng::Vec3(0.0f)) {
                self.setRotation(eng::slerpClamped(self.rotation(), eng::lookRotation(d),
                                                   _rotationSpeed * 2.0f * dt * s));
            }
            // A direct move along its own forward axis; the body's velocity stays as it was.
            self.translate(self.forward() * (dt * _speed * s));
            return;
        }
        case CrocState::Wander: {
            // The destination is renewed first because the turn and the velocity below both read
            // what it sets.
            if (NeedsDestination())
                GetDestination();
            self.setRotation(
                eng::slerpClamped(self.rotation(), _desiredRotation, _rotationSpeed * dt * s));
            eng::Vec3 to = _destination - self.position();
            float len = glm::length(to);
            // The wandering velocity is not slowed by slow motion: only turning and chasing are.
            if (rB != nullptr)
                rB->velocity = len > 0.0f ? to / len * _speed : eng::Vec3(0.0f);
            // The velocity is already set for this frame, so a new pick made here steers the body
            // from the next one. Each pass tests the direction that the previous pick stored.
            for (int i = 0; i < kMaxRepicks && IsPathBlocked(); ++i) GetDestination();
            return;
        }
    }
}

// A destination at the origin counts as not yet chosen, which is how a new crocodile gets its
// first one. Otherwise a new one is due once the distance is within _stoppingDistance, 1.5 by
// default.
bool CrocUnderwater::NeedsDestination() const {
    return eng::approxEqual(_destination, eng::Vec3(0.0f)) ||
           glm::distance(gameObject()->position(), _destination) <= _stoppingDistance;
}

void CrocUnderwater::GetDestination() {
    // Without a zone or marker the old destination, direction and rotation all stay in force.
    if (crocZone == nullptr || target == nullptr)
        return;
    target->setPosition(RandomPointInBounds(crocZone->worldBounds()));
    _destination = target->position();
    eng::Vec3 to = _destination - gameObject()->position();
    float len = glm::length(to);
    // If the new point coincides with the crocodile, normalizing would divide by zero; its current
    // forward gives a usable direction instead.
    _direction = len > 0.0f ? to / len : gameObject()->forward();
    _desiredRotation = eng::lookRotation(_direction);
}

bool CrocUnderwater::IsPathBlocked() const {
    eng::RaycastHit hit;
    // The ray follows the direction to the destination, not the current facing, and reaches only
    // _rayDistance: with the default of 5, an obstacle 7 units away does not block the pick.
    return scene().physics().raycast(gameObject()->position(), _direction, _rayDistance, _layerMask,
                                     hit, false);
}

eng::Vec3 CrocUnderwater::RandomPointInBounds(const eng::Aabb& b) {
    eng::Random& r = engine().random;
    return {r.range(b.min.x, b.max.x), r.range(b.min.y, b.max.y), r.range(b.min.z, b.max.z)};
}

void CrocUnderwater::onTriggerEnter(eng::Collider& other) {
    if (!other.gameObject()->compareTag("Player"))
        return;
    _currentState = CrocState::Chase;
    _target = saveLoad->frogMain;
    _speed = _chaseSpeed;
}

void CrocUnderwater::onTriggerExit(eng::Collider& other) {
    eng::GameObject* o = other.gameObject();
    if (o->compareTag("Player")) {
        // Each exit re-arms the 2 s; coming back in meanwhile does not cancel it.
        cancelInvoke("StopChase");
        invoke("StopChase", kStopChaseDelay);
    } else if (o->compareTag("Zone")) {
        // Leaving the zone ends the chase at once, so the pending delayed stop is dropped.
        cancelInvoke("StopChase");
        _target = nullptr;
        _currentState = CrocState::Wander;
        _speed = _speedMax;
    }
}

void CrocUnderwater::StopChase() {
    _target = nullptr;
    _currentState = CrocState::Wander;
    _speed = _speedMax;
    cancelInvoke("StopChase");
}

void CrocUnderwater::DisablePlayer() {
    // The frog's object stays active and only its renderers are hidden; the tongue has its own and
    // is hidden separately.
    if (particleDeath != nullptr)
        particleDeath->setActive(true);
    if (saveLoad->frogMain != nullptr)
        setRenderersVisible(*saveLoad->frogMain, false);
    PlayerDeath* pd = prMan->mainControl->pScr;
    if (pd != nullptr && pd->frogTongueSMR != nullptr)
        setRenderersVisible(*pd->frogTongueSMR, false);
    cancelInvoke("DisablePlayer");
}

void CrocUnderwater::EatPlayer() {
    // The death theme starts before the prompt, 0.4 s after DisablePlayer has hidden the frog.
    prMan->mainControl->fnCalls->SoundThemeSwitch(kThemeDeath);
    prMan->PromptUser();
    cancelInvoke("EatPlayer");
}

// Clearing attacking allows another snap, and dropping EatPlayer keeps a late death prompt from
// firing after the reset. State, _target and _speed are left alone; SetWandering sets those. The
// crocodile is moved to its last destination marker after being switched off.
void CrocUnderwater::Reset() {
    anim->speed = 1.0f;
    attacking = false;
    stopAllRoutines();
    cancelInvoke("EatPlayer");
    gameObject()->setActive(false);
    if (target != nullptr)
        gameObject()->setPosition(target->position());
}

void CrocUnderwater::describe(eng::FieldTable& t) {
    t.add("_destination", _destination);
    t.add("_direction", _direction);
    t.addRef("_target", _target);
    t.add(
        "_currentState",
        [this](std::size_t) { return eng::FieldTable::number(static_cast<double>(_currentState)); },
        [this](std::size_t, std::string_view v) {
            double d = 0;
            std::string err = eng::FieldTable::parseDouble(v, d);
            if (err.empty())
                SetCurrentState(static_cast<CrocState>(static_cast<int>(d)));
            return err;
        });
    t.add("attacking", attacking);
    t.add("_layerMask", [this](std::size_t) { return eng::FieldTable::number(_layerMask); }, {});
    t.addRef("rB", rB);
    t.addRef("prMan", prMan);
    t.addRef("target", target);
    t.addRef("saveLoad", saveLoad);
    t.addRef("anim", anim);
    t.addRef("particleDeath", particleDeath);
    t.addRef("crocZone", crocZone);
    t.add("_rayDistance", _rayDistance);
    t.add("_stoppingDistance", _stoppingDistance);
    t.add("_speed", _speed);
    t.add("_chaseSpeed", _chaseSpeed);
    t.add("_speedMax", _speedMax);
    t.add("_rotationSpeed", _rotationSpeed);
}

}  // namespace lily
