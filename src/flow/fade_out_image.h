// The pick-up notice: an icon (0 fly, 1 gem) and a text of "+" and a number, shown at full
// opacity after a pick-up and faded out frame by frame.
#pragma once

#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/ui.h"

namespace lily {

class FadeOutImage : public eng::Behaviour {
  public:
    const char* typeName() const override { return "FadeOutImage"; }
    void describe(eng::FieldTable& t) override;
    void update() override;

    std::vector<eng::Image*> images;  // entry 0 shows the icon
    std::vector<std::string> imgSet;  // the icons' sprites: 0 fly, 1 gem
    eng::Text* texts = nullptr;       // "+" and a number, for fireflies only
    eng::CanvasGroup* cnGrp = nullptr;
    // Alpha lost per frame: the fade counts frames on purpose, so the notice is gone after
    // about 50 frames whatever the time scale.
    float fadeSpeed = 0.02f;
    bool fading = false;

    // Shows icon `val` at full opacity and starts the fade.
    void SetAlphasToDefVal(int val);
};

}  // namespace lily
