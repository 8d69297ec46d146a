/*
 * Draws one textured rectangle over the whole viewport for the stages and adaptors; the caller
 * binds the program and textures beforehand.
 */
#include "qtui/ui/preferences/preview/textures/FullViewportQuad.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>

// A framebuffer's first row is its bottom line, so t = 0 belongs to the bottom corners here,
// opposite to an upload.
const QuadTexCoords kFramebufferTexCoords = {0, 0, 0, 1, 1, 0, 1, 1};

void drawViewportQuad(QOpenGLShaderProgram& program, const QuadTexCoords& texCoords)
{
    // The strip's four corners form two triangles that share the diagonal from top left to bottom
    // right.
    static const float kCorners[8] = {-1, -1, -1, 1, 1, -1, 1, 1};
    QOpenGLFunctions* gl = QOpenGLContext::currentContext()->functions();
    // The arrays are the client's memory, not a buffer the scene graph left bound.
    gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
    program.enableAttributeArray("vertex");
    program.setAttributeArray("vertex", kCorners, 2);
    program.enableAttributeArray("texVertex");
    program.setAttributeArray("texVertex", texCoords, 2);
    gl->glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    // Arrays left enabled could make a later draw read through these client pointers.
    program.disableAttributeArray("texVertex");
    program.disableAttributeArray("vertex");
}
