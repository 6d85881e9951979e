// Draws every active canvas (rectangles resolved through its scaler, images with fills and
// code-drawn icons, text labels from the text cache) in one draw call, and finds the control
// under a pointer by walking the same tree, so drawing and picking always agree.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/sdl/gl_state.h"
#include "platform/sdl/text_cache.h"
#include "platform/ui.h"
#include "platform/window.h"

namespace eng {

class VideoPlayer;
class Scene;
}  // namespace eng

namespace eng::gfx {

// A control as drawn: its rectangle in pixels (origin bottom left), and whether it takes or at
// least blocks a press there.
struct UiHit {
    Button* button = nullptr;
    Toggle* toggle = nullptr;
    RectTransform::Rect rect{0, 0, 0, 0};
    bool blocks = false;  // visible (its groups above alpha 0 and blocking)
};

class UiRenderer {
  public:
    bool init(TextCache* text);
    void shutdown();
    // Draws the scene's canvases (when `canvases`) and the overlay line, if any, on top.
    void render(Scene& scene, int w, int h, bool canvases, GlState& gl, RenderStats& stats);
    // A line of text in the top right corner on a dark backdrop, above every canvas (the
    // frame-time overlay); empty draws nothing.
    void setOverlay(std::string_view line) { overlay_.assign(line); }
    // What a press at `px` meets (pickPress): false when nothing takes presses there; a card or
    // panel on top gives no control. The caller still asks the control whether it accepts the
    // pointer.
    bool pick(Scene& scene, int w, int h, Vec2 px, UiHit& out);

  private:
    struct Vertex {
        float x, y;
        float u, v;    // atlas
        float lx, ly;  // 0..1 across the rectangle
        std::uint8_t color[4];
        float mode, fillMethod, fillAmount, radius;
        float w, h;
    };
    // False when the text atlas was reset part way.
    bool build(Scene& scene, int w, int h, bool canvases);
    void buildOverlay(int w, int h, bool& reset);
    void drawClip(const VideoPlayer& vp, const RectTransform::Rect& r, float alpha, float scale);
    void quad(const RectTransform::Rect& r, glm::vec4 color, float mode, float fillMethod,
              float fillAmount, float radius, float u0, float v0, float u1, float v1);

    TextCache* text_ = nullptr;
    GLuint program_ = 0, vao_ = 0, vbo_ = 0;
    GLint viewportLoc_ = -1;
    std::vector<Vertex> vertices_;
    std::vector<Canvas*> canvases_;
    // What the interface drew this frame, while the overlay shows: the overlay takes a corner
    // where none of it lies.
    std::vector<RectTransform::Rect> drawn_;
    std::size_t capacity_ = 0;
    std::string overlay_;
};

}  // namespace eng::gfx
