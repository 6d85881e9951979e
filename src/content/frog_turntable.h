// While the frog screen shows, the frog in view turns slowly on its pad, and the menu's camera
// move holds with the camera close beside the frog; the frog sits straight again, and the camera
// move carries on where it was, once the screen has gone.
#pragma once

#include "platform/math.h"
#include "platform/object.h"
#include "platform/timeline.h"
#include "platform/ui.h"

namespace lily {
class SaveAndLoad;
class Variable_Manager;
}  // namespace lily

namespace lily::content {

class FrogTurntable : public eng::Behaviour {
  public:
    // Degrees per second.
    static constexpr float kTurnSpeed = 40.0f;

    const char* typeName() const override { return "FrogTurntable"; }
    void update() override;

    SaveAndLoad* saveLoad = nullptr;
    Variable_Manager* varManager = nullptr;
    eng::CanvasGroup* screen = nullptr;
    eng::Timeline* intro = nullptr;
    eng::GameObject* introCam = nullptr;

  private:
    static constexpr eng::Vec3 kSeat{90.0f, 0.0f, 0.0f};
    bool held_ = false;
    eng::GameObject* turning_ = nullptr;
    float angle_ = 0.0f;
};

}  // namespace lily::content
