#pragma once
#include <string>

#include "engine/sdl/gl.h"

namespace engine::sdl {

// One linked GL shader program, built from sources that are valid GLSL 3.30 core and GLSL ES 3.00
// alike (they declare the precisions ES needs; desktop GL ignores them) and start after the version
// line, which the program gives for the current context. A source that does not compile or link throws std::runtime_error with the driver's
// message. Needs a current GL context for its whole life.
class GlProgram {
public:
    GlProgram(const std::string& name, const char* vertexSource, const char* fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    GLuint Id() const { return program_; }
    void Use() const { glUseProgram(program_); }
    // -1 for a uniform the program does not use (setting it is then a no-op in GL).
    GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

private:
    GLuint program_ = 0;
};

// The version line every shader of ours starts with on the current context: GLSL ES 3.00 on an
// OpenGL ES context (WebGL 2 in the browser), GLSL 3.30 core on desktop GL.
const char* GlslVersionLine();

}  // namespace engine::sdl
