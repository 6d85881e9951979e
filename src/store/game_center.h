// Achievement reporting; filled in with the achievements.
#pragma once

#include "platform/object.h"

namespace lily {

class GameCenter : public eng::Behaviour {
  public:
    const char* typeName() const override { return "GameCenter"; }
    // Reports achievement `index` as earned; recorded once the achievements land.
    void AchvForAll(int /*index*/) {}
};

}  // namespace lily
