/*
 * Works out where controls lie and how canvas units become pixels, decides whether a control takes
 * pointer input, and changes control values while running their handlers. The describe methods
 * expose fields by name; for toggles and sliders, text written there goes through the normal
 * setters, so handlers fire as they do for code. Toggle changes all pass through Toggle::set,
 * which also keeps a group exclusive.
 */
#include "platform/ui.h"

#include <cmath>

namespace eng {

void RectTransform::describe(FieldTable& t) {
    t.add("anchoredPosition", anchoredPosition);
    t.add("sizeDelta", sizeDelta);
}

// The anchors pick a span of the parent, and sizeDelta is added to that span. In a parent 1080
// wide, both anchors at 0.5 and a sizeDelta of 100 give w 100 and x 490; anchors 0 and 1 with -40
// give w 1040 and x 20, with the pivot at 0.5 and no offset.
RectTransform::Rect RectTransform::resolve(Rect p) const {
    float ax0 = p.x + p.w * anchorMin.x;
    float ay0 = p.y + p.h * anchorMin.y;
    float ax1 = p.x + p.w * anchorMax.x;
    float ay1 = p.y + p.h * anchorMax.y;
    float w = (ax1 - ax0) + sizeDelta.x;
    float h = (ay1 - ay0) + sizeDelta.y;
    float cx = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x;
    float cy = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y;
    return {cx - w * pivot.x, cy - h * pivot.y, w, h};
}

void CanvasScaler::describe(FieldTable& t) {
    t.add("referenceResolution", referenceResolution);
    t.add("matchWidthOrHeight", matchWidthOrHeight);
    t.add("scaleFactor", scaleFactor);
    t.add("unitAtScaleOne", unitAtScaleOne);
    t.add("keepReferenceInside", keepReferenceInside);
    t.add("uiScaleMode",
          [this](std::size_t) {
              return FieldTable::number(static_cast<double>(static_cast<int>(uiScaleMode)));
          },
          {});
}

float CanvasScaler::factorFor(float screenW, float screenH) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) {
        // A scale or unit of zero or less falls back to 1, so the canvas does not collapse or
        // flip.
        const float f =
            scaleFactor > 0.0f && unitAtScaleOne > 0.0f ? scaleFactor * unitAtScaleOne : 1.0f;
        return keepReferenceInside ? std::min(f, screenFactor(screenW, screenH)) : f;
    }
    return screenFactor(screenW, screenH);
}

float CanvasScaler::screenFactor(float screenW, float screenH) const {
    // Keeps zero and negative sizes away from the division and the logarithms.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenW <= 0 || screenH <= 0) {
        return 1.0f;
    }
    float lw = std::log2(screenW / referenceResolution.x);
    float lh = std::log2(screenH / referenceResolution.y);
    // Blending logarithms treats doubling and halving alike. A 2160 by 1920 screen with a 1080 by
    // 1920 reference gives lw 1 and lh 0, so at 0.5 the factor is about 1.41.
    return std::exp2(lw + (lh - lw) * matchWidthOrHeight);
}

void CanvasGroup::describe(FieldTable& t) {
    t.add("alpha", alpha);
    t.add("interactable", interactable);
    t.add("blocksRaycasts", blocksRaycasts);
}

void Text::describe(FieldTable& t) {
    t.add("text", text);
    t.add("fontSize", fontSize);
}

void Image::describe(FieldTable& t) {
    t.add("fillAmount", fillAmount);
    t.add("sprite", sprite);
    t.add("enabled", enabled);
}

bool Selectable::acceptsPointer() const {
    if (!interactable || !gameObject()->activeInHierarchy())
        return false;
    // The walk starts at the control's own object and runs to the root, so one blocking group
    // anywhere above is enough.
    for (const GameObject* o = gameObject(); o != nullptr; o = o->parent()) {
        if (const auto* g = o->getComponent<CanvasGroup>()) {
            if (g->alpha <= 0.0f || !g->interactable || !g->blocksRaycasts)
                return false;
        }
    }
    return true;
}

void Button::describe(FieldTable& t) {
    t.add("interactable", interactable);
}

void Button::click() {
    for (std::size_t i = 0; i < onClick.size(); ++i) onClick[i]();
}

void Toggle::describe(FieldTable& t) {
    t.add("interactable", interactable);
    t.add(
        "isOn", [this](std::size_t) { return FieldTable::boolean(isOn_); },
        [this](std::size_t, std::string_view s) {
            bool b = false;
            std::string err = FieldTable::parseBool(s, b);
            if (err.empty())
                setIsOn(b);
            return err;
        });
}

void Toggle::setIsOn(bool v) {
    set(v, true);
}

void Toggle::setIsOnWithoutNotify(bool v) {
    set(v, false);
}

void Toggle::set(bool v, bool notify) {
    // Comes before the early return, so the check mark is brought in line even when the value does
    // not change.
    if (graphic != nullptr)
        graphic->enabled = v;
    if (v == isOn_)
        return;
    isOn_ = v;
    if (v && group != nullptr) {
        // The others go off before this toggle's own handlers run: with A on, turning B on calls
        // A's handlers with false, then B's with true. Passing false skips this block, so the
        // calls go no deeper.
        for (Toggle* other : group->toggles) {
            if (other != this && other != nullptr)
                other->set(false, notify);
        }
    }
    if (notify)
        fireChanged(v);
}

void Toggle::press() {
    if (group != nullptr) {
        // Recorded before any value changes; afterwards the earlier toggle would already be off.
        group->onBeforePress = nullptr;
        for (Toggle* t : group->toggles) {
            if (t != nullptr && t->isOn_)
                group->onBeforePress = t;
        }
    }
    const bool stays = isOn_ && group != nullptr && !group->allowSwitchOff;
    if (!stays)
        setIsOn(!isOn_);
    // These run even when the toggle stayed on and no change handler fired.
    for (std::size_t i = 0; i < onClick.size(); ++i) onClick[i]();
}

void ToggleGroup::describe(FieldTable& t) {
    t.add("allowSwitchOff", allowSwitchOff);
}

// Both links are needed: set finds the group through the toggle and its rivals through the list.
// Values are left alone, since exclusion is applied only when a toggle turns on.
void ToggleGroup::add(Toggle& t) {
    t.group = this;
    toggles.push_back(&t);
}

void Toggle::fireChanged(bool v) {
    for (std::size_t i = 0; i < onValueChanged.size(); ++i) onValueChanged[i](v);
}

void Slider::describe(FieldTable& t) {
    t.add("interactable", interactable);
    t.add(
        "value", [this](std::size_t) { return FieldTable::number(value_); },
        [this](std::size_t, std::string_view s) {
            double d = 0;
            std::string err = FieldTable::parseDouble(s, d);
            if (err.empty())
                setValue(static_cast<float>(d));
            return err;
        });
}

// The comparison follows the clamp, so in a range of 0 to 1, setting 5 and then 7 fires the
// handlers at most once.
void Slider::setValue(float v) {
    v = glm::clamp(v, minValue, maxValue);
    if (v == value_)
        return;
    value_ = v;
    for (std::size_t i = 0; i < onValueChanged.size(); ++i) onValueChanged[i](v);
}

}  // namespace eng
