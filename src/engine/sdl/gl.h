#pragma once

// The GL the renderer calls: GLES 3.0's functions, which desktop GL 3.3 has too. In the browser
// they come from WebGL 2 through Emscripten's GLES 3 header; on the desktop libepoxy loads them.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine::sdl {

// The context a window asks for.
struct GlContextRequest {
    bool es;           // an OpenGL ES context rather than a desktop core profile
    int major, minor;  // the version
    const char* name;  // for messages
};

#ifdef __EMSCRIPTEN__
inline constexpr GlContextRequest GL_CONTEXT{true, 3, 0, "OpenGL ES 3.0"};  // WebGL 2
#else
inline constexpr GlContextRequest GL_CONTEXT{false, 3, 3, "OpenGL 3.3 core"};
#endif

}  // namespace engine::sdl
