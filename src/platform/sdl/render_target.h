// An offscreen colour and depth target for drawing the 3D scene at fewer pixels than the
// window has, then stretched onto the window before the interface is drawn at full size: on a
// software rasteriser the cost is the pixels shaded, and the interface's text stays sharp.
#pragma once

#include <epoxy/gl.h>  // Required for: GLuint

namespace eng::gfx {

class RenderTarget {
  public:
    // Binds a target of `w` x `h` pixels for drawing, making it first or again when the size
    // changed. False (and the window's framebuffer left bound) when the driver refuses it.
    bool bind(int w, int h);
    // Stretches the target onto the window's framebuffer of `w` x `h` pixels and binds that.
    void resolve(int w, int h);
    void shutdown();

  private:
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;
    int w_ = 0, h_ = 0;
    bool failed_ = false;  // the driver refused this size: do not ask again every frame
};

}  // namespace eng::gfx
