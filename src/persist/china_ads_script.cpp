#include "persist/china_ads_script.h"

#include <algorithm>  // Required for: std::min
#include <limits>     // Required for: the gem total's ceiling

#include "flow/frog_game_begin.h"
#include "persist/gems_time_script.h"
#include "persist/save_and_load.h"
#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/log.h"
#include "run/function_calls.h"
#include "run/main_control.h"
#include "shared/label_number.h"
#include "startup/variable_manager.h"

namespace lily {

ChinaAdsScript::ChinaAdsScript() {
    // The rewarded-video service calls these by name on the bridge object.
    registerCall("onAdsLoad", [this] { onAdsLoad(); });
    registerCall("onAdsReward", [this] { onAdsReward(); });
    registerCall("RequestReviveVideo", [this] { RequestReviveVideo(); });
}

void ChinaAdsScript::RequestReviveVideo() {
    // A pack video that was closed early leaves its pack number here; without this reset the
    // revive video would pay that pack and leave the frog dead.
    packNum = -1;
    eng::GameObject* bridge = gemsTimeScript != nullptr ? gemsTimeScript->kestrovaDemo : nullptr;
    engine().services.rewardedVideo.request(bridge);
}

void ChinaAdsScript::onAdsLoad() {
    LOG_INFO("onAdsLoad");
}

void ChinaAdsScript::onAdsReward() {
    if (packNum < 0) {
        // 1. A revive. Only while the death prompt is open: a video that ends after the player
        // left the prompt has no frog to bring back.
        const eng::CanvasGroup* prompt =
            deathPromptAnim != nullptr
                ? deathPromptAnim->gameObject()->getComponent<eng::CanvasGroup>()
                : nullptr;
        if (prompt != nullptr && prompt->alpha <= 0.0f) {
            LOG_WARN("rewarded video: watched for a revive, but the death prompt is closed");
            return;
        }
        if (fnCalls == nullptr || vm == nullptr || vm->mainControl == nullptr)
            return;
        fnCalls->ReviveFromAd(deathPromptAnim);
        if (vm->mainControl->fgB != nullptr)
            vm->mainControl->fgB->RenderPostProcessingTrue(true);
        return;
    }
    // 2. A gem pack: it starts its wait again from the time of the check that preceded the
    // claim, a new check locks it, and its gems reach the gem label (the label watch stores them).
    SaveAndLoad* sl = vm != nullptr ? vm->saveLoad : nullptr;
    if (sl != nullptr)
        sl->SavePackTime(packNum);
    if (gemsTimeScript != nullptr) {
        gemsTimeScript->lockPack(packNum);
        gemsTimeScript->RunGemTimeScriptStart();
    }
    if (packNum >= 1 && packNum <= static_cast<std::int32_t>(GemsTimeScript::kPacks) &&
        sl != nullptr && sl->totalGemsText != nullptr) {
        const std::int32_t gems = GemsTimeScript::kPackGems[static_cast<std::size_t>(packNum - 1)];
        if (const std::optional<std::int32_t> total = readLabelInt(*sl->totalGemsText)) {
            // The total stays a 32-bit number, as every change of the label keeps it.
            writeLabelInt(*sl->totalGemsText,
                          std::min<std::int64_t>(static_cast<std::int64_t>(*total) + gems,
                                                 std::numeric_limits<std::int32_t>::max()));
        } else {
            LOG_ERROR("gem pack %d: the gem label \"%s\" is not a number; its %d gems are not paid",
                      packNum, sl->totalGemsText->text.c_str(), gems);
        }
    }
    packNum = -1;
}

void ChinaAdsScript::describe(eng::FieldTable& t) {
    t.add("packNum", packNum);
    t.addRef("vm", vm);
    t.addRef("gemsTimeScript", gemsTimeScript);
    t.addRef("fnCalls", fnCalls);
    t.addRef("deathPromptAnim", deathPromptAnim);
    t.addRef("myButton", myButton);
    t.addRef("startOverButton", startOverButton);
}

}  // namespace lily
