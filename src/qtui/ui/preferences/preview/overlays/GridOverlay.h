#pragma once
// A grid of columns and rows whose outer lines lie on the display's edges.

#include "qtui/ui/preferences/preview/overlays/PainterOverlay.h"

class GridOverlay final : public LinesOverlay {
public:
    GridOverlay(int columns, const QPen& verticalPen, int rows, const QPen& horizontalPen, QSize displaySize);
};
