// GL state with redundant changes skipped and the real ones counted, so a frame's cost in
// draw calls and state changes can be read back (RenderStats).
#pragma once

#include <epoxy/gl.h>  // Required for: GL types and entry points

#include <cstddef>
#include <string_view>

namespace eng::gfx {

class GlState {
  public:
    void reset();  // forget the cached state (after a context change)
    void beginFrame() {
        drawCalls = 0;
        stateChanges = 0;
    }

    void useProgram(GLuint p);
    void bindVertexArray(GLuint v);
    void bindTexture(GLenum unit, GLenum target, GLuint t);
    // After code outside this class bound textures (uploads), the cached bindings are unknown.
    void forgetTextures();
    void setBlend(bool on);
    void setDepthTest(bool on);
    void setDepthWrite(bool on);

    void drawArrays(GLenum mode, GLint first, GLsizei count) {
        ++drawCalls;
        glDrawArrays(mode, first, count);
    }
    void drawArraysInstanced(GLenum mode, GLint first, GLsizei count, GLsizei instances) {
        ++drawCalls;
        glDrawArraysInstanced(mode, first, count, instances);
    }

    // Indexed (32-bit indices from `firstIndex` on), counting vertices from `baseVertex`.
    void drawElementsInstanced(GLenum mode, GLsizei count, GLint firstIndex, GLint baseVertex,
                               GLsizei instances) {
        ++drawCalls;
        glDrawElementsInstancedBaseVertex(
            mode, count, GL_UNSIGNED_INT,
            reinterpret_cast<const void*>(static_cast<std::size_t>(firstIndex) * sizeof(GLuint)),
            instances, baseVertex);
    }

    int drawCalls = 0;
    int stateChanges = 0;

  private:
    static constexpr int kUnits = 4;
    GLuint program_ = 0;
    GLuint vao_ = 0;
    GLuint textures_[kUnits] = {};
    GLenum activeUnit_ = GL_TEXTURE0;
    int blend_ = -1;
    int depthTest_ = -1;
    int depthWrite_ = -1;
};

// Compiles and links; logs the driver's message and returns 0 on failure.
GLuint buildProgram(std::string_view name, const char* vertexSource, const char* fragmentSource);

}  // namespace eng::gfx
