// The rewarded video on screen: while the service shows a video, a full-screen house ad of our
// own covers the game, with its clip, a countdown of the seconds still to watch and a close
// control. Closing it before the countdown ends pays nothing.
#pragma once

#include <cstdint>

#include "platform/media.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace lily {

class HouseAd : public eng::Behaviour {
  public:
    const char* typeName() const override { return "HouseAd"; }
    void describe(eng::FieldTable& t) override;
    void awake() override;
    void update() override;

    eng::CanvasGroup* group = nullptr;  // the full-screen cover: alpha 0 while no video shows
    eng::VideoPlayer* player = nullptr;
    eng::Text* countdown = nullptr;  // whole seconds still to watch
    eng::Button* closeButton = nullptr;
    bool shown = false;

  private:
    std::int32_t shownSeconds_ = -1;
};

}  // namespace lily
