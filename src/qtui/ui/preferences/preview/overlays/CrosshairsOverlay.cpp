/*
 * Builds the four arms as a single stroke from the display size and leaves the drawing to
 * LinesOverlay.
 */
#include "qtui/ui/preferences/preview/overlays/CrosshairsOverlay.h"

namespace {

QVector<LinesOverlay::Stroke> crosshairs(double arm, double gap, const QPen& pen, QSize displaySize)
{
    // Dividing by 2.0 keeps the half pixel of an odd size: 1919 gives 959.5.
    const double cx = displaySize.width() / 2.0;
    const double cy = displaySize.height() / 2.0;
    const double far = gap + arm;
    return {{pen,
             {QLineF(cx - gap, cy, cx - far, cy), QLineF(cx + gap, cy, cx + far, cy), QLineF(cx, cy - gap, cx, cy - far),
              QLineF(cx, cy + gap, cx, cy + far)}}};
}

} // namespace

CrosshairsOverlay::CrosshairsOverlay(double arm, double gap, const QPen& pen, QSize displaySize)
    : LinesOverlay(displaySize, crosshairs(arm, gap, pen, displaySize))
{
}
