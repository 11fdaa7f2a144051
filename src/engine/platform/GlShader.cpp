/*
 * Turns a vertex and a fragment source into a linked GL program, checking each stage and then the
 * link; a failed step writes the driver's message to the log and yields 0. A GL context must be
 * current on the calling thread.
 */
#include "engine/platform/GlShader.h"

#include <epoxy/gl.h>

#include <string>

#include "engine/core/Log.h"

namespace engine::platform {
namespace {

GLuint Compile(GLenum type, const char* source, const char* what) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        // The log is read before the shader is deleted, since the text belongs to that object.
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        Log::Error(std::string(what) + " shader does not compile: " + log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

unsigned BuildShaderProgram(const char* vertexSource, const char* fragmentSource, const char* what) {
    // Both stages are compiled before either is tested, so one run logs the errors of both.
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, what);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, what);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting an attached shader only flags it; GL frees it together with the program, so this
    // covers a good and a failed link alike.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        Log::Error(std::string(what) + " shader program does not link: " + log);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

}  // namespace engine::platform
