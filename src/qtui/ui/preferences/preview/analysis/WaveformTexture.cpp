/*
 * Picks the shader program that places the points, and on each draw has the base class plot them
 * before the scale is painted. The order matters, since the base draw clears the framebuffer and
 * would wipe out a scale painted earlier.
 */
#include "qtui/ui/preferences/preview/analysis/WaveformTexture.h"

#include "qtui/ui/preferences/preview/analysis/AnalysisChoice.h"
#include "qtui/ui/preferences/preview/textures/ShaderPrograms.h"

namespace {
ShaderProgram waveformProgram(int component)
{
    switch (component) {
    case ComponentRed:
        return ShaderProgram::WaveformRed;
    case ComponentGreen:
        return ShaderProgram::WaveformGreen;
    case ComponentBlue:
        return ShaderProgram::WaveformBlue;
    // Also catches component values without a case, so they still give a plot.
    default:
        return ShaderProgram::WaveformLuma;
    }
}
} // namespace

WaveformTexture::WaveformTexture(AbstractVideoTexture* source, QSize displaySize, int component, int wavescale)
    : SimpleVertexDrawTexture(source, displaySize, shaderProgram(waveformProgram(component))),
      m_scale(wavescale, displaySize)
{
}

void WaveformTexture::draw()
{
    SimpleVertexDrawTexture::draw();
    m_scale.paint();
}

// Takes no component: one program serves all three colours and tells them apart by the vertices'
// alpha.
WaveformRGBTexture::WaveformRGBTexture(AbstractVideoTexture* source, QSize displaySize, int wavescale)
    : ColorVertexDrawTexture(source, displaySize, shaderProgram(ShaderProgram::WaveformParade)),
      m_scale(wavescale, displaySize)
{
}

void WaveformRGBTexture::draw()
{
    ColorVertexDrawTexture::draw();
    m_scale.paint();
}
