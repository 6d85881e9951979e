// The marker of a block's pad at block-local z 0.
#pragma once

#include <cstdint>

#include "platform/object.h"

namespace lily {

// Marks the pad at block-local z 0; rises the pad while active.
class ID_0 : public eng::Behaviour {
  public:
    const char* typeName() const override { return "ID_0"; }
    void describe(eng::FieldTable& t) override;
    void update() override;
    bool active = false;
    bool hasCroc = false;
    // The roll that decides whether a surface crocodile waits here, drawn when the block was
    // laid (a crocodile waits when it is at most MainControl.spawnCrocChance). Above every
    // chance until a lay rolls it, so the start block's pads never hide a crocodile.
    std::int32_t crocRoll = 100;
    float speed = 2.0f;  // rise speed, units per second
};

}  // namespace lily
