/*
 * Exposes the status flag and the animation list by name through the field table.
 */
#include "world/array_holder.h"

namespace lily {

void ArrayHolder::describe(eng::FieldTable& t) {
    t.add("arrayStatus", arrayStatus);
    t.addRefs("animations", animations);
}

}  // namespace lily
