// Persistence hub. The run spine uses the camera data, the active frog and the popup flags;
// the stored progress itself comes with the save store.
#pragma once

#include <vector>

#include "platform/media.h"
#include "platform/object.h"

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
};

}  // namespace lily
