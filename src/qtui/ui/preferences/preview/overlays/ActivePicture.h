#pragma once
// Where a picture of another aspect ratio sits on the display: its offsets from the display's
// left and top edges. A wider picture than the display's aspect is letterboxed (a vertical
// offset), a narrower one pillarboxed (a horizontal offset); an equal one fills the display.

#include <QPointF>
#include <QSize>

QPointF activePictureOffsets(double targetAspect, QSize displaySize, double displayAspect);
