// A surface crocodile, the one that waits at a pad.
#pragma once

#include "platform/animator.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/timeline.h"

namespace lily {

// The holder of a surface crocodile's parts; it has no behaviour of its own. The run controller
// plays its timeline, the frog's collision handler arms its attack trigger.
class CrocSurface : public eng::Behaviour {
  public:
    const char* typeName() const override { return "CrocSurface"; }
    void describe(eng::FieldTable& t) override {
        t.addRef("pD", pD);
        t.addRef("crcAnim", crcAnim);
        t.addRef("attackCollider", attackCollider);
    }

    eng::Timeline* pD = nullptr;                 // the emerge-and-snap sequence
    eng::Animator* crcAnim = nullptr;            // on the timeline's object
    eng::BoxCollider* attackCollider = nullptr;  // tag "Croc"; enabled while it waits at a pad
};

}  // namespace lily
