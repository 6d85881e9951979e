// Intro and lane-button state. The run spine uses the lane buttons, the death prompt's video
// player and the first-start flag; the intro timeline and countdown come with the intro.
#pragma once

#include <vector>

#include "platform/media.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace lily {

class FrogGameBegin : public eng::Behaviour {
public:
    const char* typeName() const override { return "FrogGameBegin"; }
    void describe(eng::FieldTable& t) override;

    std::vector<eng::Button*> controlBtns;  // the three lane buttons
    eng::VideoPlayer* vpDeath = nullptr;    // the death prompt's video player
    bool initialStart = true;

    void ResetButtonInteractive();
    void ResetButtonInteractiveTrue();
};

}  // namespace lily
