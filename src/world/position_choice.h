// The three lane probes that report the pad or whirlpool of the next row.
#pragma once

#include "platform/object.h"
#include "platform/physics.h"

namespace lily {

class MainControl;
class PlayerDeath;

// A lane probe. Its object's name begins with its lane digit: "0" left, "1" middle, "2" right.
class Position_choice : public eng::Behaviour {
  public:
    const char* typeName() const override { return "Position_choice"; }
    void describe(eng::FieldTable& t) override;
    void onTriggerEnter(eng::Collider& other) override;

    MainControl* mainCon = nullptr;
    PlayerDeath* pDeath = nullptr;
};

}  // namespace lily
