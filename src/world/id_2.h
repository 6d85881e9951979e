// The marker of the frog's body object.
#pragma once

#include "platform/object.h"

namespace lily {

// Marks the frog's body object, whose position the run controller reads.
class ID_2 : public eng::Behaviour {
  public:
    const char* typeName() const override { return "ID_2"; }
};

}  // namespace lily
