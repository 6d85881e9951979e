// The tutorial popups: the first time the player meets a mechanic, the run pauses on a popup
// with a looping video, a title, a one-line explanation and a continue text.
#include "flow/frog_game_begin.h"
#include "persist/save_and_load.h"
#include "platform/log.h"
#include "run/main_control.h"
#include "shared/audio_slots.h"
#include "world/croc_underwater.h"
#include "world/player_death.h"
#include "world/procedural_manager.h"

namespace lily {

namespace {
const std::string& messageAt(const std::vector<std::string>& messages, int i) {
    static const std::string kNone;
    if (i < 0 || static_cast<std::size_t>(i) >= messages.size()) {
        LOG_ERROR("tutorial message %d is not in the message table (%zu entries)", i,
                  messages.size());
        return kNone;
    }
    return messages[static_cast<std::size_t>(i)];
}
}  // namespace

void PlayerDeath::PlayVideoPopup(int mainTitle, int mainTitleMessage, int mainMessage,
                                 int continueMessage, int videoClip, int popMsgPlayed,
                                 int playVideo, eng::CameraData* camData) {
    MainControl& mc = *mainCon;
    std::vector<bool>& played = mc.saveLoad->popupMessagesPlayed;
    if (popMsgPlayed < 0 || static_cast<std::size_t>(popMsgPlayed) >= played.size()) {
        LOG_ERROR("there is no tutorial popup %d", popMsgPlayed);
        return;
    }
    const auto flag = static_cast<std::size_t>(popMsgPlayed);
    if (!played[flag]) {
        FrogGameBegin& fgB = *mc.fgB;
        // The underwater crocodiles freeze while the player reads; the countdown's continue
        // brings them back.
        if (popMsgPlayed == kBubblesPopup) {
            for (CrocUnderwater* c : mc.prMan->crcUndwtr) c->setEnabled(false);
            fgB.bubbles = true;
        }
        if (camData != nullptr)
            camData->renderPostProcessing = false;
        mc.buttonPopup->setActive(true);
        // The title text is set even while its label is hidden.
        mc.mainTitle->gameObject()->setActive(mainTitle == 1);
        mc.mainTitle->setText(messageAt(mc.messages, mainTitleMessage));
        mc.mainMessage->setText(messageAt(mc.messages, mainMessage));
        mc.continueMessage->setText(messageAt(mc.messages, continueMessage));
        if (auto* src = mc.saveLoad->gameObject()->getComponent<eng::AudioSource>();
            src != nullptr && static_cast<std::size_t>(kClipPopupChime) < mc.clips.size()) {
            src->playOneShot(mc.clips[kClipPopupChime]);
        }
        eng::VideoPlayer& vp = *fgB.vP;
        vp.stop();
        vp.enabled = false;
        if (videoClip >= 0 && static_cast<std::size_t>(videoClip) < saveAndLoad->videoClps.size()) {
            vp.clip = saveAndLoad->videoClps[static_cast<std::size_t>(videoClip)];
        } else {
            LOG_ERROR("tutorial popup %d has no video clip %d", popMsgPlayed, videoClip);
            vp.clip = nullptr;
        }
        vp.enabled = true;
        // The river stops, and will restart at this speed.
        mc.prMan->moveEnviro = false;
        mc.prMan->speed = kPopupRiverSpeed;
        if (playVideo == 1)
            vp.play();
    }
    played[flag] = true;
}

}  // namespace lily
