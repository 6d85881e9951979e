/*
 * Remembers the GL bindings and switches last set through it and calls the driver only when a
 * value differs, counting each such change. This holds only while other code leaves that state
 * alone: textures bound elsewhere call for forgetTextures(), a new context for reset().
 * buildProgram() keeps no state and hands its caller a program to own.
 */
#include "platform/sdl/gl_state.h"

#include <string>

#include "platform/log.h"

namespace eng::gfx {

// Bindings return to 0, as in a fresh context; the switches return to -1, which equals neither 0
// nor 1, so their next setter reaches GL.
void GlState::reset() {
    *this = GlState{};
}

void GlState::useProgram(GLuint p) {
    if (p == program_)
        return;
    program_ = p;
    ++stateChanges;
    glUseProgram(p);
}

void GlState::bindVertexArray(GLuint v) {
    if (v == vao_)
        return;
    vao_ = v;
    ++stateChanges;
    glBindVertexArray(v);
}

void GlState::bindTexture(GLenum unit, GLenum target, GLuint t) {
    // Unit names are consecutive, so GL_TEXTURE1 gives index 1; a unit outside 0 to 3 binds
    // nothing.
    int i = static_cast<int>(unit - GL_TEXTURE0);
    if (i < 0 || i >= kUnits)
        return;
    if (textures_[i] == t)
        return;
    textures_[i] = t;
    ++stateChanges;
    // glBindTexture acts on the active unit, so the unit is switched first.
    if (activeUnit_ != unit) {
        activeUnit_ = unit;
        glActiveTexture(unit);
    }
    glBindTexture(target, t);
}

void GlState::forgetTextures() {
    for (GLuint& t : textures_) t = ~0u;
    // No unit is named 0, so the next bind that goes through selects its unit again.
    activeUnit_ = 0;
}

void GlState::setBlend(bool on) {
    if (blend_ == int(on))
        return;
    blend_ = int(on);
    ++stateChanges;
    if (on) {
        glEnable(GL_BLEND);
    } else {
        glDisable(GL_BLEND);
    }
}

void GlState::setDepthTest(bool on) {
    if (depthTest_ == int(on))
        return;
    depthTest_ = int(on);
    ++stateChanges;
    if (on) {
        glEnable(GL_DEPTH_TEST);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
}

void GlState::setDepthWrite(bool on) {
    if (depthWrite_ == int(on))
        return;
    depthWrite_ = int(on);
    ++stateChanges;
    glDepthMask(on ? GL_TRUE : GL_FALSE);
}

namespace {

GLuint compile(std::string_view name, GLenum kind, const char* src) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        LOG_ERROR("shader %.*s (%s) does not compile: %s", int(name.size()), name.data(),
                  kind == GL_VERTEX_SHADER ? "vertex" : "fragment", log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GLuint buildProgram(std::string_view name, const char* vs, const char* fs) {
    // Both stages compile before either is checked, so one run logs the errors of both.
    GLuint v = compile(name, GL_VERTEX_SHADER, vs);
    GLuint f = compile(name, GL_FRAGMENT_SHADER, fs);
    if (v == 0 || f == 0) {
        if (v != 0)
            glDeleteShader(v);
        if (f != 0)
            glDeleteShader(f);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Still attached, the shaders are only flagged here; GL frees them along with the program.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        LOG_ERROR("shader %.*s does not link: %s", int(name.size()), name.data(), log);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace eng::gfx
