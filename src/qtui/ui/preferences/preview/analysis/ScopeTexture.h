#pragma once
// The vectorscope: every pixel of the picture plotted at its chroma (Cb to the right, Cr up),
// in its own hue, under the graticule with the colour bars' targets.

#include "qtui/ui/preferences/preview/analysis/VertexDrawTexture.h"

class ScopeTexture final : public SimpleVertexDrawTexture {
public:
    // Takes ownership of the source.
    ScopeTexture(AbstractVideoTexture* source, QSize displaySize);

    void draw() override;

private:
    QOpenGLBuffer m_graticule{QOpenGLBuffer::VertexBuffer};
    int m_graticuleVertices = 0;
};
