#include "qtui/ui/preferences/preview/analysis/ScopeTexture.h"

#include "qtui/ui/preferences/preview/analysis/VectorscopeGraticule.h"
#include "qtui/ui/preferences/preview/textures/ShaderPrograms.h"

ScopeTexture::ScopeTexture(AbstractVideoTexture* source, QSize displaySize)
    : SimpleVertexDrawTexture(source, displaySize, shaderProgram(ShaderProgram::Vectorscope))
{
    const std::vector<ColourVertex> graticule = vectorscopeGraticule(displaySize);
    m_graticuleVertices = static_cast<int>(graticule.size());
    fillStaticBuffer(m_graticule, graticule);
}

void ScopeTexture::draw()
{
    SimpleVertexDrawTexture::draw();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    drawColouredLines(m_graticule, m_graticuleVertices);
    glDisable(GL_BLEND);
}
