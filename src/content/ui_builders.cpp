/*
 * Builds interface objects in code and later colours them by role. Each builder creates a named
 * object under its parent, gives it a rectangle through rect, adds the image, text or control, and
 * returns the part a caller is likely to set further. The sprite name given here is also what
 * styleInterface goes by afterwards, so it has to run once the objects exist. Its pass walks down
 * from the canvases and changes images still at the default white, which is why a builder that
 * sets a colour of its own keeps it.
 */
#include "content/ui_builders.h"

namespace lily::content::ui {

// Adds the rectangle, so call it on an object that has none yet. The builders below with a single
// anchor pass it as both minimum and maximum, which pins the object to a point and makes `size`
// its actual size.
eng::RectTransform& rect(eng::GameObject& o, eng::Vec2 anchorMin, eng::Vec2 anchorMax,
                         eng::Vec2 pos, eng::Vec2 size) {
    auto& r = o.add<eng::RectTransform>();
    r.anchorMin = anchorMin;
    r.anchorMax = anchorMax;
    r.anchoredPosition = pos;
    r.sizeDelta = size;
    return r;
}

eng::GameObject& panel(eng::Scene& s, eng::GameObject* parent, const char* name, bool active) {
    eng::GameObject& o = s.create(name, parent);
    // Anchors at opposite corners with zero offset and zero size difference make the holder follow
    // its parent's size.
    rect(o, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    o.setActive(active);
    return o;
}

eng::Text& label(eng::Scene& s, eng::GameObject* parent, const char* name, const std::string& text,
                 eng::Vec2 anchor, eng::Vec2 pos, eng::Vec2 size, float fontSize) {
    eng::GameObject& o = s.create(name, parent);
    rect(o, anchor, anchor, pos, size);
    auto& t = o.add<eng::Text>();
    t.setText(text);
    t.fontSize = fontSize;
    return t;
}

eng::Button& button(eng::Scene& s, eng::GameObject* parent, const char* name, eng::Vec2 anchor,
                    eng::Vec2 pos, eng::Vec2 size, const char* sprite) {
    eng::GameObject& o = s.create(name, parent);
    rect(o, anchor, anchor, pos, size);
    // The image stays white here; styleInterface picks its colour from the sprite name and the
    // button component.
    o.add<eng::Image>().sprite = sprite;
    return o.add<eng::Button>();
}

eng::Toggle& toggle(eng::Scene& s, eng::GameObject* parent, const char* name, eng::Vec2 pos) {
    eng::GameObject& o = s.create(name, parent);
    rect(o, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, {160, 90});
    // This name is matched in style() to give the toggle its grey.
    o.add<eng::Image>().sprite = "toggle";
    return o.add<eng::Toggle>();
}

eng::Text& backedLabel(eng::Scene& s, eng::GameObject* parent, const char* name,
                       const std::string& text, eng::Vec2 anchor, eng::Vec2 pos, eng::Vec2 size,
                       float fontSize) {
    eng::GameObject& o = s.create(name, parent);
    rect(o, anchor, anchor, pos, size);
    auto& backing = o.add<eng::Image>();
    backing.sprite = "backing";
    // Any colour but white also keeps styleInterface from repainting the backing.
    backing.color = kBacking;
    auto& t = o.add<eng::Text>();
    t.setText(text);
    t.fontSize = fontSize;
    t.shadow = kTextShadow;
    return t;
}

eng::Text& shadowedLabel(eng::Scene& s, eng::GameObject* parent, const char* name,
                         const std::string& text, eng::Vec2 anchor, eng::Vec2 pos, eng::Vec2 size,
                         float fontSize) {
    eng::Text& t = label(s, parent, name, text, anchor, pos, size, fontSize);
    t.shadow = kTextShadow;
    return t;
}

eng::Image& icon(eng::Scene& s, eng::GameObject* parent, const char* name, const char* sprite,
                 eng::Vec2 anchor, eng::Vec2 pos, eng::Vec2 size) {
    eng::GameObject& o = s.create(name, parent);
    rect(o, anchor, anchor, pos, size);
    auto& img = o.add<eng::Image>();
    img.sprite = sprite;
    return img;
}

namespace {
// Opaque: a panel's text reads over whatever lies behind it.
const eng::Color kPanel{0.08f, 0.14f, 0.22f, 1.0f};
// Given to sign-bearing icons as well as to ordinary buttons.
const eng::Color kButton{0.2f, 0.58f, 0.3f, 0.96f};
const eng::Color kVideo{0.0f, 0.0f, 0.0f, 1.0f};
const eng::Color kToggle{0.35f, 0.4f, 0.45f, 0.95f};

// Sprites the interface renderer has no drawing of get a sign in text instead.
struct Sign {
    const char* sprite;
    const char* text;
};
// Sprites are matched by their whole name, so an icon missing from this list gets no sign and
// keeps its white.
constexpr Sign kSigns[] = {{"icon_play", "\u25B6"},
                           {"icon_store", "\u2605"},
                           {"icon_frogs", "\u273F"},
                           {"icon_settings", "\u2699"},
                           {"logo", "Lilyhop"}};

// Colours one object, then its children, depth first. An object without an image, or with one
// already coloured, is left alone, but its children are still visited.
void style(eng::Scene& s, eng::GameObject& o) {
    if (auto* img = o.getComponent<eng::Image>();
        img != nullptr && img->color == eng::Color(1.0f)) {
        const std::string& sp = img->sprite;
        for (const Sign& sign : kSigns) {
            // The child's name marks a sign as present, so an object never gets a second one.
            if (sp != sign.sprite || o.find("Sign") != nullptr)
                continue;
            auto* r = o.getComponent<eng::RectTransform>();
            // The sign's letters are 0.45 of the object's height: a 200 by 100 button gets size
            // 45. Without a rectangle, 100 by 100 is assumed.
            float h = r != nullptr ? r->sizeDelta.y : 100.0f;
            label(s, &o, "Sign", sign.text, {0.5f, 0.5f}, {0, 0},
                  r != nullptr ? r->sizeDelta : eng::Vec2(100.0f), h * 0.45f);
            // The logo is its name alone; a button wears the buttons' green.
            img->color = sp == "logo" ? eng::Color(0.0f) : kButton;
        }
        if (img->color != eng::Color(1.0f)) {
            // given its colour with its sign
        } else if (sp == "panel") {
            img->color = kPanel;
        } else if (sp == "video") {
            img->color = kVideo;
        } else if (sp == "toggle") {
            // The last case needs a button component, so a plain white picture stays white. Names
            // starting with "icon_" are left out to keep their own colours.
            img->color = kToggle;
        } else if (sp.rfind("icon_", 0) != 0 && o.getComponent<eng::Button>() != nullptr) {
            img->color = kButton;
        }
    }
    std::size_t n = o.childCount();  // signs just added need no styling
    for (std::size_t i = 0; i < n; ++i) style(s, *o.child(i));
}
}  // namespace

// Only roots that carry a canvas themselves are entered, which keeps world objects out of the
// pass.
void styleInterface(eng::Scene& scene) {
    for (eng::GameObject* r : scene.roots()) {
        if (r->getComponent<eng::Canvas>() != nullptr)
            style(scene, *r);
    }
}

}  // namespace lily::content::ui
