// Persistence hub. The run spine uses the camera data, the active frog and the popup flags;
// the stored progress itself comes with the save store.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/media.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace lily {

class FunctionCalls;

class SaveAndLoad : public eng::Behaviour {
public:
    SaveAndLoad() : popupMessagesPlayed(5, false) {}
    const char* typeName() const override { return "SaveAndLoad"; }
    void describe(eng::FieldTable& t) override;

    eng::CameraData* mainCamData = nullptr;  // the main camera's post-processing switch
    eng::GameObject* frogMain = nullptr;     // the active frog
    FunctionCalls* fnCalls = nullptr;
    std::vector<bool> popupMessagesPlayed;   // tutorial messages already shown
    std::int32_t frogNum = 0;                // the chosen frog: 0 Daz, 1 Davo, 2 Rerir, 3 O'Rerir
    std::vector<bool> achievementsSaved = std::vector<bool>(12, false);
    eng::GameObject* controlType = nullptr;  // the control-scheme panel
    eng::Text* totalGemsText = nullptr;      // the gem total, as a label
    eng::Text* mainFliesUI = nullptr;        // the fly total, as a label
    std::vector<eng::GameObject*> physcialAccessories;

    // Raises the best score when `score` is higher (stored by the next full save).
    void SetHighScoreValue(std::int64_t score);
};

}  // namespace lily
