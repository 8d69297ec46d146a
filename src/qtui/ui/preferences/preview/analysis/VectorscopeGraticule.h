#pragma once
// The vectorscope's graticule as coloured lines in clip space: the outer circle, the six
// colour targets, the ticks every 10 degrees and the axes. Horizontal distances are scaled by
// the display's height / width so that the circle stays round.

#include "qtui/ui/preferences/preview/analysis/ColourVertex.h"

#include <QSize>

#include <vector>

// A colour target: a sector box between angles centre ± halfAngle and radii radius ± halfDepth.
struct VectorscopeTarget {
    double angle;
    double halfAngle;
    double radius;
    double halfDepth;
    ColourVertex colour;
};

// Red, magenta, blue, cyan, green and yellow; displays at least 3:2 wide have targets of their own.
std::vector<VectorscopeTarget> vectorscopeTargets(QSize displaySize);

// Two vertices per line, 328 in all.
std::vector<ColourVertex> vectorscopeGraticule(QSize displaySize);
