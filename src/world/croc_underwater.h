// An underwater crocodile of the pool. Its wandering, chasing and biting come with the
// underwater crocodiles; the river already places, frees and hides them.
#pragma once

#include "platform/object.h"

namespace lily {

class CrocUnderwater : public eng::Behaviour {
public:
    const char* typeName() const override { return "CrocUnderwater"; }
    void describe(eng::FieldTable&) override {}
};

// The holder of a surface crocodile's parts (timeline, animator, attack trigger).
class CrocSurface : public eng::Behaviour {
public:
    const char* typeName() const override { return "CrocSurface"; }
    void describe(eng::FieldTable&) override {}
};

}  // namespace lily
