#include "world/particle_collision.h"

#include "run/function_calls.h"
#include "run/main_control.h"
#include "world/procedural_manager.h"

#include "platform/engine.h"
#include "run/main_control.h"
#include "world/procedural_block.h"

namespace lily {

namespace {
bool inside(const eng::Aabb& b, eng::Vec3 p) {
    return p.x >= b.min.x && p.x <= b.max.x && p.y >= b.min.y && p.y <= b.max.y && p.z >= b.min.z &&
           p.z <= b.max.z;
}
}  // namespace

// A particle hits the frog once, when it enters the frog's volume: one that stays inside for
// several frames is still one fly. A particle born inside counts at once.
int ParticleCollision::countEntries(const eng::ParticleSystem& ps, const eng::Aabb& box, float dt) {
    const eng::Mat4 m = ps.gameObject()->localToWorld();
    int n = 0;
    const auto& pool = ps.particles();
    for (int i = 0; i < ps.particleCount(); ++i) {
        const eng::ParticleSystem::Particle& p = pool[static_cast<std::size_t>(i)];
        eng::Vec3 now = eng::Vec3(m * glm::vec4(p.position, 1.0f));
        if (!inside(box, now))
            continue;
        if (p.age > 0.0f) {
            eng::Vec3 before = eng::Vec3(m * glm::vec4(p.position - p.velocity * dt, 1.0f));
            if (inside(box, before))
                continue;
        }
        ++n;
    }
    return n;
}

void ParticleCollision::update() {
    auto* ps = gameObject()->getComponent<eng::ParticleSystem>();
    if (ps == nullptr || pBlock == nullptr || pBlock->mainCon == nullptr)
        return;
    eng::GameObject* frog = pBlock->mainCon->player;
    if (frog == nullptr || !frog->activeInHierarchy())
        return;
    const float dt = engine().time.deltaTime;
    // The frog's own collider and those of its direct children that carry its tag.
    auto check = [&](const eng::GameObject& o) {
        if (!o.compareTag("Player") || !o.activeInHierarchy())
            return;
        for (eng::Component* c : o.components()) {
            auto* col = dynamic_cast<eng::Collider*>(c);
            if (col == nullptr || !col->participates())
                continue;
            for (int k = countEntries(*ps, col->worldBounds(), dt); k > 0; --k)
                OnParticleHitPlayer();
        }
    };
    check(*frog);
    for (eng::GameObject* ch : frog->children()) check(*ch);
}

void ParticleCollision::OnParticleHitPlayer() {
    ++hits;
    pBlock->prMan->mainControl->fnCalls->ApplyHaptics();
    pBlock->mainCon->FlyCatchSetAchievement("fly");
}

void ParticleCollision::describe(eng::FieldTable& t) {
    t.addRef("pBlock", pBlock);
    t.add("hits", hits);
}

}  // namespace lily
