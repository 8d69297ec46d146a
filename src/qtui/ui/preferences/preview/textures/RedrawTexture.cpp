/*
 * Draws the picture that update left in the framebuffer over the current viewport, through the
 * given program.
 */
#include "qtui/ui/preferences/preview/textures/RedrawTexture.h"

#include "qtui/ui/preferences/preview/textures/FullViewportQuad.h"

#include <QOpenGLFramebufferObject>
#include <QOpenGLShaderProgram>

RedrawTexture::RedrawTexture(AbstractVideoTexture* inner, QSize displaySize, QOpenGLShaderProgram* program)
    : PassThroughTexture(inner, displaySize)
    , m_program(program)
{
}

void RedrawTexture::draw()
{
    if (!m_program)
        return;
    // setUniformValue writes to the bound program, so the bind comes before setUniforms;
    // releaseUniforms waits until the quad is drawn.
    m_program->bind();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, framebuffer().texture());
    m_program->setUniformValue("source", 0);
    setUniforms(*m_program);
    drawViewportQuad(*m_program, kFramebufferTexCoords);
    releaseUniforms(*m_program);
}
