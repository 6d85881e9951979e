// A particle fly swarm: every particle that flies into the frog counts as a caught fly.
#pragma once

#include <cstdint>

#include "platform/media.h"
#include "platform/object.h"
#include "platform/physics.h"

namespace lily {

class Procedural_block;

class ParticleCollision : public eng::Behaviour {
  public:
    const char* typeName() const override { return "ParticleCollision"; }
    void describe(eng::FieldTable& t) override;
    void update() override;

    Procedural_block* pBlock = nullptr;  // the block the swarm belongs to
    std::int32_t hits = 0;               // run-time: particle hits on the frog so far

    // One particle has hit an object tagged "Player".
    void OnParticleHitPlayer();

  private:
    // The particles of `ps` that entered `box` since the last step.
    static int countEntries(const eng::ParticleSystem& ps, const eng::Aabb& box, float dt);
};

}  // namespace lily
