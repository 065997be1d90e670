#pragma once
// A compiled GL program. Sources are written in the common subset of GLSL 3.30
// and GLSL ES 3.00; the version line is added here, so a GLES build only
// changes that line.
#include <string>

namespace engine {

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // False with a logged error when a stage does not compile or link.
    bool Build(const char* name, const char* vertexBody, const char* fragmentBody);
    // The same with preprocessor lines (e.g. "#define LIT\n") ahead of both stages.
    bool Build(const char* name, const char* vertexBody, const char* fragmentBody,
               const std::string& defines);
    void Use() const;
    int uniform(const char* name) const;
    unsigned id() const { return program_; }

private:
    unsigned program_ = 0;
};

}  // namespace engine
