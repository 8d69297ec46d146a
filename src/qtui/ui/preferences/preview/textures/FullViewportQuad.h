#pragma once
// The geometry every full-viewport draw of the preview uses: the viewport's four corners as a
// triangle strip.

class QOpenGLShaderProgram;

// Texture coordinates of the strip's four vertices.
using QuadTexCoords = float[8];

// A framebuffer's texture shown upright (its rows are already bottom-up).
extern const QuadTexCoords kFramebufferTexCoords;

// Binds the program's "vertex" attribute to the quad and "texVertex" to `texCoords`, draws the
// strip and disables both arrays again. The program must be bound.
void drawViewportQuad(QOpenGLShaderProgram& program, const QuadTexCoords& texCoords);
