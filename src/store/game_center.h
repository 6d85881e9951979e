// Achievement reporting; filled in with the achievements.
#pragma once

#include "platform/object.h"

namespace lily {

class GameCenter : public eng::Behaviour {
public:
    const char* typeName() const override { return "GameCenter"; }
};

}  // namespace lily
