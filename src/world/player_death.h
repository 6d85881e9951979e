// The frog's collision handler. Its contacts with pads, gems, bubble walls and jaws, and the
// tutorial popups, come with the hopping run; the run spine only holds the reference.
#pragma once

#include <vector>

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

    // The popup's video clips, one per popup (the save hub's videoClps, until it carries them).
    std::vector<const eng::VideoClip*> videoClps;
    // The popup sound, a clip of MainControl.clips; the river's speed when it restarts.
    static constexpr int kPopupClip = 9;
    static constexpr float kPopupRiverSpeed = 0.8f;
    static constexpr int kBubblesPopup = 4;

    // Shows tutorial popup `popMsgPlayed` once: title shown if `mainTitle` is 1, the texts by
    // index into MainControl.messages, the video `videoClip` played if `playVideo` is 1, and
    // `camData`'s post-processing off while it shows. Marks the popup as seen in every case.
    void PlayVideoPopup(int mainTitle, int mainTitleMessage, int mainMessage, int continueMessage, int videoClip,
                        int popMsgPlayed, int playVideo, eng::CameraData* camData);
};

}  // namespace lily
