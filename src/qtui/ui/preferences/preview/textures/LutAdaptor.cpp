/*
 * Chooses the shader programs that match the kinds of one or two look-up tables, hands Adaptor the
 * Y'CbCr and RGB variants, and uploads the tables during construction. For a draw, setUniforms
 * connects those textures to the program it is given. Construction makes OpenGL calls, so it needs
 * a current context.
 */
#include "qtui/ui/preferences/preview/textures/LutAdaptor.h"

#include "qtui/ui/preferences/preview/textures/ShaderPrograms.h"

namespace {

using P = ShaderProgram;

// The programs of each table kind: Y'CbCr source, RGB source.
QOpenGLShaderProgram* single(LutKind kind, bool rgb)
{
    if (kind == LutKind::ThreeD)
        return shaderProgram(rgb ? P::Lut3dRgb : P::Lut3dYuv);
    return shaderProgram(rgb ? P::Lut1dRgb : P::Lut1dYuv);
}

QOpenGLShaderProgram* twice(LutKind first, LutKind second, bool rgb)
{
    // By first kind, then second kind (3D before 1D), then source.
    static const P kPrograms[2][2][2] = {
        {{P::Lut3d3dYuv, P::Lut3d3dRgb}, {P::Lut3d1dYuv, P::Lut3d1dRgb}},
        {{P::Lut1d3dYuv, P::Lut1d3dRgb}, {P::Lut1d1dYuv, P::Lut1d1dRgb}},
    };
    // The comparisons and rgb index as 0 or 1: a 1D table followed by a 3D one on an RGB source
    // reads [1][0][1], which is Lut1d3dRgb.
    return shaderProgram(kPrograms[first == LutKind::OneD][second == LutKind::OneD][rgb]);
}

} // namespace

LutAdaptor::LutAdaptor(LutKind kind, int size, const uint16_t* data)
    : Adaptor(single(kind, false), single(kind, true))
    , m_table(kind, size, data)
{
}

void LutAdaptor::setUniforms(QOpenGLShaderProgram& program)
{
    m_table.bind(program, 1, "lut", "scale", "offset");
}

DoubleLutAdaptor::DoubleLutAdaptor(LutKind firstKind, int firstSize, const uint16_t* firstData, LutKind secondKind,
                                   int secondSize, const uint16_t* secondData)
    : Adaptor(twice(firstKind, secondKind, false), twice(firstKind, secondKind, true))
    , m_first(firstKind, firstSize, firstData)
    , m_second(secondKind, secondSize, secondData)
{
}

void DoubleLutAdaptor::setUniforms(QOpenGLShaderProgram& program)
{
    // The program samples both tables in one draw, so each needs a texture unit of its own.
    m_first.bind(program, 1, "lut1", "scale1", "offset1");
    m_second.bind(program, 2, "lut2", "scale2", "offset2");
}
