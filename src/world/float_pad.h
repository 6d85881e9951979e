// How a pad marker floats its pad up to the surface.
#pragma once

#include "platform/object.h"

namespace lily {

// Both pad markers float the same way.
void floatPad(eng::GameObject& marker, bool& active, float speed, float dt);

}  // namespace lily
