// A short message over everything on screen, for what the desktop's own keys did ("Screenshot
// saved: ..."). It shows for a few seconds of real time, so a paused game shows it too, then
// fades out.
#pragma once

#include <string_view>

#include "platform/object.h"
#include "platform/ui.h"

namespace lily {

class DesktopNotice : public eng::Behaviour {
  public:
    // Real seconds the message stays, then the seconds it takes to fade.
    static constexpr float kShowSeconds = 3.0f;
    static constexpr float kFadeSeconds = 0.5f;

    const char* typeName() const override { return "DesktopNotice"; }
    void describe(eng::FieldTable& t) override;
    void update() override;

    void Show(std::string_view text);

    eng::Text* label = nullptr;
    eng::CanvasGroup* group = nullptr;
    double shownAt = -1.0;  // unscaled time of the last Show; below 0 while nothing shows
};

}  // namespace lily
