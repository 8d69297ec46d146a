#include "qtui/ui/preferences/preview/overlays/GridOverlay.h"

namespace {

QVector<LinesOverlay::Stroke> grid(int columns, const QPen& verticalPen, int rows, const QPen& horizontalPen,
                                   QSize displaySize)
{
    const double width = displaySize.width();
    const double height = displaySize.height();
    QVector<QLineF> verticals;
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

} // namespace

GridOverlay::GridOverlay(int columns, const QPen& verticalPen, int rows, const QPen& horizontalPen,
                         QSize displaySize)
    : LinesOverlay(displaySize, grid(columns, verticalPen, rows, horizontalPen, displaySize))
{
}
