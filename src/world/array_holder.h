// A plain holder on each bank layout and each underwater scenery group of a river block. The
// block only shows and hides the holder's object; the run controller switches the listed
// animations on near the frog while it swims. It has nothing to do per frame, so it is a plain
// component: the frame never visits it.
#pragma once

#include <vector>

#include "platform/animator.h"
#include "platform/object.h"

namespace lily {

class ArrayHolder : public eng::Component {
  public:
    const char* typeName() const override { return "ArrayHolder"; }
    void describe(eng::FieldTable& t) override;

    bool arrayStatus = false;
    std::vector<eng::Animator*> animations;
};

}  // namespace lily
