/*
 * Keeps one framebuffer with its own colour and depth storage, reused until the requested size
 * changes. A frame calls bind(), draws, then calls resolve(), which makes sense only after bind()
 * returned true. All of it needs the GL context to be current.
 */
#include "platform/sdl/render_target.h"

#include "platform/log.h"

namespace eng::gfx {

bool RenderTarget::bind(int w, int h) {
    if (w <= 0 || h <= 0)
        return false;
    if (w != w_ || h != h_) {
        // Comes before the new size is stored, because it zeroes w_ and h_; it also clears
        // failed_.
        shutdown();
        w_ = w;
        h_ = h;
        glGenFramebuffers(1, &fbo_);
        glGenRenderbuffers(1, &color_);
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, color_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        // The stencil bits are there for the scene's outlines, which are masked with them.
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  depth_);
        failed_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE;
        if (failed_)
            LOG_WARN("renderer: no offscreen target of %dx%d; the scene is drawn at full size", w,
                     h);
    }
    if (failed_) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    return true;
}

void RenderTarget::resolve(int w, int h) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // A 640x360 target doubles in both directions on a 1280x720 window. GL allows linear filtering
    // here because only colour is copied.
    glBlitFramebuffer(0, 0, w_, h_, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RenderTarget::shutdown() {
    if (fbo_ != 0)
        glDeleteFramebuffers(1, &fbo_);
    if (color_ != 0)
        glDeleteRenderbuffers(1, &color_);
    if (depth_ != 0)
        glDeleteRenderbuffers(1, &depth_);
    fbo_ = color_ = depth_ = 0;
    // Zero matches no size bind() accepts, so the next bind() builds the target anew.
    w_ = h_ = 0;
    failed_ = false;
}

}  // namespace eng::gfx
