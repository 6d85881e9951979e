// Interface controls: a canvas with a scaler, rectangles with anchors, text labels, images with
// fill, buttons, toggles, sliders and canvas groups. Click and change events can be fired from
// code; pointer input goes through acceptsPointer(), which a canvas group at alpha 0 blocks.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object.h"

namespace eng {

using Color = glm::vec4;

class RectTransform : public Component {
  public:
    const char* typeName() const override { return "RectTransform"; }
    void describe(FieldTable& t) override;
    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    Vec2 pivot{0.5f};
    Vec2 anchoredPosition{0.0f};
    Vec2 sizeDelta{100.0f};

    // The rectangle in canvas units (origin bottom left) inside a parent rectangle.
    struct Rect {
        float x, y, w, h;
        bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    };
    Rect resolve(Rect parent) const;
};

class CanvasScaler : public Component {
  public:
    // Scale with the screen: the reference resolution fits the screen, blended between its width
    // and height by `matchWidthOrHeight`. Constant pixel size: `scaleFactor` pixels per
    // `unitAtScaleOne` canvas units, whatever the screen.
    enum class ScaleMode { ScaleWithScreenSize = 0, ConstantPixelSize = 1 };
    const char* typeName() const override { return "CanvasScaler"; }
    void describe(FieldTable& t) override;
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.5f;  // 0 width, 1 height
    float scaleFactor = 1.0f;         // constant pixel size only
    float unitAtScaleOne = 1.0f;      // pixels per canvas unit at a scale factor of 1
    // Constant pixel size, but never larger than the screen-size factor: the reference
    // resolution always stays inside the screen, whatever size the window takes later.
    bool keepReferenceInside = false;
    // The factor from canvas units to pixels for a screen (log-space blend, as scalers do).
    float factorFor(float screenW, float screenH) const;

  private:
    float screenFactor(float screenW, float screenH) const;
};

class Canvas : public Component {
  public:
    const char* typeName() const override { return "Canvas"; }
    int sortingOrder = 0;
};

class CanvasGroup : public Component {
  public:
    const char* typeName() const override { return "CanvasGroup"; }
    void describe(FieldTable& t) override;
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

enum class TextAlign { Left, Center, Right };

// Where a label was last laid out for its rectangle (platform/text_layout.h, fitText): the text
// with the line breaks that fit, the pixel size it fits at, and the block's size in pixels.
struct TextFit {
    std::string source;  // the text it was laid out from
    int basePx = 0;      // the size asked for
    int boxW = -1;       // the rectangle, whole pixels
    int boxH = -1;
    std::string lines;  // the text to draw
    int px = 0;         // the size to draw it at
    int width = 0;
    int height = 0;
    bool fits = false;  // the block lies inside the rectangle
};

class Text : public Component {
  public:
    Text() {
        text.reserve(64);
        fit.source.reserve(64);
        fit.lines.reserve(64);
    }
    const char* typeName() const override { return "Text"; }
    void describe(FieldTable& t) override;
    std::string text;  // UTF-8; capacity reserved so rewriting a score allocates nothing
    float fontSize = 48.0f;
    Color color{1.0f};
    TextAlign align = TextAlign::Center;
    // Text wraps inside its rectangle and is drawn smaller when it still does not fit; a label
    // that shrinks to fit keeps its one line and only gets smaller.
    bool shrinkToFit = false;
    // A copy drawn under the text, a little down and to the right, so white text reads on the
    // pale sky as well as on the water; alpha 0 draws none.
    Color shadow{0.0f, 0.0f, 0.0f, 0.0f};
    TextFit fit;  // kept by the layout, never set by hand
    void setText(std::string_view s) { text.assign(s.data(), s.size()); }
};

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

class Image : public Component {
  public:
    const char* typeName() const override { return "Image"; }
    void describe(FieldTable& t) override;
    Color color{1.0f};
    std::string sprite;  // names a sprite the interface renderer draws
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.0f;
    bool enabled = true;
};

class Selectable : public Component {
  public:
    bool interactable = true;
    // Active, interactable, and under no canvas group at alpha 0 or not interactable.
    bool acceptsPointer() const;
};

class Button : public Selectable {
  public:
    const char* typeName() const override { return "Button"; }
    void describe(FieldTable& t) override;
    std::vector<std::function<void()>> onClick;
    // Fires the click handlers, as code may (no interactable test).
    void click();
};

class ToggleGroup;

class Toggle : public Selectable {
  public:
    const char* typeName() const override { return "Toggle"; }
    void describe(FieldTable& t) override;
    std::vector<std::function<void(bool)>> onValueChanged;
    // Handlers of a press: they run after a press (an interface event) has set the value, and
    // never when code sets it, so a handler may set toggles itself without calling itself again.
    std::vector<std::function<void()>> onClick;
    // The check mark: shown exactly while the toggle is on (optional).
    Image* graphic = nullptr;
    // At most one toggle of a group is on (optional).
    ToggleGroup* group = nullptr;
    bool isOn() const { return isOn_; }
    // Fires the change handlers only when the value changes.
    void setIsOn(bool v);
    // Sets without firing (as a scene load does).
    void setIsOnWithoutNotify(bool v);
    // Fires the handlers with `v` whatever the current value, as code may.
    void fireChanged(bool v);
    // A press: the value flips (a toggle of a group that allows no switching off stays on),
    // then the press handlers run.
    void press();

  private:
    void set(bool v, bool notify);
    bool isOn_ = false;
};

// Toggles that exclude each other: turning one on turns the others off (their change handlers
// fire when the turn-on did). Members name the group through `Toggle::group`.
class ToggleGroup : public Component {
  public:
    const char* typeName() const override { return "ToggleGroup"; }
    void describe(FieldTable& t) override;
    // A press on the toggle that is on may turn it off, leaving none on.
    bool allowSwitchOff = false;
    std::vector<Toggle*> toggles;
    // The toggle that was on when the latest press reached a member (the last one on, or none),
    // so a press handler can put the group back as it was.
    Toggle* onBeforePress = nullptr;
    void add(Toggle& t);
};

class Slider : public Selectable {
  public:
    const char* typeName() const override { return "Slider"; }
    void describe(FieldTable& t) override;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    std::vector<std::function<void(float)>> onValueChanged;
    float value() const { return value_; }
    void setValue(float v);

  private:
    float value_ = 0.0f;
};

}  // namespace eng
