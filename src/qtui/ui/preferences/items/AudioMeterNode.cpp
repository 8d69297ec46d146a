#include "qtui/ui/preferences/items/AudioMeterNode.h"

#include <QtGlobal>

#include <cmath>

namespace {

constexpr int kVerticesPerSegment = 6;
constexpr double kUnlit = 0.2;
constexpr double kUnlitAlpha = 0.8;
// The bar's scale is linear in decibels, from -60 dBFS at its foot to full scale at its top.
constexpr double kRangeDb = 60.0;

// A colour component held with 16-bit precision, as its high byte.
uchar colourByte(double component) { return static_cast<uchar>(qRound(qBound(0.0, component, 1.0) * 65535.0) >> 8); }

// How many segments of `count` a linear amplitude reaches; minus infinity for silence.
double levelInSegments(float amplitude, unsigned count)
{
    const double level = 20.0 * std::log10(std::fabs(amplitude)) + kRangeDb;
    return count == 60 ? level : level * count / kRangeDb;
}

} // namespace

AudioMeterNode::AudioMeterNode(double spacing, double width, double segmentHeight, unsigned count)
    : m_geometry(QSGGeometry::defaultAttributes_ColoredPoint2D(), static_cast<int>(count) * kVerticesPerSegment)
    , m_spacing(spacing)
    , m_width(width)
    , m_segmentHeight(segmentHeight)
    , m_count(count)
{
    m_geometry.setDrawingMode(QSGGeometry::DrawTriangles);
    setGeometry(&m_geometry);
    setMaterial(&m_material);

    const uchar unlit = colourByte(kUnlit);
    const uchar alpha = colourByte(kUnlitAlpha);
    const auto right = static_cast<float>(width);
    QSGGeometry::ColoredPoint2D* vertex = m_geometry.vertexDataAsColoredPoint2D();
    float top = 0.0f;
    for (unsigned i = 0; i < count; ++i) {
        const auto bottom = static_cast<float>(top + segmentHeight);
        const float corners[kVerticesPerSegment][2] = {{0, top}, {right, top}, {0, bottom}, {right, top}, {0, bottom}, {right, bottom}};
        for (const auto& corner : corners)
            (vertex++)->set(corner[0], corner[1], unlit, unlit, unlit, alpha);
        top = static_cast<float>(top + segmentHeight + spacing);
    }
}

bool AudioMeterNode::fits(unsigned count, double spacing, double width, double height) const
{
    // The height is compared to the nearest rounding: the segment height it was built from is a
    // quotient, and exact equality would rebuild the node on every paint for most heights.
    return count == m_count && spacing == m_spacing && width == m_width && qFuzzyCompare(height, totalHeight());
}

void AudioMeterNode::setLevels(float peak, float rms, float heldPeak)
{
    m_peak = peak;
    m_rms = rms;
    m_heldPeak = heldPeak;
    recolour();
}

void AudioMeterNode::recolour()
{
    const double peak = levelInSegments(m_peak, m_count);
    const double rms = levelInSegments(m_rms, m_count);
    const double held = levelInSegments(m_heldPeak, m_count);
    // Green up to four fifths of the bar (-12 dBFS with 60 segments), yellow above, orange in
    // its top tenth (-6 dBFS).
    const unsigned yellowFrom = 4 * m_count / 5;
    const unsigned orangeFrom = 9 * m_count / 10;
    QSGGeometry::ColoredPoint2D* vertex = m_geometry.vertexDataAsColoredPoint2D();
    for (unsigned i = 0; i < m_count; ++i) {
        // Counted from the foot of the bar, from 1.
        const unsigned h = m_count - i;
        double red = kUnlit;
        double green = kUnlit;
        bool lit = true;
        // A held peak at a whole level marks the two segments it lies between.
        if (held >= h && held <= h + 1)
            green = 1.0;
        else if (rms >= h)
            green = 0.9;
        else if (peak >= h)
            green = 0.5;
        else
            lit = false;
        if (lit && h >= yellowFrom)
            red = green;
        if (lit && h >= orangeFrom)
            green -= red * 0.5;
        for (int v = 0; v < kVerticesPerSegment; ++v, ++vertex) {
            vertex->r = colourByte(red);
            vertex->g = colourByte(green);
        }
    }
    markDirty(QSGNode::DirtyGeometry);
}
