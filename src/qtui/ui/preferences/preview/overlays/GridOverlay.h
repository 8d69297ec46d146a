#pragma once
// A grid of columns and rows whose outer lines lie on the display's edges, and the crosshair
// at the display's centre that stands in for it.

#include "qtui/ui/preferences/preview/overlays/PainterOverlay.h"

class GridOverlay final : public LinesOverlay {
public:
    GridOverlay(int columns, const QPen& verticalPen, int rows, const QPen& horizontalPen, QSize displaySize);
};

// Four arms, each from `gap` to `gap` + `arm` pixels away from the centre.
class CrosshairsOverlay final : public LinesOverlay {
public:
    CrosshairsOverlay(double arm, double gap, const QPen& pen, QSize displaySize);
};
