// The marker of a block's pad at block-local z -0.5.
#pragma once

#include "platform/object.h"

namespace lily {

// Marks the pad at block-local z -0.5, the one the frog reaches first.
class ID_1 : public eng::Behaviour {
  public:
    const char* typeName() const override { return "ID_1"; }
    void describe(eng::FieldTable& t) override;
    void update() override;
    bool active = false;
    float speed = 2.0f;
};

}  // namespace lily
