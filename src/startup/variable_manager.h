// The hub of scene references, texts and prices; filled in with the localised texts.
#pragma once

#include <vector>

#include "platform/media.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace lily {

class MainControl;

class Variable_Manager : public eng::Behaviour {
public:
    const char* typeName() const override { return "Variable_Manager"; }
    void describe(eng::FieldTable& t) override;
    MainControl* mainControl = nullptr;
    eng::GameObject* mainCamHolder = nullptr;       // the run camera's holder (the rig)
    eng::CanvasGroup* storePopup = nullptr;         // the store popup
    eng::GameObject* GemsUI = nullptr;              // the store's gem tab
    std::vector<eng::AudioSource*> soundEffects;    // the interface's sound-effect sources
    const eng::PostProfile* ppProfileMain = nullptr;
};

}  // namespace lily
