#include "startup/QmlUtilityTypes.h"

#include "startup/DriveInfo.h"
#include "startup/KeyboardHandler.h"

#include <QtQml/qqml.h>

void registerStartupQmlTypes(const char* uri, int versionMajor, int versionMinor)
{
    qmlRegisterUncreatableType<KeyboardHandler>(uri, versionMajor, versionMinor, "KeyboardHandler",
                                                QStringLiteral("Cannot create KeyboardHandler"));
    // Made only by C++ with its drive: a page names it as a property type.
    qmlRegisterUncreatableType<DriveInfo>(uri, versionMajor, versionMinor, "DriveInfo",
                                          QStringLiteral("Cannot create DriveInfo"));
}
