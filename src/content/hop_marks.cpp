/*
 * Each frame, turns the state of the run into one marker per lane: a tinted ring in the world and
 * a text label over it on the canvas. buildHopMarks() creates the objects and fills the per-lane
 * lists, so an index means the same lane in each of them and in the run controller's
 * gridSpotsTemp. update() then asks lanesAnswer() once, chooses what each lane shows, and has
 * placeKey() project the label's world point onto the canvas. The run's state is read here, not
 * changed.
 */
#include "content/hop_marks.h"

#include <glm/gtc/matrix_transform.hpp>  // Required for: perspective()

#include "content/main_scene_sections.h"
#include "content/models.h"
#include "content/scene_renderers.h"
#include "content/ui_builders.h"
#include "flow/frog_game_begin.h"
#include "persist/save_and_load.h"
#include "platform/engine.h"
#include "platform/fields.h"
#include "run/main_control.h"
#include "world/procedural_manager.h"

namespace lily::content {

namespace {
// The key over a ring: as big as the lane buttons' own hints, with their shadow.
constexpr float kKeySize = 64.0f;
const eng::Vec2 kKeyBox{260.0f, 90.0f};

// The codes stored in shown; zero matches the value that list starts with.
constexpr std::int32_t kShowsNothing = 0;
constexpr std::int32_t kShowsPad = 1;
constexpr std::int32_t kShowsPool = 2;
}  // namespace

// A missing prMan or controlHolder counts as a no, while a missing buttonPopup, fgB or saveLoad
// merely skips its own test.
bool HopMarks::lanesAnswer() const {
    const MainControl& mc = *mC;
    // Only where a press hops now: alive, on the surface, standing on a pad, the river running,
    // the lane buttons up and taking presses, no popup waiting to be read.
    if (mc.died || mc.setUnderwater || mc.underwaterSet || mc.isMoving || mc.isFlying)
        return false;
    if (mc.prMan == nullptr || !mc.prMan->moveEnviro)
        return false;
    if (mc.controlHolder == nullptr || !mc.controlHolder->activeInHierarchy())
        return false;
    if (mc.buttonPopup != nullptr && mc.buttonPopup->activeInHierarchy())
        return false;
    if (mc.fgB != nullptr) {
        // One null or non-interactable button hides the marks of all lanes, not just its own.
        for (const eng::Button* b : mc.fgB->controlBtns) {
            if (b == nullptr || !b->interactable)
                return false;
        }
    }
    // The size check comes before the read, so a preference list too short to hold this entry
    // leaves the marks on.
    if (saveLoad != nullptr && SaveAndLoad::kHopMarksOffPref < saveLoad->savedUserPrefs.size() &&
        saveLoad->savedUserPrefs[SaveAndLoad::kHopMarksOffPref])
        return false;
    return true;
}

void HopMarks::update() {
    if (mC == nullptr)
        return;
    const bool answer = lanesAnswer();
    // The loop runs even when the lanes don't answer, since that pass is what hides marks left
    // from the previous frame.
    for (std::size_t lane = 0; lane < kLaneCount; ++lane) {
        const auto l = static_cast<std::int32_t>(lane);
        std::int32_t what = kShowsNothing;
        // The row ahead as the lane probes reported it: its pad, its whirlpool; any other lane
        // is open water, and a hop there falls in.
        if (answer && lane < mC->gridSpotsTemp.size() && mC->gridSpotsTemp[lane] != nullptr) {
            // The pad is tested first, so it wins if both indices name the same lane. With posVal
            // 2 and hasRing 0, and spots present, lane 2 gets code 1, lane 0 gets code 2 and other
            // lanes stay at 0.
            if (l == mC->posVal)
                what = kShowsPad;
            else if (l == mC->hasRing)
                what = kShowsPool;
        }
        shown[lane] = what;
        eng::MeshRenderer* ring = lane < rings.size() ? rings[lane] : nullptr;
        eng::Text* key = lane < keys.size() ? keys[lane] : nullptr;
        if (ring != nullptr) {
            ring->visible = what != kShowsNothing;
            if (ring->visible) {
                ring->tint = what == kShowsPad ? padColor : poolColor;
                // A nonzero code means the spot already passed the size and null tests above, so
                // it needs no second check.
                const eng::Vec3 spot = mC->gridSpotsTemp[lane]->position();
                ring->gameObject()->setPosition(spot + eng::Vec3(0.0f, ringLift, 0.0f));
            }
        }
        if (key == nullptr)
            continue;
        const bool keyShown = what != kShowsNothing;
        if (key->gameObject()->activeSelf() != keyShown)
            key->gameObject()->setActive(keyShown);
        if (!keyShown)
            continue;
        // The lane button's own words: its keys or pad buttons after those, its arrow after a
        // touch (the thumb is on the button).
        const eng::Text* keysSay = lane < laneKeys.size() ? laneKeys[lane] : nullptr;
        const eng::Text* says = keysSay != nullptr && !keysSay->text.empty()
                                    ? keysSay
                                    : (lane < laneArrows.size() ? laneArrows[lane] : nullptr);
        if (says != nullptr && key->text != says->text)
            key->setText(says->text);
        placeKey(lane,
                 mC->gridSpotsTemp[lane]->position() + eng::Vec3(0.0f, ringLift + keyLift, 0.0f));
    }
}

void HopMarks::placeKey(std::size_t lane, eng::Vec3 world) {
    eng::Text* key = keys[lane];
    const eng::GameObject* camObject = mC->mainCam;
    const auto* cam = camObject != nullptr ? camObject->getComponent<eng::Camera>() : nullptr;
    auto* rect = key->gameObject()->getComponent<eng::RectTransform>();
    const float w = static_cast<float>(engine().services.screenWidth);
    const float h = static_cast<float>(engine().services.screenHeight);
    // Leaves the label at its last position; the size tests also keep the aspect ratio below from
    // dividing by zero.
    if (cam == nullptr || rect == nullptr || w <= 0.0f || h <= 0.0f)
        return;
    // Where the renderer draws the point: scene space is left-handed, the eye looks down -z.
    const eng::Mat4 view = glm::scale(eng::Mat4(1.0f), eng::Vec3(1.0f, 1.0f, -1.0f)) *
                           glm::inverse(camObject->localToWorld());
    const eng::Mat4 proj =
        glm::perspective(glm::radians(cam->fieldOfView), w / h, cam->nearClip, cam->farClip);
    // Applied right to left: world to eye space, then eye to clip space.
    const glm::vec4 clip = proj * view * glm::vec4(world, 1.0f);
    // A point level with the eye or behind it has w at or below zero; dividing by that would fail
    // or mirror the label onto the screen.
    if (clip.w <= 0.0f) {
        key->gameObject()->setActive(false);
        return;
    }
    // After the divide the visible range is -1 to 1. On a width of 1280, a value of 0.5 gives
    // (0.25 + 0.5) * 1280 = 960 pixels.
    const float px = (clip.x / clip.w * 0.5f + 0.5f) * w;
    const float py = (clip.y / clip.w * 0.5f + 0.5f) * h;
    const float scale = scaler != nullptr ? scaler->factorFor(w, h) : 1.0f;
    // Converts pixels to canvas units: 960 pixels at a scale of 0.5 become 1920.
    rect->anchoredPosition = {px / scale, py / scale};
}

void HopMarks::describe(eng::FieldTable& t) {
    t.addRef("mC", mC);
    t.addRef("saveLoad", saveLoad);
    t.addRefs("rings", rings);
    t.addRefs("keys", keys);
    t.addRef("scaler", scaler);
    t.addRefs("laneKeys", laneKeys);
    t.addRefs("laneArrows", laneArrows);
    t.add("ringLift", ringLift);
    t.add("keyLift", keyLift);
    t.add("shown", shown);
}

// Needs mainControl and frogGameBegin set and controlBtns already filled, because the label
// sources are looked up once, here, by child name.
void buildHopMarks(eng::Scene& s, SceneHubs& h) {
    MainControl& mc = *h.mainControl;
    eng::GameObject& holder = s.create("HopMarks");
    auto& marks = holder.add<HopMarks>();
    marks.mC = &mc;
    marks.saveLoad = h.saveLoad;
    marks.scaler = h.ui != nullptr ? h.ui->getComponent<eng::CanvasScaler>() : nullptr;
    // The keys are part of the in-run display, under every page and prompt.
    eng::GameObject& keys = s.create("HopKeys", h.hud);
    ui::rect(keys, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    for (std::size_t lane = 0; lane < kLaneCount; ++lane) {
        eng::GameObject& ring = s.create("Ring_" + std::to_string(lane), &holder);
        auto& r = ring.add<eng::MeshRenderer>();
        r.model = registeredModel(ModelId::HopMark);
        r.visible = false;
        marks.rings.push_back(&r);
        eng::Text& key = ui::shadowedLabel(s, &keys, ("Key_" + std::to_string(lane)).c_str(), "",
                                           {0, 0}, {0, 0}, kKeyBox, kKeySize);
        key.gameObject()->setActive(false);
        marks.keys.push_back(&key);
        eng::GameObject* button = lane < h.frogGameBegin->controlBtns.size()
                                      ? h.frogGameBegin->controlBtns[lane]->gameObject()
                                      : nullptr;
        eng::GameObject* hint = button != nullptr ? button->find("Keys") : nullptr;
        eng::GameObject* arrow = button != nullptr ? button->find("Arrow") : nullptr;
        // Null is pushed too when a button or child is absent, which keeps the later lanes at
        // their own index.
        marks.laneKeys.push_back(hint != nullptr ? hint->getComponent<eng::Text>() : nullptr);
        marks.laneArrows.push_back(arrow != nullptr ? arrow->getComponent<eng::Text>() : nullptr);
    }
}

}  // namespace lily::content
