/*
 * Builds the store's panels and starts their bounces. animatedPanel puts the animator, canvas
 * group, PanelAnimation and FunctionCalls on one object, and panelIn and panelOut rely on that:
 * given just the animator, they look up its neighbours on the same object. A panel starts with
 * alpha 0, and that alpha is later what panelOut reads to tell whether there is anything to hide.
 */
#include "content/store_panels.h"

#include <memory>
#include <string>

#include "content/panel_animation.h"
#include "content/ui_builders.h"
#include "run/function_calls.h"

namespace lily::content {
namespace {

// Makes a fresh controller per call, so panels share no state. UI_bounceIn has no transition out:
// a shown panel stays there until another state is played, while a finished UI_bounceOut moves on
// to Hidden.
std::shared_ptr<eng::AnimatorController> panelController() {
    auto c = std::make_shared<eng::AnimatorController>();
    c->name = "StorePanel";
    c->addState("Hidden", 1.0f, true);
    c->addState("UI_bounceIn", 0.4f, false);
    c->addState("UI_bounceOut", 0.25f, false);
    c->transitions.push_back({"UI_bounceOut", "Hidden", {}, 1.0f});
    c->defaultState = "Hidden";
    return c;
}

// A modal panel's backdrop reaches this far past its holder on every side (canvas units): past
// the screen's edges wherever the holder sits, in either orientation.
constexpr float kBackdropReach = 8000.0f;
const eng::Color kBackdrop{0.0f, 0.0f, 0.0f, 0.5f};

}  // namespace

AnimatedPanel animatedPanel(eng::Scene& s, Variable_Manager* vm, eng::GameObject* parent,
                            const char* name, eng::Vec2 anchor, eng::Vec2 pos, eng::Vec2 size,
                            bool card, Modal modal) {
    AnimatedPanel p;
    eng::CanvasGroup* backdrop = nullptr;
    if (modal == Modal::Yes) {
        // Created before the panel under the same parent, so as the earlier sibling it lies behind
        // the panel.
        eng::GameObject& b = s.create(std::string(name) + "Backdrop", parent);
        ui::rect(b, {0, 0}, {1, 1}, {0, 0}, {kBackdropReach, kBackdropReach});
        b.add<eng::Image>().color = kBackdrop;
        b.add<eng::Button>();  // takes the press, and does nothing
        backdrop = &b.add<eng::CanvasGroup>();
        backdrop->alpha = 0.0f;
    }
    p.object = &s.create(name, parent);
    // A width of zero or less means fill the parent; anchor, pos and the height are then ignored.
    if (size.x <= 0.0f) {
        ui::rect(*p.object, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    } else {
        ui::rect(*p.object, anchor, anchor, pos, size);
    }
    if (card)
        p.object->add<eng::Image>().sprite = "panel";
    p.group = &p.object->add<eng::CanvasGroup>();
    p.group->alpha = 0.0f;
    p.anim = &p.object->add<eng::Animator>();
    p.anim->setController(panelController());
    auto& look = p.object->add<PanelAnimation>();
    look.animator = p.anim;
    look.group = p.group;
    look.backdrop = backdrop;
    p.object->add<FunctionCalls>().varManager = vm;
    return p;
}

void panelIn(eng::Animator* a) {
    if (a == nullptr)
        return;
    if (auto* calls = a->gameObject()->getComponent<FunctionCalls>())
        calls->PlayUI_In(a);
}

void panelOut(eng::Animator* a) {
    if (a == nullptr)
        return;
    // Without a canvas group there is no alpha to judge by, so such a panel is bounced out
    // regardless.
    auto* g = a->gameObject()->getComponent<eng::CanvasGroup>();
    auto* calls = a->gameObject()->getComponent<FunctionCalls>();
    if (calls != nullptr && (g == nullptr || g->alpha > 0.0f))
        calls->PlayUI_Out(a);
}

eng::Text& caption(eng::Scene& s, eng::GameObject* parent, const char* name, eng::Vec2 anchor,
                   eng::Vec2 pos, eng::Vec2 size, float fontSize) {
    eng::Text& t = ui::label(s, parent, name, "", anchor, pos, size, fontSize);
    t.shrinkToFit = true;
    return t;
}

}  // namespace lily::content
