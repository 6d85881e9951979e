// How the frog sits on its pad.
#include "run/main_control.h"

#include <array>

#include "persist/save_and_load.h"
#include "platform/log.h"
#include "world/player_death.h"
#include "world/position_choice.h"

namespace lily {

namespace {
// Each frog's seat on its pad (pad-local position; the frog's local Euler angles are (90, 0, 0)).
constexpr std::array<eng::Vec3, 4> kSeats{{
    {0.06794066f, -0.364862f, -0.04f},        // Daz
    {0.08052225f, -0.364862f, -0.02516314f},  // Davo
    {0.094362f, -0.44004f, -0.04718086f},     // Rerir
    {0.1599373f, -0.3887995f, -0.03606192f},  // O'Rerir
}};
const eng::Vec3 kSeatEuler{90.0f, 0.0f, 0.0f};
}  // namespace

void MainControl::SetFrogDefaultPos(eng::GameObject* pad) {
    if (pad != nullptr) {
        player->setParent(pad, true);
        player->setLocalEulerAngles(kSeatEuler);
    }
    const int frog = saveLoad->frogNum;
    if (frog >= 0 && frog < static_cast<int>(kSeats.size()))
        player->setLocalPosition(kSeats[static_cast<std::size_t>(frog)]);
}

void MainControl::SwitchCorrectFrog(eng::GameObject* correctFrog) {
    if (correctFrog == nullptr) {
        LOG_ERROR("SwitchCorrectFrog: no frog given; the frog in play stays");
        return;
    }
    saveLoad->frogMain = correctFrog;
    player = correctFrog;
    frogCroak = correctFrog->getComponent<eng::AudioSource>();
    pScr = correctFrog->getComponentInChildren<PlayerDeath>(true);
    bCol = correctFrog->getComponentInChildren<eng::BoxCollider>(true);
    anim = correctFrog->getComponent<eng::Animator>();
    for (Position_choice* p : pChoices) p->pDeath = pScr;
}

}  // namespace lily
