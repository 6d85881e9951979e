// One 5-unit stretch of the river: two lily pads and everything else that is laid afresh each
// time the block is moved to the front.
#pragma once

#include <vector>

#include "platform/object.h"

namespace lily {

class Procedural_Manager;
class MainControl;
class CrocSurface;

class Procedural_block : public eng::Behaviour {
public:
    const char* typeName() const override { return "Procedural_block"; }
    void describe(eng::FieldTable& t) override;

    Procedural_Manager* prMan = nullptr;
    MainControl* mainCon = nullptr;
    std::vector<eng::GameObject*> blockItems;  // 0: pad at block-local z -0.5 (ID_1), 1: at z 0 (ID_0)
    eng::GameObject* flyGroup = nullptr;
    eng::GameObject* whirlpoolSpawn = nullptr;
    eng::GameObject* bubbleWall = nullptr;
    eng::GameObject* whirlpoolLilies = nullptr;   // the whirlpool and its pads, hidden during a dive
    eng::GameObject* lilySpawn = nullptr;         // surface objects hidden while underwater
    eng::GameObject* lilySpawn2 = nullptr;
    eng::GameObject* waterItemsLeftGrp = nullptr;
    eng::GameObject* waterItemsRightGrp = nullptr;
    std::vector<eng::GameObject*> gemItems;
    CrocSurface* crocSpawn = nullptr;
    eng::GameObject* crocHead = nullptr;  // the surface crocodile's head prop
    eng::GameObject* crocBody = nullptr;  // the surface crocodile's body (its renderers)
    bool generateLilly = false;
    int relays = 0;  // how many times the block was re-laid (a count for tests and the driver)

    // Re-lays and re-populates the block. The population itself comes with the block's
    // contents; until then a re-lay only counts.
    void SetLilyPositions();
    // Places the surface crocodile's holder for the lanes MainControl.posA and posB.
    void CrocPositions() {}
};

}  // namespace lily
