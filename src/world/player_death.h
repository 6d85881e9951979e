// The frog's collision handler: its contacts with pads, gems, bubble walls and crocodile jaws,
// the tongue that catches flies, the surfacing after a bubble wall, the surface crocodiles, and
// the tutorial popups.
#pragma once

#include <vector>
#include "platform/animator.h"

#include "platform/media.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/timeline.h"
#include "platform/ui.h"

namespace lily {

class MainControl;
class Procedural_Manager;
class SaveAndLoad;
class FadeOutImage;
class ID_0;
class CrocSurface;

class PlayerDeath : public eng::Behaviour {
  public:
    PlayerDeath();
    const char* typeName() const override { return "PlayerDeath"; }
    void describe(eng::FieldTable& t) override;
    void start() override;
    void update() override;
    void onTriggerEnter(eng::Collider& other) override;

    // Tongue and jaw speeds, units per second; catch radii squared.
    static constexpr float kJawSpeed = 2.0f;
    static constexpr float kTongueReach = 8.0f;
    static constexpr float kTongueReturn = 12.0f;
    static constexpr float kCatchDistanceSq = 0.25f;
    static constexpr float kTongueLimitSq = 2.25f;
    static constexpr float kTongueHomeSq = 0.04f;

    Procedural_Manager* prMan = nullptr;
    SaveAndLoad* saveAndLoad = nullptr;
    FadeOutImage* fadeOutImage = nullptr;
    eng::Text* mainFliesAmount = nullptr;
    eng::GameObject* frogTongue = nullptr;
    eng::GameObject* frogJaw = nullptr;
    eng::GameObject* frogTongueSMR = nullptr;  // the tongue's mesh object
    MainControl* mainCon = nullptr;
    eng::Vec3 frogJawClosePos{0.0f};
    eng::Vec3 frogJawOpenPos{0.0f};
    eng::Vec3 tongueStartPos{0.0f};
    eng::GameObject* thisFly = nullptr;
    bool tongueOut = false;
    eng::Animator* lillyAnim = nullptr;
    int counter = 0;
    ID_0* iD0 = nullptr;
    eng::Timeline* rootPD = nullptr;

    // ---- contacts, tongue and surfacing (player_death.cpp)
    void MoveToSurface(eng::GameObject* col);  // starts the routine "MoveToSurface" with the wall
    void HasSurfaced();
    void PlayBounce();
    void SpawnCrocs(eng::Collider& col);
    void SetCrocStatus(CrocSurface* crocSpawn, bool status, eng::Timeline* pD);

    // ---- tutorial popups (player_death_popup.cpp)

    // The river's speed when a popup lets it go again.
    static constexpr float kPopupRiverSpeed = 0.8f;
    static constexpr int kBubblesPopup = 4;

    // Shows tutorial popup `popMsgPlayed` once: title shown if `mainTitle` is 1, the texts by
    // index into MainControl.messages, the video `videoClip` played if `playVideo` is 1, and
    // `camData`'s post-processing off while it shows. Marks the popup as seen in every case.
    void PlayVideoPopup(int mainTitle, int mainTitleMessage, int mainMessage, int continueMessage,
                        int videoClip, int popMsgPlayed, int playVideo, eng::CameraData* camData);

  private:
    eng::Routine MoveToSurfaceRoutine();
    void collectGem(eng::GameObject& gem);
    eng::GameObject* surfacingWall_ = nullptr;  // the wall handed to MoveToSurface
};

}  // namespace lily
