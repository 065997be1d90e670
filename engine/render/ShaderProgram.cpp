/*
 * Turns a pair of shader bodies into a linked GL program, logging the driver's message under the
 * shader's name when a stage or the link fails. A GL context must be current throughout, and Build
 * must have returned true before Use and uniform are of any use.
 */
#include "engine/render/ShaderProgram.h"

#include <epoxy/gl.h>

#include "engine/core/Log.h"
#include "engine/render/GpuResources.h"

namespace engine {
namespace {

constexpr const char* kVersion = "#version 330 core\n";
constexpr const char* kPrecision = "precision mediump float;\n";

GLuint Compile(GLenum stage, const char* name, const char* body, const char* defines) {
    // GLSL wants the version line ahead of other code, and the defines must precede the body for
    // its #ifdef lines to see them. The vertex stage fills its precision slot with an empty
    // string, so the count stays 4.
    const char* parts[] = {kVersion, stage == GL_FRAGMENT_SHADER ? kPrecision : "", defines, body};
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 4, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        Debug::LogError(std::string("Shader ") + name + " does not compile: " + log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    // A lost context takes its objects with it, so there is then nothing to delete.
    if (program_ && gpu::contextAlive()) glDeleteProgram(program_);
}

bool ShaderProgram::Build(const char* name, const char* vertexBody, const char* fragmentBody) {
    return Build(name, vertexBody, fragmentBody, std::string());
}

bool ShaderProgram::Build(const char* name, const char* vertexBody, const char* fragmentBody,
                          const std::string& defines) {
    GLuint vs = Compile(GL_VERTEX_SHADER, name, vertexBody, defines.c_str());
    GLuint fs = Compile(GL_FRAGMENT_SHADER, name, fragmentBody, defines.c_str());
    if (!vs || !fs) return false;
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // Attached shaders are only marked here; GL frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(program_, sizeof log, nullptr, log);
        Debug::LogError(std::string("Shader ") + name + " does not link: " + log);
        return false;
    }
    return true;
}

void ShaderProgram::Use() const {
    glUseProgram(program_);
}
int ShaderProgram::uniform(const char* name) const {
    // Gives -1 for a name the linker dropped as unused, which the glUniform calls silently ignore.
    return glGetUniformLocation(program_, name);
}

}  // namespace engine
