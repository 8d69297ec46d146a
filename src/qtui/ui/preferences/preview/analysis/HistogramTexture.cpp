/*
 * Draws a level histogram of the picture in two steps. update renders the inner stage into a 256
 * by 256 framebuffer and starts copying its texels to a read-back buffer; draw maps that buffer,
 * counts the levels on the CPU, and paints bars and legend into the framebuffer its caller has
 * bound. So update has to run before draw for the bars to match the current frame.
 */
#include "qtui/ui/preferences/preview/analysis/HistogramTexture.h"

#include "qtui/ui/preferences/preview/analysis/AnalysisChoice.h"
#include "qtui/ui/preferences/preview/analysis/HistogramBars.h"
#include "qtui/ui/preferences/preview/analysis/LegendPainter.h"
#include "qtui/ui/preferences/preview/textures/RedrawTexture.h"
#include "qtui/ui/preferences/preview/textures/ShaderPrograms.h"

#include <QOpenGLFramebufferObject>
#include <QOpenGLShaderProgram>

namespace {
constexpr int kReduction = kHistogramBins;
constexpr int kReductionTexels = kReduction * kReduction;
// Video black and white, 16 and 235 of 255.
constexpr double kBlackMark = 0.0627451;
constexpr double kWhiteMark = 0.92156863;

// Luma gets a grey pass in front, so one channel is enough to count; other components read the
// source's own colours.
AbstractVideoTexture* histogramInput(AbstractVideoTexture* source, QSize displaySize, int component)
{
    if (component != ComponentLuma)
        return source;
    return new RedrawTexture(source, displaySize, shaderProgram(ShaderProgram::Luma));
}
} // namespace

HistogramTexture::HistogramTexture(AbstractVideoTexture* source, QSize displaySize, int component)
    : m_inner(histogramInput(source, displaySize, component)),
      m_legend(displaySize),
      m_displaySize(displaySize),
      m_component(component)
{
    initializeOpenGLFunctions();
    // The framebuffer's texture is made with nearest filtering and clamped to its edges.
    m_reduction = std::make_unique<QOpenGLFramebufferObject>(kReduction, kReduction, GL_TEXTURE_2D);
    m_readBack.setUsagePattern(QOpenGLBuffer::StreamRead);
    m_readBack.create();
    m_readBack.bind();
    m_readBack.allocate(kReductionTexels * 4);
    m_readBack.release();
    m_vertices.setUsagePattern(QOpenGLBuffer::StreamDraw);
    m_vertices.create();
    m_vertices.bind();
    // Sized for the component given here: 512 vertices of 12 bytes are 6144 bytes, and three times
    // that for the stacked graphs. draw relies on this fit when it writes its bars.
    m_vertices.allocate(static_cast<int>(histogramVertexCount(component) * sizeof(ColourVertex)));
    m_vertices.release();
}

HistogramTexture::~HistogramTexture() = default;

void HistogramTexture::load(const std::shared_ptr<TessarayVideoFrameBuffer>& frame, uint32_t frameWidth,
                            uint32_t frameHeight, int32_t pixelFormat, uint32_t skip)
{
    m_inner->load(frame, frameWidth, frameHeight, pixelFormat, skip);
}

void HistogramTexture::update()
{
    m_inner->update();
    glViewport(0, 0, kReduction, kReduction);
    m_reduction->bind();
    m_inner->draw();
    m_readBack.bind();
    // With a pixel pack buffer bound, the null pointer is an offset into it, so the call can
    // return before the texels have arrived.
    glReadPixels(0, 0, kReduction, kReduction, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    m_readBack.release();
    m_reduction->release();
    // The reduction needed a 256 by 256 viewport; the drawing that follows is at display size.
    glViewport(0, 0, m_displaySize.width(), m_displaySize.height());
}

void HistogramTexture::draw()
{
    HistogramCounts counts;
    m_readBack.bind();
    // Mapping waits for the copy to finish. If it fails, the counts stay zero and the bars are
    // flat.
    if (const auto* texels = static_cast<const uint8_t*>(m_readBack.map(QOpenGLBuffer::ReadOnly))) {
        counts = countLevels(texels, kReductionTexels);
        m_readBack.unmap();
    }
    m_readBack.release();
    const std::vector<ColourVertex> bars = histogramBars(counts, m_component);

    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    // Bars sit width / 256 pixels apart; the extra half pixel helps to close gaps between them,
    // giving 2.5 for a width of 512.
    glLineWidth(static_cast<float>(m_displaySize.width()) / kHistogramBins + 0.5f);
    QOpenGLShaderProgram& program = *shaderProgram(ShaderProgram::FlatColour);
    program.bind();
    m_vertices.bind();
    m_vertices.write(0, bars.data(), static_cast<int>(bars.size() * sizeof(ColourVertex)));
    enableColourVertexAttributes(program);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(bars.size()));
    disableColourVertexAttributes(program);
    m_vertices.release();
    program.release();
    glLineWidth(1.0f);

    paintLegend();
}

void HistogramTexture::paintLegend()
{
    const int width = m_displaySize.width();
    const int height = m_displaySize.height();
    const double black = width * kBlackMark;
    const double white = width * kWhiteMark;
    LegendPainter painter(&m_legend);
    painter.drawLine(QLineF(black, 0, black, height));
    painter.drawLine(QLineF(white, 0, white, height));
    const int bottom = height - 1;
    painter.drawLabel(0, bottom, Qt::AlignLeft | Qt::AlignVCenter, "0");
    painter.drawLabel(static_cast<int>(black), bottom, Qt::AlignLeft | Qt::AlignVCenter, "16");
    // Moved left by the label's width so that the right-aligned text ends at the white line.
    painter.drawLabel(static_cast<int>(white) - LegendPainter::kLabelWidth, bottom, Qt::AlignRight | Qt::AlignVCenter, "235");
    painter.drawLabel(width - LegendPainter::kLabelWidth, bottom, Qt::AlignRight | Qt::AlignVCenter, "255");
}
