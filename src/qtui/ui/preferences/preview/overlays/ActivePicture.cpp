/*
 * Centres the picture by halving the space it leaves free.
 */
#include "qtui/ui/preferences/preview/overlays/ActivePicture.h"

#include <QtGlobal>

QPointF activePictureOffsets(double targetAspect, QSize displaySize, double displayAspect)
{
    const double width = displaySize.width();
    const double height = displaySize.height();
    if (qFuzzyCompare(targetAspect, displayAspect))
        return {0, 0};
    // An aspect of 2 on 1600 x 900 is 800 high, so the offset is 50.
    if (targetAspect > displayAspect)
        return {0, (height - width / targetAspect) / 2};
    return {(width - height * targetAspect) / 2, 0};
}
