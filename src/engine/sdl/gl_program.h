#pragma once
#include <string>

#include <epoxy/gl.h>

namespace engine::sdl {

// One linked GL shader program, built from GLSL 3.30 core sources that keep to what GLES 3.0
// also has. A source that does not compile or link throws std::runtime_error with the driver's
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

// The version line every shader of ours starts with.
inline constexpr const char* GLSL_VERSION = "#version 330 core\n";

}  // namespace engine::sdl
