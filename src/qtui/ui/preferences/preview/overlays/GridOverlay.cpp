/*
 * Computes the grid as two strokes, verticals and horizontals, so that each direction can have its
 * own pen, and the crosshair as one stroke of four arms. Both constructors pass the finished lines
 * to LinesOverlay.
 */
#include "qtui/ui/preferences/preview/overlays/GridOverlay.h"

namespace {

QVector<LinesOverlay::Stroke> grid(int columns, const QPen& verticalPen, int rows, const QPen& horizontalPen,
                                   QSize displaySize)
{
    const double width = displaySize.width();
    const double height = displaySize.height();
    QVector<QLineF> verticals;
    // The <= adds the closing edge: 3 columns on a width of 1921 give lines at 0, 640, 1280 and
    // 1920, the last on the final pixel column.
    for (int i = 0; i <= columns; ++i) {
        const double x = (width - 1) / columns * i;
        verticals.append(QLineF(x, 0, x, height));
    }
    QVector<QLineF> horizontals;
    for (int j = 0; j <= rows; ++j) {
        const double y = (height - 1) / rows * j;
        horizontals.append(QLineF(0, y, width, y));
    }
    return {{verticalPen, verticals}, {horizontalPen, horizontals}};
}

QVector<LinesOverlay::Stroke> crosshairs(double arm, double gap, const QPen& pen, QSize displaySize)
{
    const double cx = displaySize.width() / 2.0;
    const double cy = displaySize.height() / 2.0;
    const double far = gap + arm;
    return {{pen,
             {QLineF(cx - gap, cy, cx - far, cy), QLineF(cx + gap, cy, cx + far, cy), QLineF(cx, cy - gap, cx, cy - far),
              QLineF(cx, cy + gap, cx, cy + far)}}};
}

} // namespace

GridOverlay::GridOverlay(int columns, const QPen& verticalPen, int rows, const QPen& horizontalPen,
                         QSize displaySize)
    : LinesOverlay(displaySize, grid(columns, verticalPen, rows, horizontalPen, displaySize))
{
}

CrosshairsOverlay::CrosshairsOverlay(double arm, double gap, const QPen& pen, QSize displaySize)
    : LinesOverlay(displaySize, crosshairs(arm, gap, pen, displaySize))
{
}
