/*
 * Feeds the highlight and shadow colours and their cutoffs to the clip shader, whose redraw pass
 * the base class supplies.
 */
#include "qtui/ui/preferences/preview/analysis/ClipTexture.h"

#include "qtui/ui/preferences/preview/textures/ShaderPrograms.h"

#include <QOpenGLShaderProgram>

#include <cstdint>

namespace {
constexpr float kShadowCutoff = 0.02f;
} // namespace

// The percentage is narrowed to a byte before the division: 90 gives a cutoff of 0.9, and 256
// wraps to 0.
ClipTexture::ClipTexture(AbstractVideoTexture* source, QSize displaySize, int cutoffPercent, QColor highlight,
                         QColor shadow)
    : RedrawTexture(source, displaySize, shaderProgram(ShaderProgram::ClipHighlight)),
      m_highlight(highlight),
      m_shadow(shadow),
      m_highlightCutoff(static_cast<float>(static_cast<uint8_t>(cutoffPercent)) / 100.0f)
{
}

void ClipTexture::setUniforms(QOpenGLShaderProgram& program)
{
    program.setUniformValue("highlightColor", m_highlight);
    program.setUniformValue("highlightCutoff", m_highlightCutoff);
    program.setUniformValue("shadowColor", m_shadow);
    program.setUniformValue("shadowCutoff", kShadowCutoff);
}
