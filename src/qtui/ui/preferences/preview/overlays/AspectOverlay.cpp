/*
 * Derives the frame and the optional bars from the same activePictureOffsets, so that they agree.
 * All geometry is fixed in the constructor; paint draws the frame through the base class and then
 * the bars.
 */
#include "qtui/ui/preferences/preview/overlays/AspectOverlay.h"

#include "qtui/ui/preferences/preview/overlays/ActivePicture.h"

#include <QPainter>

namespace {

QVector<LinesOverlay::Stroke> frame(double targetAspect, const QPen& pen, QSize displaySize, double displayAspect)
{
    const QPointF offset = activePictureOffsets(targetAspect, displaySize, displayAspect);
    // The - 1 keeps the edge on the display: without an offset, a width of 1600 puts it at 1599.
    const double right = displaySize.width() - 1 - offset.x();
    const double bottom = displaySize.height() - 1 - offset.y();
    return {{pen, outline(offset.x(), offset.y(), right, bottom)}};
}

QVector<QRectF> barRectangles(QPointF offset, QSize displaySize)
{
    const double width = displaySize.width();
    const double height = displaySize.height();
    // At most one offset differs from zero, so there are two bars or none. The outline adds a
    // pixel to each rectangle, hence the - 1: an offset of 100 gives a width of 99, which covers
    // columns 0 to 99.
    if (offset.x() != 0)
        return {QRectF(0, 0, offset.x() - 1, height - 1), QRectF(width - offset.x(), 0, offset.x() - 1, height - 1)};
    if (offset.y() != 0)
        return {QRectF(0, 0, width - 1, offset.y() - 1), QRectF(0, height - offset.y(), width - 1, offset.y() - 1)};
    return {};
}

} // namespace

AspectOverlay::AspectOverlay(double targetAspect, const QPen& pen, bool bars, const QBrush& barBrush,
                             QSize displaySize, double displayAspect)
    : LinesOverlay(displaySize, frame(targetAspect, pen, displaySize, displayAspect)), m_barBrush(barBrush)
{
    if (bars)
        m_bars = barRectangles(activePictureOffsets(targetAspect, displaySize, displayAspect), displaySize);
}

void AspectOverlay::paint(QPainter& painter) const
{
    LinesOverlay::paint(painter);
    if (m_bars.isEmpty())
        return;
    painter.setPen(QPen(m_barBrush, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    // NoBrush is set explicitly, as a brush left in the painter would fill the rectangles.
    painter.setBrush(m_barBrush.color().alpha() == 255 ? m_barBrush : Qt::NoBrush);
    painter.drawRects(m_bars);
}
