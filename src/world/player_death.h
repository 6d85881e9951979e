// The frog's collision handler. Its contacts with pads, gems, bubble walls and jaws, and the
// tutorial popups, come with the hopping run; the run spine only holds the reference.
#pragma once

#include "platform/media.h"
#include "platform/object.h"

namespace lily {

class MainControl;

class PlayerDeath : public eng::Behaviour {
public:
    const char* typeName() const override { return "PlayerDeath"; }
    void describe(eng::FieldTable& t) override;
    MainControl* mainCon = nullptr;

    // ---- contacts, tongue and surfacing (player_death.cpp)

    // ---- tutorial popups (player_death_popup.cpp)

    // The tutorial popup; shown once the popups land, silent until then.
    void PlayVideoPopup(int /*mainTitleIdx*/, int /*titleMsgIdx*/, int /*mainMsgIdx*/, int /*continueIdx*/,
                        int /*clip*/, int /*playedIdx*/, bool /*playVideo*/, eng::CameraData* /*camData*/) {}
};

}  // namespace lily
