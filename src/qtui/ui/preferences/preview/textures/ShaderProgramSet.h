#pragma once
// The holders behind shaderProgram (ShaderPrograms.h): one program per source pair, linked the
// first time it is asked for and never again. A pair that fails to compile or link is logged once
// and answered with its stand-in, the plain program of its kind.

#include "qtui/ui/preferences/preview/textures/ShaderPrograms.h"

#include <memory>
#include <string>
#include <vector>

class QOpenGLShaderProgram;

struct ShaderSource {
    ShaderProgram id;
    const char* name;       // for the log
    std::string vertex;
    std::string fragment;
    ShaderProgram standIn;  // the plain program of its kind; its own id for a plain program
};

// The sources of every program, in the order of the ShaderProgram ids.
const std::vector<ShaderSource>& shaderSources();

class ShaderProgramSet {
public:
    // `sources` is indexed by the ShaderProgram ids.
    explicit ShaderProgramSet(std::vector<ShaderSource> sources);
    ~ShaderProgramSet();
    ShaderProgramSet(const ShaderProgramSet&) = delete;
    ShaderProgramSet& operator=(const ShaderProgramSet&) = delete;

    // The linked program or its stand-in; null only when the stand-in does not link either.
    QOpenGLShaderProgram* program(ShaderProgram id);

private:
    struct Holder;
    QOpenGLShaderProgram* linked(ShaderProgram id);

    std::vector<ShaderSource> m_sources;
    std::vector<Holder> m_holders;
};
