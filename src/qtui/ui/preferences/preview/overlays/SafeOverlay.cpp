/*
 * Works out the strokes of the safe area while the overlay is constructed. The offsets of the
 * active picture within the display are moved inwards by the percentages, and the resulting
 * rectangle becomes either a box or eight short corner strokes.
 */
#include "qtui/ui/preferences/preview/overlays/SafeOverlay.h"

#include "qtui/ui/preferences/preview/overlays/ActivePicture.h"

#include <algorithm>

namespace {

// From each corner one stroke along each side, a sixteenth of the shorter side long.
QVector<QLineF> cornerMarks(double x1, double y1, double x2, double y2)
{
    // The shorter side sets the length for both directions, so horizontal and vertical marks are
    // equally long.
    const double e = std::min(x2 - x1, y2 - y1) / 16;
    return {QLineF(x1, y1, x1 + e, y1), QLineF(x1, y1, x1, y1 + e), QLineF(x2, y1, x2 - e, y1),
            QLineF(x2, y1, x2, y1 + e), QLineF(x1, y2, x1 + e, y2), QLineF(x1, y2, x1, y2 - e),
            QLineF(x2, y2, x2 - e, y2), QLineF(x2, y2, x2, y2 - e)};
}

QVector<LinesOverlay::Stroke> safeArea(double widthPercent, double heightPercent, const QPen& pen,
                                       double targetAspect, QSize displaySize, double displayAspect,
                                       bool marks)
{
    const double width = displaySize.width();
    const double height = displaySize.height();
    const QPointF picture = activePictureOffsets(targetAspect, displaySize, displayAspect);
    // (100 - p) / 100 rather than 1 - p / 100, which would put a 90% area's edges a rounding
    // error short of their pixel.
    const double ox = picture.x() + (100 - widthPercent) / 100 * (width / 2 - picture.x());
    // At 100 percent the edge is the picture's own, at 0 percent the display's centre line. With a
    // height of 1080, a picture offset of 140 and 90 percent, oy is 140 + 0.1 x (540 - 140) = 180.
    const double oy = picture.y() + (100 - heightPercent) / 100 * (height / 2 - picture.y());
    // The last pixel column is width - 1, so the far edges mirror the near ones: at a width of
    // 1920 an ox of 96 gives x2 = 1823.
    const double x2 = width - 1 - ox;
    const double y2 = height - 1 - oy;
    return {{pen, marks ? cornerMarks(ox, oy, x2, y2) : outline(ox, oy, x2, y2)}};
}

} // namespace

SafeOverlay::SafeOverlay(double widthPercent, double heightPercent, const QPen& pen, double targetAspect,
                         QSize displaySize, double displayAspect, bool cornerMarks)
    : LinesOverlay(displaySize,
                   safeArea(widthPercent, heightPercent, pen, targetAspect, displaySize, displayAspect, cornerMarks))
{
}
