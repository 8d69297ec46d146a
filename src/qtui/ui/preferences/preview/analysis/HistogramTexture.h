#pragma once
// The histogram of the picture's levels: the picture reduced on the GPU to 256 x 256 texels,
// read back and counted per level, drawn as one line per level with the 16 and 235 marks.

#include "qtui/ui/preferences/preview/textures/AbstractVideoTexture.h"

#include <QOpenGLBuffer>
#include <QOpenGLFunctions>
#include <QOpenGLPaintDevice>
#include <QSize>

class QOpenGLFramebufferObject;

class HistogramTexture final : public AbstractVideoTexture, protected QOpenGLFunctions {
public:
    // Takes ownership of the source. The component: 1 luma, 2 red, 3 green, 4 blue, 5 the three
    // stacked; any other shows the red levels in white.
    HistogramTexture(AbstractVideoTexture* source, QSize displaySize, int component);
    ~HistogramTexture() override;
    HistogramTexture(const HistogramTexture&) = delete;
    HistogramTexture& operator=(const HistogramTexture&) = delete;

    void load(const std::shared_ptr<TessarayVideoFrameBuffer>& frame, uint32_t frameWidth, uint32_t frameHeight,
              int32_t pixelFormat, uint32_t skip) override;
    // Reduces the picture into the 256 x 256 framebuffer and starts its read-back.
    void update() override;
    // Counts the read-back levels (waiting for the GPU) and draws the bars and the legend.
    void draw() override;

private:
    void paintLegend();

    std::unique_ptr<AbstractVideoTexture> m_inner;
    std::unique_ptr<QOpenGLFramebufferObject> m_reduction;
    QOpenGLBuffer m_readBack{QOpenGLBuffer::PixelPackBuffer};
    QOpenGLBuffer m_vertices{QOpenGLBuffer::VertexBuffer};
    QOpenGLPaintDevice m_legend;
    QSize m_displaySize;
    int m_component;
};
