// The rewarded video's listener on the bridge object: one number, `packNum`, says what the next
// completed video pays for (-1 a revive, 1 to 4 a gem pack), and the completion handler pays it.
#pragma once

#include <cstdint>

#include "platform/animator.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace lily {

class Variable_Manager;
class GemsTimeScript;
class FunctionCalls;

class ChinaAdsScript : public eng::Behaviour {
  public:
    ChinaAdsScript();
    const char* typeName() const override { return "ChinaAdsScript"; }
    void describe(eng::FieldTable& t) override;

    std::int32_t packNum = -1;
    Variable_Manager* vm = nullptr;
    GemsTimeScript* gemsTimeScript = nullptr;
    FunctionCalls* fnCalls = nullptr;
    eng::Animator* deathPromptAnim = nullptr;  // the death prompt, closed by a revive
    eng::Button* myButton = nullptr;           // the death prompt's video control
    eng::Button* startOverButton = nullptr;

    // The death prompt's video control: a video whose completion revives the frog.
    void RequestReviveVideo();
    // The service's notifications.
    void onAdsLoad();
    void onAdsReward();  // the video was watched to the end
};

}  // namespace lily
