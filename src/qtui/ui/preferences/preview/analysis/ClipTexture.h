#pragma once
// The picture with its clipped highlights and crushed shadows tinted: pixels whose luma lies
// above the highlight cutoff take the highlight colour, those below the shadow cutoff the shadow
// colour, each mixed in by its colour's alpha.

#include "qtui/ui/preferences/preview/textures/RedrawTexture.h"

#include <QColor>

class ClipTexture final : public RedrawTexture {
public:
    // Takes ownership of the source. The cutoff is the highlight's luma in percent, taken as a
    // byte as the channel's setting holds it; the shadows are cut at 2%.
    ClipTexture(AbstractVideoTexture* source, QSize displaySize, int cutoffPercent, QColor highlight,
                QColor shadow);

protected:
    void setUniforms(QOpenGLShaderProgram& program) override;

private:
    QColor m_highlight;
    QColor m_shadow;
    float m_highlightCutoff;
};
