#include "QmlResources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE names a function of the global namespace, so it cannot be called from
// inside another namespace.
void initQmlResources()
{
    Q_INIT_RESOURCE(qml);
    Q_INIT_RESOURCE(images);
}
