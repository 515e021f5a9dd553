/*
 * Fills the GL function pointers declared in gl.h and turns GL's error flags into text.
 * LoadFunctions has to succeed before any GL call, CheckError included, since that reads errors
 * through the loaded glGetError.
 */
#include "engine/render/internal/gl.h"

#include <SDL.h>

#include <cstdio>

namespace engine::gl {

std::string LoadFunctions() {
#ifdef __EMSCRIPTEN__
// The leading :: picks the linked global function; a bare name here would find the pointer itself.
#define ENGINE_GL_TAKE(type, name) name = &::name;
    ENGINE_GL_FUNCTIONS(ENGINE_GL_TAKE)
#undef ENGINE_GL_TAKE
    return {};
#else
// `type` is a type and `name` a variable: neither can be put in parentheses.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define ENGINE_GL_LOAD(type, name)                                                                           \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress(#name));                                             \
    if (!name) {                                                                                             \
        return std::string("render: the OpenGL driver has no ") + #name + ": " + SDL_GetError();             \
    }
    // Runs in list order and returns at the first missing name, leaving the later pointers null.
    ENGINE_GL_FUNCTIONS(ENGINE_GL_LOAD)
#undef ENGINE_GL_LOAD
    // NOLINTEND(bugprone-macro-parentheses)
    return {};
#endif
}

std::string CheckError(const char* what) {
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR) {
        return {};
    }
    // GL may hold several error flags at once; draining them keeps old ones from being blamed on
    // the next call checked.
    while (glGetError() != GL_NO_ERROR) {
    }
    char code[16];
    std::snprintf(code, sizeof code, "0x%04x", error);
    return std::string("GL error ") + code + " after " + what;
}

} // namespace engine::gl
