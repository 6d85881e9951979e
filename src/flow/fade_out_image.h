// The pick-up notice: an icon (0 fly, 1 gem) and a text of "+" and a number, faded out after a
// pick-up. The fade itself comes with the interface animations.
#pragma once

#include <vector>

#include "platform/object.h"
#include "platform/ui.h"

namespace lily {

class FadeOutImage : public eng::Behaviour {
public:
    const char* typeName() const override { return "FadeOutImage"; }
    void describe(eng::FieldTable& t) override { t.addRef("texts", texts); }
    eng::Text* texts = nullptr;
    std::vector<eng::Image*> icons;
    // Shows icon `icon` at full alpha and starts its fade.
    void SetAlphasToDefVal(int icon) {
        for (std::size_t i = 0; i < icons.size(); ++i) icons[i]->enabled = static_cast<int>(i) == icon;
    }
};

}  // namespace lily
