#pragma once
// The framing aids a channel's overlay settings ask for, in drawing order: the aspect frame
// (with its bars), the safe area, then the grid or the crosshair.

#include "qtui/ui/preferences/preview/overlays/Overlay.h"

#include <QSize>

class OverlaySettings;

// None when there are no settings or none of the aids is switched on. `displayAspect` is the
// aspect ratio the video item shows the picture at.
std::unique_ptr<CompositeOverlay> buildOverlays(const OverlaySettings* settings, QSize displaySize,
                                                double displayAspect);
