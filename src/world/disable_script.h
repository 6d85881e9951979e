// The target of the frog's animation events that end a dive and croak.
#pragma once

#include "platform/animator.h"
#include "platform/object.h"

namespace lily {

class Procedural_Manager;

// The target of two animation events on the frog.
class DisableScript : public eng::Behaviour {
  public:
    DisableScript();
    const char* typeName() const override { return "DisableScript"; }
    void describe(eng::FieldTable& t) override;
    eng::Animator* anim = nullptr;
    Procedural_Manager* prMan = nullptr;
    void DisableThis();
    void FrogCroak();
};

}  // namespace lily
