// The camera rig's section of "Main_Scene": the holder that travels down the river, the run
// camera with its poses, the block-spawn trigger that rides with it, and Vuraz under the water
// just behind it.
#include <memory>
#include <string>

#include "content/main_scene_sections.h"
#include "content/models.h"
#include "persist/save_and_load.h"
#include "platform/animator.h"
#include "platform/media.h"
#include "platform/physics.h"
#include "run/main_control.h"
#include "startup/variable_manager.h"
#include "world/procedural_manager.h"
#include "world/spawn_procedure.h"
#include "world/vuraz_attack.h"

namespace lily::content {

using eng::GameObject;
using eng::Vec3;
using namespace scene_values;

namespace {

// The run camera sits up and just ahead of its holder, 7 units behind the frog and 3.2 above
// the water, looking down the river so the frog sits in the middle of the screen.
constexpr Vec3 kMainCamPos{0.0f, 3.2f, 0.5f};
constexpr Vec3 kMainCamRot{18.0f, 0.0f, 0.0f};
// The camera's underwater pose, holder-local: 2.2 under the surface, looking slightly down.
constexpr Vec3 kUnderwaterCamPos{0.0f, -2.2f, 1.5f};
constexpr Vec3 kUnderwaterCamRot{8.0f, 0.0f, 0.0f};
// Vuraz rests under the water just behind the camera.
constexpr Vec3 kVurazRestPos{0.0f, -0.6f, -3.0f};
// The middle of a seated frog above its feet (units): where the bite closes.
constexpr float kFrogBiteHeight = 0.12f;
// The bite closes half way through its state: the frog is gone then.
constexpr float kVurazBiteShut = 0.5f;

std::shared_ptr<eng::AnimatorController> vurazController() {
    auto c = std::make_shared<eng::AnimatorController>();
    c->name = "Vuraz";
    c->addState("Swim", 1.0f, true);
    // The bite: its midpoint is when the frog disappears.
    c->addState("Swim_attack_front", 0.8f, false);
    c->boolParameters = {"attack"};
    c->transitions.push_back({"Swim", "Swim_attack_front", {{"attack", true, 0.0f, false}}, -1.0f});
    c->transitions.push_back({"Swim_attack_front", "Swim", {{"attack", false, 0.0f, false}}, 1.0f});
    c->defaultState = "Swim";
    return c;
}

}  // namespace

void buildCameraRig(eng::Scene& s, SceneHubs& h) {
    MainControl& mc = *h.mainControl;
    Procedural_Manager& prMan = *h.prMan;
    SaveAndLoad& saveLoad = *h.saveLoad;
    GameObject& rig = s.create("CameraRig");
    rig.setLocalPosition({0.0f, 0.0f, kCameraHolderStartZ});
    prMan.mainCam = &rig;
    h.varManager->mainCamHolder = &rig;
    GameObject& cam = s.create("MainCamera", &rig);
    cam.setLocalPosition(kMainCamPos);
    cam.setLocalEulerAngles(kMainCamRot);
    cam.add<eng::Camera>();
    saveLoad.mainCamData = &cam.add<eng::CameraData>();
    mc.volm = &cam.add<eng::PostProcessVolume>();
    mc.mainCam = &cam;
    mc.mainCamPos = kMainCamPos;
    mc.mainCamRot = kMainCamRot;
    for (int i = 0; i < 4; ++i)
        mc.mainCmTgt.push_back(&s.create("CamTarget_" + std::to_string(i), &rig));
    // The underwater pose: below the surface, close behind the swimming frog.
    mc.mainCmTgt[3]->setLocalPosition(kUnderwaterCamPos);
    mc.mainCmTgt[3]->setLocalEulerAngles(kUnderwaterCamRot);

    GameObject& spawn = s.create("BlockSpawn", &rig);
    spawn.setLocalPosition({0.0f, 0.0f, kSpawnTriggerZ});
    auto& spawnCol = spawn.add<eng::BoxCollider>();
    spawnCol.isTrigger = true;
    spawnCol.size = {40.0f, 20.0f, 1.0f};
    spawn.add<Spawn_procedure>().prMng = &prMan;

    GameObject& vurazHolder = s.create("Vuraz", &rig);
    vurazHolder.setLocalPosition(kVurazRestPos);
    auto& vuraz = vurazHolder.add<VurazAttack>();
    GameObject& vurazModel = s.create("VurazModel", &vurazHolder);
    vurazModel.setLocalPosition(vuraz.crocStartPos);
    vurazModel.setLocalEulerAngles(vuraz.crocStartRot);
    auto& vurazAnim = vurazModel.add<eng::Animator>();
    vurazAnim.setController(vurazController());
    vurazModel.setActive(false);
    vuraz.mainVuraz = &vurazModel;
    vuraz.saveLoad = &saveLoad;
    vuraz.prMan = &prMan;
    vuraz.mC = &mc;
    vuraz.anim = &vurazAnim;
    vuraz.aS = &vurazHolder.add<eng::AudioSource>();
    vuraz.particleDeath = h.deathFx;
    // The holder aims at the frog minus the offset. The offset is where Vuraz's jaws are, in
    // the holder, when they shut in the bite, less the frog's middle: so they close on the frog
    // rather than short of it, under the water, leaving the frog to vanish from an empty pad.
    const Vec3 jaws = posedPoint(ModelId::Vuraz, "head", states::kVurazBite, kVurazBiteShut,
                                 crocJawPoint(ModelId::Vuraz));
    vuraz.offset =
        Vec3(vurazModel.localMatrix() * glm::vec4(jaws, 1.0f)) - Vec3(0.0f, kFrogBiteHeight, 0.0f);
    mc.mainVuraz = &vurazHolder;

    h.cameraRig = &rig;
}

}  // namespace lily::content
