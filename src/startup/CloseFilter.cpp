/*
 * Returning true ends the handling of a close event, so the watched object never receives it.
 */
#include "startup/CloseFilter.h"

#include <QEvent>

bool CloseFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Close)
        return true;
    return QObject::eventFilter(watched, event);
}
