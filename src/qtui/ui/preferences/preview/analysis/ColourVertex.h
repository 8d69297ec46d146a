#pragma once
// The vertex of the coloured geometry the analysis displays draw (histogram bars, graticules):
// a position in clip space and a colour of four bytes, 12 bytes in all.

#include <cstdint>

class QOpenGLShaderProgram;

struct ColourVertex {
    float x = 0;
    float y = 0;
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;
};
static_assert(sizeof(ColourVertex) == 12);

// Points the bound program's "vertex" (two floats) and "color" (four normalised bytes) at the
// vertex buffer bound now, which holds ColourVertex records.
void enableColourVertexAttributes(QOpenGLShaderProgram& program);
void disableColourVertexAttributes(QOpenGLShaderProgram& program);
