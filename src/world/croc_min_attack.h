// The jaws of an underwater crocodile.
#pragma once

#include "platform/object.h"
#include "platform/physics.h"

namespace lily {

class CrocUnderwater;
class MainControl;

// The jaws' reach of an underwater crocodile: starts the snap, and retires the crocodile at the
// end marker.
class CrocMinAttack : public eng::Behaviour {
  public:
    const char* typeName() const override { return "CrocMinAttack"; }
    void describe(eng::FieldTable& t) override;
    void onTriggerEnter(eng::Collider& other) override;
    CrocUnderwater* crcUnrwtr = nullptr;
    MainControl* mC = nullptr;
};

}  // namespace lily
