#pragma once
// The crosshair at the display's centre, which the settings choose in place of a grid: four
// arms, each from `gap` to `gap` + `arm` pixels away from the centre.

#include "qtui/ui/preferences/preview/overlays/PainterOverlay.h"

class CrosshairsOverlay final : public LinesOverlay {
public:
    CrosshairsOverlay(double arm, double gap, const QPen& pen, QSize displaySize);
};
