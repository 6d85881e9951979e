// The hub of scene references, texts and prices; filled in with the localised texts.
#pragma once

#include "platform/object.h"

namespace lily {

class MainControl;

class Variable_Manager : public eng::Behaviour {
public:
    const char* typeName() const override { return "Variable_Manager"; }
    void describe(eng::FieldTable& t) override;
    MainControl* mainControl = nullptr;
};

}  // namespace lily
