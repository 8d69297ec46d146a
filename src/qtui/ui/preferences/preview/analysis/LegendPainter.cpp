/*
 * Sets the font, opaque text background and pen in the constructor, so a caller changes only the
 * line opacity; the pen that setLineAlpha replaces also colours the labels.
 */
#include "qtui/ui/preferences/preview/analysis/LegendPainter.h"

#include <QFont>
#include <QPen>

namespace {
constexpr int kFontPoints = 12;
} // namespace

LegendPainter::LegendPainter(QPaintDevice* device) : QPainter(device)
{
    translate(1, 0);
    setFont(QFont("Arial", kFontPoints, QFont::DemiBold));
    setBackgroundMode(Qt::OpaqueMode);
    setBackground(QBrush(Qt::black));
    setLineAlpha(1.0);
}

void LegendPainter::setLineAlpha(double alpha)
{
    QColor red(255, 0, 0);
    red.setAlphaF(alpha);
    setPen(QPen(red, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
}

void LegendPainter::drawLabel(int left, int bottom, Qt::Alignment alignment, const QString& text)
{
    // The + 1 makes `bottom` the box's last row: a bottom of 99 gives rows 80 to 99.
    drawText(QRect(left, bottom - kLabelHeight + 1, kLabelWidth, kLabelHeight), alignment, text);
}
