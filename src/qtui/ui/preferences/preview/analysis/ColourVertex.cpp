/*
 * Describes the layout of ColourVertex records to a shader program, and switches its two attribute
 * arrays on and off around a draw.
 */
#include "qtui/ui/preferences/preview/analysis/ColourVertex.h"

#include <QOpenGLShaderProgram>

#include <cstddef>

void enableColourVertexAttributes(QOpenGLShaderProgram& program)
{
    program.enableAttributeArray("vertex");
    program.enableAttributeArray("color");
    // Offsets count from the start of the bound buffer: position at 0, colour at 8, stride 12.
    program.setAttributeBuffer("vertex", GL_FLOAT, offsetof(ColourVertex, x), 2, sizeof(ColourVertex));
    // Bytes are normalised to 0-1 by QOpenGLShaderProgram for GL_UNSIGNED_BYTE attributes.
    program.setAttributeBuffer("color", GL_UNSIGNED_BYTE, offsetof(ColourVertex, r), 4, sizeof(ColourVertex));
}

void disableColourVertexAttributes(QOpenGLShaderProgram& program)
{
    program.disableAttributeArray("vertex");
    program.disableAttributeArray("color");
}
