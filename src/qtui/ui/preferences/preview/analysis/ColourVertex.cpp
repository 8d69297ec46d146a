#include "qtui/ui/preferences/preview/analysis/ColourVertex.h"

#include "qtui/ui/preferences/preview/textures/ShaderPrograms.h"

#include <QOpenGLBuffer>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>

#include <cstddef>

void enableColourVertexAttributes(QOpenGLShaderProgram& program)
{
    program.enableAttributeArray("vertex");
    program.enableAttributeArray("color");
    program.setAttributeBuffer("vertex", GL_FLOAT, offsetof(ColourVertex, x), 2, sizeof(ColourVertex));
    // Bytes are normalised to 0-1 by QOpenGLShaderProgram for GL_UNSIGNED_BYTE attributes.
    program.setAttributeBuffer("color", GL_UNSIGNED_BYTE, offsetof(ColourVertex, r), 4, sizeof(ColourVertex));
}

void disableColourVertexAttributes(QOpenGLShaderProgram& program)
{
    program.disableAttributeArray("vertex");
    program.disableAttributeArray("color");
}

void drawColouredLines(QOpenGLBuffer& vertices, int count)
{
    QOpenGLShaderProgram* program = shaderProgram(ShaderProgram::FlatColour);
    if (!program)
        return; // it does not link
    program->bind();
    vertices.bind();
    enableColourVertexAttributes(*program);
    QOpenGLContext::currentContext()->functions()->glDrawArrays(GL_LINES, 0, count);
    disableColourVertexAttributes(*program);
    vertices.release();
    program->release();
}
