#include "content/gallery_scene.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/models.h"
#include "content/scene_renderers.h"
#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/media.h"
#include "platform/render_components.h"
#include "platform/ui.h"

namespace lily::content {

namespace {

// The gallery is laid out for a 1280 x 720 window, one canvas unit a pixel.
constexpr float kScreenW = 1280.0f;
constexpr float kScreenH = 720.0f;
constexpr float kFov = 40.0f;      // degrees, vertical
constexpr float kCellW = 1.9f;     // units between models in a row
constexpr float kRowDepth = 2.1f;  // units between rows, away from the camera
constexpr float kRowRise = 0.4f;   // units each row stands higher, so rows do not hide each other
constexpr int kPerRow = 8;
// Labels: pixels left between two neighbours, two lines high, on a dark see-through backing.
constexpr float kLabelGap = 6.0f;
constexpr float kLabelHeight = 30.0f;
const eng::Color kLabelBacking{0.05f, 0.1f, 0.15f, 0.6f};
const eng::Vec3 kCamPos{0.0f, 13.0f, -10.5f};
const eng::Vec3 kCamEuler{44.0f, 0.0f, 0.0f};

struct Exhibit {
    ModelId model;
    std::string_view state;  // empty: the rest pose
    float time;              // normalized time the pose is held at
    int skin = 0;
    std::string_view caption = {};  // added to the label: what the skin is
};

// Each model at rest, then the animated ones again in their states.
std::vector<Exhibit> exhibits() {
    std::vector<Exhibit> out;
    for (ModelId id : allModels()) out.push_back({id, {}, 0.0f});
    using namespace states;
    const Exhibit posed[] = {
        {ModelId::FrogDaz, kFrogJump, 0.5f},
        {ModelId::FrogDaz, kFrogBigJump, 0.5f},
        {ModelId::FrogDaz, kFrogDiveIn, 0.5f},
        {ModelId::FrogDaz, kFrogDive, 0.5f},
        {ModelId::FrogDaz, kFrogFly, 0.3f},
        {ModelId::FrogDaz, kFrogSwim, 0.3f},
        {ModelId::CrocSurface, kCrocEmerge, 0.5f},
        {ModelId::CrocSurface, kCrocWait, 0.5f},
        {ModelId::CrocSurface, kCrocSnap, 0.3f},
        {ModelId::CrocUnderwater, kCrocSwim, 0.3f},
        {ModelId::CrocBaby, kBabyCrocSnap, 0.3f},
        {ModelId::Vuraz, kVurazBackOff, 0.5f},
        {ModelId::Vuraz, kVurazLunge, 0.5f},
        {ModelId::Vuraz, kVurazBite, 0.3f},
        {ModelId::Gem, kGemCollect, 0.4f},
        {ModelId::LilyPad, kPadBounce, 0.3f},
        {ModelId::Fly, kFlyFlap, 0.3f},
        {ModelId::AccJetpack, kJetpackOpen, 1.0f},
        {ModelId::FrogRerir, {}, 0.0f, kRerirCamouflageSkin, "camouflage"},
    };
    for (const Exhibit& e : posed) out.push_back(e);
    return out;
}

// Where a world point lands on the screen, in pixels from the bottom left.
eng::Vec2 project(eng::Vec3 p) {
    eng::Mat4 view = glm::inverse(glm::translate(eng::Mat4(1.0f), kCamPos) *
                                  glm::mat4_cast(eng::fromEulerDegrees(kCamEuler)));
    // The scene looks along +z with +x to the right (a left-handed view): flip z only.
    eng::Mat4 proj = glm::perspective(glm::radians(kFov), kScreenW / kScreenH, 0.1f, 200.0f) *
                     glm::scale(eng::Mat4(1.0f), eng::Vec3(1.0f, 1.0f, -1.0f));
    glm::vec4 c = proj * view * glm::vec4(p, 1.0f);
    if (c.w <= 0.0f)
        return {-1000.0f, -1000.0f};
    return {(c.x / c.w * 0.5f + 0.5f) * kScreenW, (c.y / c.w * 0.5f + 0.5f) * kScreenH};
}

}  // namespace

void buildGalleryScene(eng::Scene& s) {
    s.engine().time.targetFrameRate = 60;
    eng::GameObject& cam = s.create("GalleryCamera");
    cam.setLocalPosition(kCamPos);
    cam.setLocalEulerAngles(kCamEuler);
    auto& c = cam.add<eng::Camera>();
    c.fieldOfView = kFov;
    c.clearColor = {0.75f, 0.86f, 0.95f};
    cam.add<eng::CameraData>().renderPostProcessing = false;
    eng::GameObject& sun = s.create("Sun");
    sun.setLocalEulerAngles({50.0f, -30.0f, 0.0f});
    sun.add<eng::Light>();

    eng::GameObject& ui = s.create("UI");
    ui.add<eng::Canvas>();
    auto& scaler = ui.add<eng::CanvasScaler>();
    scaler.referenceResolution = {kScreenW, kScreenH};
    auto& uiRect = ui.add<eng::RectTransform>();
    uiRect.anchorMin = {0, 0};
    uiRect.anchorMax = {1, 1};
    uiRect.sizeDelta = {0, 0};

    std::vector<Exhibit> all = exhibits();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Exhibit& e = all[i];
        int row = static_cast<int>(i) / kPerRow;
        int col = static_cast<int>(i) % kPerRow;
        eng::Vec3 at{(static_cast<float>(col) - (kPerRow - 1) * 0.5f) * kCellW,
                     static_cast<float>(row) * kRowRise + 0.3f,
                     static_cast<float>(row) * kRowDepth - 4.0f};
        const Model& m = model(e.model);
        eng::GameObject& o = s.create(m.name + (e.state.empty() ? "" : " " + std::string(e.state)) +
                                      (e.caption.empty() ? "" : " " + std::string(e.caption)));
        // Big models are shown smaller so every cell reads.
        eng::Vec3 size = m.boundsMax - m.boundsMin;
        float extent = std::max(size.x, std::max(size.y, size.z));
        float scale = extent > 1.5f ? 1.5f / extent : 1.0f;
        o.setLocalPosition(at);
        o.setLocalScale(eng::Vec3(scale));
        o.setLocalEulerAngles({0.0f, 150.0f, 0.0f});  // three-quarter view towards the camera
        auto& r = o.add<eng::MeshRenderer>();
        r.model = registeredModel(e.model);
        r.skin = e.skin;
        if (!e.state.empty()) {
            auto ctl = std::make_shared<eng::AnimatorController>();
            ctl->name = std::string(e.state);
            ctl->addState(std::string(e.state), 1.0f, true);
            auto& a = o.add<eng::Animator>();
            a.setController(ctl);
            a.play(e.state, 0, e.time);
            a.speed = 0.0f;  // held at its pose
        }
        // The label under the model, as wide as its cell is on the screen (the far rows are
        // narrower), the state on a line of its own, so neighbours never run into each other.
        const eng::Vec3 under = at + eng::Vec3(0.0f, -0.3f, 0.0f);
        eng::Vec2 px = project(under);
        const float cellPx = project(under + eng::Vec3(kCellW * 0.5f, 0.0f, 0.0f)).x -
                             project(under - eng::Vec3(kCellW * 0.5f, 0.0f, 0.0f)).x;
        std::string text = m.name;
        if (!e.state.empty() || !e.caption.empty()) {
            text += "\n";
            text += e.state.empty() ? std::string(e.caption) : std::string(e.state);
        }
        eng::GameObject& label = s.create("Label " + o.name(), &ui);
        auto& lr = label.add<eng::RectTransform>();
        lr.anchorMin = lr.anchorMax = {0.0f, 0.0f};
        lr.anchoredPosition = px;
        lr.sizeDelta = {cellPx - kLabelGap, kLabelHeight};
        auto& backing = label.add<eng::Image>();
        backing.sprite = "backing";
        backing.color = kLabelBacking;
        auto& t = label.add<eng::Text>();
        t.setText(text);
        t.fontSize = 11.0f;
        t.color = {1.0f, 1.0f, 1.0f, 1.0f};
    }
}

}  // namespace lily::content
