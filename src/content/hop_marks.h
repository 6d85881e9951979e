// The hop marks: on the next row, a ring on the pad a lane's hop would land on (and on the
// whirlpool a lane's hop would dive into), with the key or the arrow that makes that hop, and
// nothing where the lane is open water, so a hop into the water is seen coming. Part of the
// interface's look: shown on every quality level while the lanes answer, off by a settings
// switch.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/media.h"
#include "platform/object.h"
#include "platform/render_components.h"
#include "platform/ui.h"
#include "shared/control_bindings.h"

namespace lily {
class MainControl;
class SaveAndLoad;
}  // namespace lily

namespace lily::content {

class HopMarks : public eng::Behaviour {
  public:
    const char* typeName() const override { return "HopMarks"; }
    void describe(eng::FieldTable& t) override;
    // Built after the run controller, so it runs after it in the frame: the frog has moved and
    // the probes have reported the row ahead.
    void update() override;

    MainControl* mC = nullptr;
    SaveAndLoad* saveLoad = nullptr;
    std::vector<eng::MeshRenderer*> rings;  // one per lane, on its landing spot
    std::vector<eng::Text*> keys;           // one per lane, over its ring
    eng::CanvasScaler* scaler = nullptr;    // of the canvas the keys are on
    // What each lane's mark says: the lane button's key hint, or its arrow after a touch.
    std::vector<eng::Text*> laneKeys;
    std::vector<eng::Text*> laneArrows;

    // The ring's colours: a pad to land on, a whirlpool to dive into.
    glm::vec4 padColor{1.0f, 0.85f, 0.2f, 0.95f};
    glm::vec4 poolColor{0.35f, 0.85f, 1.0f, 0.95f};
    float ringLift = 0.03f;  // units above the landing spot, so the ring lies on the pad
    float keyLift = 0.45f;   // units above the ring where its key is written

    // What shows now, per lane (0 nothing, 1 a pad's mark, 2 a whirlpool's), for the driver.
    std::vector<std::int32_t> shown = std::vector<std::int32_t>(kLaneCount, 0);

  private:
    bool lanesAnswer() const;
    void placeKey(std::size_t lane, eng::Vec3 world);
};

}  // namespace lily::content
