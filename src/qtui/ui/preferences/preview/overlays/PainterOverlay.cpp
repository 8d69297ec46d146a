/*
 * Gives overlays their painter and draws prepared line groups with it; subclasses work out their
 * strokes once, in their constructors, and paint only replays them.
 */
#include "qtui/ui/preferences/preview/overlays/PainterOverlay.h"

#include <QOpenGLPaintDevice>
#include <QPainter>

PainterOverlay::PainterOverlay(QSize displaySize) : m_displaySize(displaySize) {}

// Defined here because the unique_ptr needs the complete QOpenGLPaintDevice type, which the header
// only forward-declares.
PainterOverlay::~PainterOverlay() = default;

void PainterOverlay::draw()
{
    if (!m_device)
        m_device = std::make_unique<QOpenGLPaintDevice>(m_displaySize);
    QPainter painter(m_device.get());
    painter.translate(1, 0);
    painter.beginNativePainting();
    paint(painter);
    painter.endNativePainting();
}

QPen overlayPen(const QColor& color) { return QPen(QBrush(color), 1); }

LinesOverlay::LinesOverlay(QSize displaySize, QVector<Stroke> strokes)
    : PainterOverlay(displaySize), m_strokes(std::move(strokes))
{
}

void LinesOverlay::paint(QPainter& painter) const
{
    // Groups are painted in list order, so where strokes cross, the later group lies on top.
    for (const Stroke& stroke : m_strokes) {
        painter.setPen(stroke.pen);
        painter.drawLines(stroke.lines);
    }
}

QVector<QLineF> outline(double x1, double y1, double x2, double y2)
{
    return {QLineF(x1, y1, x1, y2), QLineF(x1, y2, x2, y2), QLineF(x2, y2, x2, y1), QLineF(x2, y1, x1, y1)};
}
