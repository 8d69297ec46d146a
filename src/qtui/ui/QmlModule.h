#pragma once
// The QML module the interface's types are made known in, and the two ways a type is: one a
// page may create, or one it may only name, whose creation fails with "Cannot create <name>".
// Each class registers itself through its registerQmlType; each folder has one function that
// registers its classes, and registerQmlTypes (qtui/QmlTypes.h) calls those.

#include <QString>
#include <QtQml/qqml.h>

struct QmlModule {
    const char* uri;
    int major;
    int minor;

    template <class T>
    void creatable(const char* name) const
    {
        qmlRegisterType<T>(uri, major, minor, name);
    }
    template <class T>
    void uncreatable(const char* name) const
    {
        qmlRegisterUncreatableType<T>(uri, major, minor, name, QStringLiteral("Cannot create ") + QLatin1String(name));
    }
};
