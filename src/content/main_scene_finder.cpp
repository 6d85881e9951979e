// The frog finder's section of "Main_Scene": the arrow that hangs over a frog far ahead of the
// camera and the lamp that lights it under the water, moved by one FrogFinder after the run
// controller has moved the frog in the frame.
#include "content/frog_finder.h"
#include "content/main_scene_sections.h"
#include "content/models.h"
#include "content/scene_renderers.h"
#include "platform/media.h"
#include "platform/render_components.h"
#include "run/main_control.h"

namespace lily::content {

using eng::GameObject;

namespace {

// The lamp under the water: a warm light that reaches a little past the frog's swimming
// neighbours, bright enough to hold the frog's colours against the green murk.
constexpr eng::Vec3 kLampColor{1.0f, 0.92f, 0.75f};
constexpr float kLampIntensity = 1.3f;
constexpr float kLampRange = 3.5f;  // units
// The arrow's dark rim keeps its edge against a pale sky, in grey scale too.
constexpr glm::vec4 kArrowOutline{0.2f, 0.1f, 0.0f, 1.0f};
constexpr float kArrowOutlinePixels = 2.0f;

}  // namespace

void buildFrogFinder(eng::Scene& s, SceneHubs& h) {
    GameObject& holder = s.create("FrogFinder");
    auto& finder = holder.add<FrogFinder>();
    finder.mC = h.mainControl;
    GameObject& arrow = s.create("FrogMarker", &holder);
    auto& marker = arrow.add<eng::MeshRenderer>();
    marker.model = registeredModel(ModelId::FrogMarker);
    marker.visible = false;
    marker.outline = kArrowOutline;
    marker.outlinePixels = kArrowOutlinePixels;
    finder.marker = &marker;
    GameObject& lampObject = s.create("FrogLamp", &holder);
    auto& lamp = lampObject.add<eng::PointLight>();
    lamp.color = kLampColor;
    lamp.intensity = kLampIntensity;
    lamp.range = kLampRange;
    lamp.enabled = false;
    finder.lamp = &lamp;
}

}  // namespace lily::content
