#pragma once
// A linked vertex + fragment shader pair (GLSL ES 3.00), deleted with the object.
#include <string>

namespace bd {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // "" when linked, else the compiler's or linker's words, prefixed with `name`.
    std::string build(const std::string& name, const char* vertexSource, const char* fragmentSource);
    void use() const;
    int uniform(const char* name) const;
    unsigned id() const { return program_; }

private:
    unsigned program_ = 0;
};

}  // namespace bd
