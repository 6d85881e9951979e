// The menus' operations of the command class: the panels bounce and slide through named
// animation states, and a panel that has already finished showing or hiding is not played again.
#include <string>
#include <string_view>

#include "platform/animator.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "run/function_calls.h"

namespace lily {

namespace {

bool nameHas(const eng::Animator& a, std::string_view part) {
    return a.gameObject()->name().find(part) != std::string::npos;
}

// The panel's transparency: a frog-screen or death-prompt panel carries a canvas group. One
// without reads as fully shown, so it can still bounce out but is never bounced in again.
float panelAlpha(const eng::Animator& a) {
    const auto* g = a.gameObject()->getComponent<eng::CanvasGroup>();
    if (g == nullptr) {
        LOG_WARN("panel %s has no canvas group", a.gameObject()->path().c_str());
        return 1.0f;
    }
    return g->alpha;
}

}  // namespace

void FunctionCalls::PlayUI_Out(eng::Animator* uiAnim) {
    if (uiAnim == nullptr)
        return;
    if (nameHas(*uiAnim, "Selector_") || nameHas(*uiAnim, "Accessories_")) {
        // 1. A hidden frog-screen panel has nothing to bounce out.
        if (panelAlpha(*uiAnim) > 0.0f)
            uiAnim->play("UI_bounceOut", 0, 0.0f);
    } else if (nameHas(*uiAnim, "Death_")) {
        // 2. The death prompt's gem and fly panel leaves its own way.
        if (panelAlpha(*uiAnim) > 0.0f)
            uiAnim->play("UI_bounceOut_Gems_Flies", 0, 0.0f);
    } else {
        uiAnim->play("UI_bounceOut", 0, 0.0f);  // 3
    }
    // A panel on its way out takes no more presses from now on, not only from its next frame:
    // a second press queued in the same frame as the first would otherwise still reach it.
    if (uiAnim->currentStateName(0).rfind("UI_bounceOut", 0) == 0) {
        if (auto* g = uiAnim->gameObject()->getComponent<eng::CanvasGroup>())
            g->interactable = false;
    }
}

void FunctionCalls::PlayUI_In(eng::Animator* uiAnim) {
    if (uiAnim == nullptr)
        return;
    if (!nameHas(*uiAnim, "Accessories") && !nameHas(*uiAnim, "Selector")) {
        uiAnim->play("UI_bounceIn", 0, 0.0f);
        return;
    }
    // A frog-screen panel already fully shown is not bounced again.
    if (panelAlpha(*uiAnim) < 1.0f)
        uiAnim->play("UI_bounceIn", 0, 0.0f);
}

void FunctionCalls::PlayUI_In_SV(eng::Animator* uiAnim) {
    if (uiAnim != nullptr)
        uiAnim->play("UI_bounceIn_SV", 0, 0.0f);
}

void FunctionCalls::FrogSelectUIIn(eng::Animator* anim) {
    if (anim != nullptr)
        anim->play("mainMenuIn", 0, 0.0f);
}

void FunctionCalls::FrogSelectUIOut(eng::Animator* anim) {
    if (anim != nullptr)
        anim->play("mainMenuOut", 0, 0.0f);
}

void FunctionCalls::MMStoreOut(eng::Animator* anim) {
    if (anim != nullptr)
        anim->play("mm_StoreOut", 0, 0.0f);
}

void FunctionCalls::ToggleTabs(eng::GameObject* tabToggle) {
    if (tabToggle != nullptr)
        tabToggle->setActive(!tabToggle->activeSelf());
}

}  // namespace lily
