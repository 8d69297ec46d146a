#pragma once
// The safe area: a share of the active picture's width and height around its centre, drawn as
// a closed box or as its corner marks only.

#include "qtui/ui/preferences/preview/overlays/PainterOverlay.h"

class SafeOverlay final : public LinesOverlay {
public:
    SafeOverlay(double widthPercent, double heightPercent, const QPen& pen, double targetAspect, QSize displaySize,
                double displayAspect, bool cornerMarks);
};
