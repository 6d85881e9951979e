// The fly sensor on the frog: hands a fly that comes into reach to the tongue, one fly at a time.
#pragma once

#include "platform/object.h"
#include "platform/physics.h"

namespace lily {

class PlayerDeath;

class FlyTrigger : public eng::Behaviour {
  public:
    const char* typeName() const override { return "FlyTrigger"; }
    void describe(eng::FieldTable& t) override;
    void onTriggerEnter(eng::Collider& other) override;

    PlayerDeath* pD = nullptr;
};

}  // namespace lily
