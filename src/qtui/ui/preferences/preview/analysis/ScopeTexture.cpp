/*
 * Uploads the graticule's lines once for the display size, then on each draw plots the picture's
 * points and blends the lines over them. The constructor creates a buffer, so the OpenGL context
 * has to be current there.
 */
#include "qtui/ui/preferences/preview/analysis/ScopeTexture.h"

#include "qtui/ui/preferences/preview/analysis/VectorscopeGraticule.h"
#include "qtui/ui/preferences/preview/textures/ShaderPrograms.h"

#include <QOpenGLShaderProgram>

ScopeTexture::ScopeTexture(AbstractVideoTexture* source, QSize displaySize)
    : SimpleVertexDrawTexture(source, displaySize, shaderProgram(ShaderProgram::Vectorscope))
{
    const std::vector<ColourVertex> graticule = vectorscopeGraticule(displaySize);
    m_graticuleVertices = static_cast<int>(graticule.size());
    m_graticule.setUsagePattern(QOpenGLBuffer::StaticDraw);
    m_graticule.create();
    m_graticule.bind();
    m_graticule.allocate(graticule.data(), static_cast<int>(graticule.size() * sizeof(ColourVertex)));
    m_graticule.release();
}

void ScopeTexture::draw()
{
    // The base draw clears the framebuffer, so it has to come before the graticule.
    SimpleVertexDrawTexture::draw();
    QOpenGLShaderProgram& program = *shaderProgram(ShaderProgram::FlatColour);
    program.bind();
    // The base draw leaves blending off; without it the translucent ticks and axes would come out
    // at full strength.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    m_graticule.bind();
    enableColourVertexAttributes(program);
    glDrawArrays(GL_LINES, 0, m_graticuleVertices);
    disableColourVertexAttributes(program);
    m_graticule.release();
    glDisable(GL_BLEND);
    program.release();
}
