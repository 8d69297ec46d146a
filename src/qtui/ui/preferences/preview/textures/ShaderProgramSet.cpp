#include "qtui/ui/preferences/preview/textures/ShaderProgramSet.h"

#include "base/TessarayDbg.h"

#include <QOpenGLShaderProgram>

struct ShaderProgramSet::Holder {
    std::unique_ptr<QOpenGLShaderProgram> program;
    // Tells a program that failed from one not yet asked for, since both have a null pointer.
    bool tried = false;
};

// The holders are sized from m_sources, which is declared before them, because the parameter has
// already been moved from.
ShaderProgramSet::ShaderProgramSet(std::vector<ShaderSource> sources)
    : m_sources(std::move(sources))
    , m_holders(m_sources.size())
{
}

ShaderProgramSet::~ShaderProgramSet() = default;

QOpenGLShaderProgram* ShaderProgramSet::program(ShaderProgram id)
{
    if (QOpenGLShaderProgram* program = linked(id))
        return program;
    const ShaderProgram standIn = m_sources[size_t(id)].standIn;
    return standIn == id ? nullptr : linked(standIn);
}

QOpenGLShaderProgram* ShaderProgramSet::linked(ShaderProgram id)
{
    Holder& holder = m_holders[size_t(id)];
    if (!holder.tried) {
        holder.tried = true;
        const ShaderSource& source = m_sources[size_t(id)];
        auto program = std::make_unique<QOpenGLShaderProgram>();
        if (program->addShaderFromSourceCode(QOpenGLShader::Vertex, source.vertex.c_str())
            && program->addShaderFromSourceCode(QOpenGLShader::Fragment, source.fragment.c_str()) && program->link())
            holder.program = std::move(program);
        else
            TSY_LOG("Shader program %s cannot be used: %s", source.name, qPrintable(program->log()));
    }
    return holder.program.get();
}
